#pragma once
// Lists: a scrolling column of selectable elements. The same elements fill a combo's drop-down.
// Elements select on button down ("itemselect" from the owner, wParam new index, lParam old),
// report "itemclick" on button up and "itemactivate" on double click or Enter.
#include "ui/CListContainerElementUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CVerticalLayoutUI.h"

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    CListUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    TListInfoUI* GetListInfo() override { return &m_listInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override;
    bool UnSelectItem(int index) override;
    CControlUI* GetOwnerControl() override { return this; }
    QList<int> GetSelectedItems() const;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    // Numbers the items from `from` on.
    void Reindex(int from = 0);
    TListInfoUI m_listInfo;
    int m_iCurSel = -1;
};
