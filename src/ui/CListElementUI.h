#pragma once
// What every list item is, whatever it shows: its index, its owner, its selection, its
// activation and its height from the owner's item height. The item kinds differ only in the
// control they are built on (one line of text, or a row of controls).
#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/IListUI.h"

template <class Base>
class CListElementUI : public Base, public IListItemUI {
public:
    CListElementUI() { this->UpdateFocusPolicy(); }

    bool IsCaptionPassive() const override { return false; }
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int index) override { m_iIndex = index; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    void SetOwner(IListOwnerUI* owner) override { m_pOwner = owner; }
    bool IsSelected() const override { return m_bSelected; }

    bool Select(bool select = true, bool triggerEvent = true) override {
        if (select == m_bSelected) return true;
        m_bSelected = select;
        if (select && m_pOwner && m_pOwner->GetCurSel() != m_iIndex)
            m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
        this->Invalidate();
        return true;
    }
    bool Activate() override {
        if (!CControlUI::Activate()) return false;
        if (this->m_pManager) this->m_pManager->SendNotify(this, UINOTIFY_ITEMACTIVATE);
        return true;
    }
    QSize EstimateSize(const QSize& available) override {
        QSize sz = Base::EstimateSize(available);
        if (sz.height() == 0 && m_pOwner)
            sz.setHeight(this->Scale(m_pOwner->GetListInfo()->nItemHeight));
        return sz;
    }
    void DoEvent(TEventUI& event) override { ListItem::DoEvent(this, this, event); }
    void PaintBkColor(QPainter& p) override {
        ListItem::PaintBk(p, this, this, this->m_uButtonState);
    }

protected:
    int m_iIndex = -1;
    IListOwnerUI* m_pOwner = nullptr;
    bool m_bSelected = false;
};
