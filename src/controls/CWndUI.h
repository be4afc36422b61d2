#pragma once
// Hosts another widget (a native window in the original design) and keeps it on the control's
// rectangle and visibility.
#include <QPointer>

#include "ui/CControlUI.h"

class CWndUI : public CControlUI {
public:
    QString GetClass() const override { return QStringLiteral("Wnd"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("Wnd")) return this;
        return CControlUI::GetInterface(name);
    }
    void Attach(QWidget* hosted);
    QWidget* Detach();
    QWidget* GetHostedWindow() const { return m_hosted; }
    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible = true) override;

protected:
    void moveEvent(QMoveEvent*) override { Sync(); }
    void resizeEvent(QResizeEvent*) override { Sync(); }
    void showEvent(QShowEvent*) override { Sync(); }
    void hideEvent(QHideEvent*) override { Sync(); }

private:
    void Sync();
    QPointer<QWidget> m_hosted;
};
