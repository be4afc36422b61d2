#include "ui/CListUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

bool TListInfoUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (!n.startsWith("item") && n != "multiselect") return false;
    if (n == "itemfont") nFont = UIUtils::ParseInt(value, -1);
    else if (n == "itemalign") {
        uTextStyle &= ~(DT_CENTER | DT_RIGHT);
        if (value.contains("center", Qt::CaseInsensitive)) uTextStyle |= DT_CENTER;
        else if (value.contains("right", Qt::CaseInsensitive)) uTextStyle |= DT_RIGHT;
    } else if (n == "itemendellipsis") {
        if (UIUtils::ParseBool(value)) uTextStyle |= DT_END_ELLIPSIS;
        else uTextStyle &= ~DT_END_ELLIPSIS;
    } else if (n == "itemtextpadding") rcTextPadding = ToInsets(UIUtils::ParseRect(value));
    else if (n == "itemtextcolor") dwTextColor = UIUtils::ParseColor(value);
    else if (n == "itembkcolor") dwBkColor = UIUtils::ParseColor(value);
    else if (n == "itembkimage") sBkImage = value;
    else if (n == "itemselectedtextcolor") dwSelectedTextColor = UIUtils::ParseColor(value);
    else if (n == "itemselectedbkcolor") dwSelectedBkColor = UIUtils::ParseColor(value);
    else if (n == "itemselectedimage") sSelectedImage = value;
    else if (n == "itemhottextcolor") dwHotTextColor = UIUtils::ParseColor(value);
    else if (n == "itemhotbkcolor") dwHotBkColor = UIUtils::ParseColor(value);
    else if (n == "itemhotimage") sHotImage = value;
    else if (n == "itemdisabledtextcolor") dwDisabledTextColor = UIUtils::ParseColor(value);
    else if (n == "itemdisabledbkcolor") dwDisabledBkColor = UIUtils::ParseColor(value);
    else if (n == "itemlinecolor") dwLineColor = UIUtils::ParseColor(value);
    else if (n == "itemheight") nItemHeight = UIUtils::ParseInt(value, 32);
    else if (n == "itemround") nItemRound = UIUtils::ParseInt(value, 0);
    else if (n == "multiselect") bMultiSelect = UIUtils::ParseBool(value);
    else return false;
    return true;
}

// --- shared element behaviour -----------------------------------------------------------

namespace ListItem {

void DoEvent(CControlUI* self, IListItemUI* item, TEventUI& event, UINT& state) {
    IListOwnerUI* owner = item->GetOwner();
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
        if (self->IsEnabled() && owner) {
            if ((event.wKeyState & MK_CONTROL) && owner->GetListInfo()->bMultiSelect) {
                if (item->IsSelected()) owner->UnSelectItem(item->GetIndex());
                else owner->SelectMultiItem(item->GetIndex(), true);
            } else {
                owner->SelectItem(item->GetIndex(), true);
            }
            self->Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if (self->IsEnabled()) {
            if (self->GetManager())
                self->GetManager()->SendNotify(self, DUI_MSGTYPE_ITEMCLICK);
            if (owner) owner->OnItemClicked(item->GetIndex());
        }
        return;
    case UIEVENT_DBLCLICK:
        if (self->IsEnabled()) self->Activate();
        return;
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_RETURN && self->IsEnabled()) {
            self->Activate();
            return;
        }
        break;
    case UIEVENT_MOUSEENTER:
        if (self->IsEnabled()) {
            state |= UISTATE_HOT;
            self->Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        state &= ~UISTATE_HOT;
        self->Invalidate();
        return;
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_RBUTTONUP:
        return;
    default:
        break;
    }
    // Wheel and arrow keys belong to the list.
    if (owner && owner->GetOwnerControl()) owner->GetOwnerControl()->DoEvent(event);
}

void PaintBk(QPainter& p, CControlUI* self, IListItemUI* item, UINT state) {
    IListOwnerUI* owner = item->GetOwner();
    TListInfoUI fallback;
    const TListInfoUI* info = owner ? owner->GetListInfo() : &fallback;
    const QRect rc = self->GetPos();
    CPaintManagerUI* pm = self->GetManager();
    const int round = pm ? pm->Scale(info->nItemRound) : info->nItemRound;
    DWORD color = self->GetBkColor() ? self->GetBkColor() : info->dwBkColor;
    QString image = info->sBkImage;
    if (!self->IsEnabled()) {
        if (info->dwDisabledBkColor) color = info->dwDisabledBkColor;
    } else if (item->IsSelected()) {
        color = info->dwSelectedBkColor;
        if (!info->sSelectedImage.isEmpty()) image = info->sSelectedImage;
    } else if (state & UISTATE_HOT) {
        color = info->dwHotBkColor;
        if (!info->sHotImage.isEmpty()) image = info->sHotImage;
    }
    CRenderEngine::DrawRoundColor(p, rc, round, round, color);
    if (!image.isEmpty()) CRenderEngine::DrawImageString(p, pm, rc, rc, image);
    if (info->dwLineColor)
        CRenderEngine::DrawLine(p, QPoint(rc.left(), rc.bottom()), QPoint(rc.right(), rc.bottom()),
                                1, info->dwLineColor);
}

DWORD TextColor(CControlUI* self, IListItemUI* item, UINT state) {
    IListOwnerUI* owner = item->GetOwner();
    TListInfoUI fallback;
    const TListInfoUI* info = owner ? owner->GetListInfo() : &fallback;
    if (!self->IsEnabled())
        return info->dwDisabledTextColor ? info->dwDisabledTextColor : self->GetDisabledTextColor();
    if (item->IsSelected() && info->dwSelectedTextColor) return info->dwSelectedTextColor;
    if ((state & UISTATE_HOT) && info->dwHotTextColor) return info->dwHotTextColor;
    return info->dwTextColor ? info->dwTextColor : self->GetTextColor();
}

}  // namespace ListItem

// --- label element ----------------------------------------------------------------------

CListLabelElementUI::CListLabelElementUI() { UpdateFocusPolicy(); }

QString CListLabelElementUI::GetClass() const { return QStringLiteral("ListLabelElement"); }

void* CListLabelElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ListLabelElement") || name == QLatin1String("ListItem"))
        return this;
    return CLabelUI::GetInterface(name);
}

bool CListLabelElementUI::Select(bool select, bool triggerEvent) {
    if (select == m_bSelected) return true;
    m_bSelected = select;
    if (select && m_pOwner && m_pOwner->GetCurSel() != m_iIndex)
        m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
    Invalidate();
    return true;
}

bool CListLabelElementUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    return true;
}

QSize CListLabelElementUI::EstimateSize(const QSize& available) {
    QSize sz = CLabelUI::EstimateSize(available);
    if (sz.height() == 0 && m_pOwner) sz.setHeight(Scale(m_pOwner->GetListInfo()->nItemHeight));
    return sz;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    ListItem::DoEvent(this, this, event, m_uButtonState);
}

void CListLabelElementUI::PaintBkColor(QPainter& p) {
    ListItem::PaintBk(p, this, this, m_uButtonState);
}

void CListLabelElementUI::PaintText(QPainter& p) {
    TListInfoUI fallback;
    const TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : &fallback;
    const TInsets pad = m_pManager ? m_pManager->Scale(info->rcTextPadding) : info->rcTextPadding;
    const QRect rc = m_rcItem.adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
    const int font = m_iFont >= 0 ? m_iFont : info->nFont;
    CRenderEngine::DrawText(p, m_pManager, rc, GetText(),
                            ListItem::TextColor(this, this, m_uButtonState), font,
                            info->uTextStyle);
}

// --- container element ------------------------------------------------------------------

CListContainerElementUI::CListContainerElementUI() { UpdateFocusPolicy(); }

QString CListContainerElementUI::GetClass() const {
    return QStringLiteral("ListContainerElement");
}

void* CListContainerElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ListContainerElement") || name == QLatin1String("ListItem"))
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

bool CListContainerElementUI::Select(bool select, bool triggerEvent) {
    if (select == m_bSelected) return true;
    m_bSelected = select;
    if (select && m_pOwner && m_pOwner->GetCurSel() != m_iIndex)
        m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
    Invalidate();
    return true;
}

bool CListContainerElementUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    return true;
}

QSize CListContainerElementUI::EstimateSize(const QSize& available) {
    QSize sz = CHorizontalLayoutUI::EstimateSize(available);
    if (sz.height() == 0 && m_pOwner) sz.setHeight(Scale(m_pOwner->GetListInfo()->nItemHeight));
    return sz;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    ListItem::DoEvent(this, this, event, m_uButtonState);
}

void CListContainerElementUI::PaintBkColor(QPainter& p) {
    ListItem::PaintBk(p, this, this, m_uButtonState);
}

// --- list -------------------------------------------------------------------------------

CListUI::CListUI() {
    EnableScrollBar(true);
    m_iChildPadding = 2;
    UpdateFocusPolicy();
}

QString CListUI::GetClass() const { return QStringLiteral("List"); }

void* CListUI::GetInterface(const QString& name) {
    if (name == QLatin1String("List") || name == QLatin1String("IListOwner")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CListUI::Reindex() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i))) {
            item->SetIndex(i);
            item->SetOwner(this);
        }
}

bool CListUI::AddAt(CControlUI* control, int index) {
    // The owner first: an element takes its height from the list's item settings.
    if (auto* item = dynamic_cast<IListItemUI*>(control)) item->SetOwner(this);
    if (!CVerticalLayoutUI::AddAt(control, index)) return false;
    const int at = GetItemIndex(control);
    if (m_iCurSel >= at && at >= 0 && GetCount() > 1) ++m_iCurSel;
    Reindex();
    Relayout();
    return true;
}

bool CListUI::RemoveAt(int index, bool doNotDestroy) {
    if (!CVerticalLayoutUI::RemoveAt(index, doNotDestroy)) return false;
    if (index == m_iCurSel) m_iCurSel = -1;
    else if (index < m_iCurSel) --m_iCurSel;
    Reindex();
    return true;
}

void CListUI::RemoveAll() {
    m_iCurSel = -1;
    CVerticalLayoutUI::RemoveAll();
}

bool CListUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
    if (index == m_iCurSel) return true;
    const int old = m_iCurSel;
    // Clear every mark: after a multi-selection more than the current item may carry one.
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i)); item && item->IsSelected())
            item->Select(false, false);
    if (index < 0) {
        m_iCurSel = -1;
        return false;
    }
    CControlUI* control = GetItemAt(index);
    auto* item = dynamic_cast<IListItemUI*>(control);
    if (!item || !control->IsVisible() || !control->IsEnabled()) {
        m_iCurSel = -1;
        return false;
    }
    m_iCurSel = index;
    item->Select(true, triggerEvent);
    EnsureVisible(control);
    if (takeFocus) control->SetFocus();
    if (triggerEvent && m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(index), old);
    return true;
}

bool CListUI::SelectMultiItem(int index, bool takeFocus) {
    if (!m_listInfo.bMultiSelect) return SelectItem(index, takeFocus);
    CControlUI* control = GetItemAt(index);
    auto* item = dynamic_cast<IListItemUI*>(control);
    if (!item || !control->IsEnabled()) return false;
    const int old = m_iCurSel;
    m_iCurSel = index;
    item->Select(true, false);
    if (takeFocus) control->SetFocus();
    if (m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(index), old);
    return true;
}

bool CListUI::UnSelectItem(int index) {
    auto* item = dynamic_cast<IListItemUI*>(GetItemAt(index));
    if (!item) return false;
    item->Select(false, false);
    if (m_iCurSel == index) {
        m_iCurSel = -1;
        for (int i = 0; i < GetCount(); ++i)
            if (auto* other = dynamic_cast<IListItemUI*>(GetItemAt(i)); other && other->IsSelected())
                m_iCurSel = i;
    }
    return true;
}

QList<int> CListUI::GetSelectedItems() const {
    QList<int> out;
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i)); item && item->IsSelected())
            out.append(i);
    return out;
}

void CListUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled()) {
        if (event.chKey == VK_UP && m_iCurSel > 0) {
            SelectItem(m_iCurSel - 1, true);
            return;
        }
        if (event.chKey == VK_DOWN && m_iCurSel + 1 < GetCount()) {
            SelectItem(m_iCurSel + 1, true);
            return;
        }
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetAttribute(const QString& name, const QString& value) {
    if (m_listInfo.SetAttribute(name, value)) {
        Relayout();
        update();
        return;
    }
    if (name.compare("header", Qt::CaseInsensitive) == 0) return;  // lists here have no header
    CVerticalLayoutUI::SetAttribute(name, value);
}
