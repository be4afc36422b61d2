#pragma once
// Routes notifications to "virtual windows": objects that handle the notifications of one part
// of a window (controls whose "virtualwnd" attribute, or an ancestor's, names them).
#include <QHash>
#include <QString>

#include "ui/UIDefs.h"

class CNotifyPump : public INotifyUI {
public:
    bool AddVirtualWnd(const QString& name, CNotifyPump* pump);
    bool RemoveVirtualWnd(const QString& name);
    CNotifyPump* GetVirtualWnd(const QString& name) const { return m_virtualWnds.value(name); }
    // Hands the notification to the pump of its virtual window; false when there is none.
    bool NotifyPump(TNotifyUI& msg);
    void Notify(TNotifyUI&) override {}

private:
    QHash<QString, CNotifyPump*> m_virtualWnds;
};
