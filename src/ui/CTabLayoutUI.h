#pragma once
#include "ui/CContainerUI.h"

// Shows one child at a time: the pages of a window.
class CTabLayoutUI : public CContainerUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;
    int GetCurSel() const { return m_iCurSel; }
    // Sends "tabselect" (wParam new, lParam old) when the selection changes.
    virtual bool SelectItem(int index, bool triggerEvent = true);
    bool SelectItem(CControlUI* control, bool triggerEvent = true);
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    int m_iCurSel = -1;
    int m_pendingSel = -1;  // "selectedid" read before the children were added
};
