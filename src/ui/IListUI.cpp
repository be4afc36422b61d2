/*
 * Holds the item-settings parser and the behaviour that list and combo elements delegate to.
 * TListInfoUI::SetAttribute fills the owner's settings from markup attributes. DoEvent turns
 * element clicks, double clicks, Enter and hover into owner selection calls and notifications, and
 * hands other events to the owner control. PaintBk and TextColor choose colours and images by
 * state, checking disabled first, then selected, then hot.
 */
#include "ui/IListUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

bool TListInfoUI::SetAttribute(const QString& name, const QString& value) {
    // Names compare case-insensitively. Anything not starting with "item", apart from
    // "multiselect", is refused before the chain; unknown item names still return false at its
    // end.
    const QString n = name.toLower();
    if (!n.startsWith("item") && n != "multiselect") return false;
    if (n == "itemfont")
        nFont = UIUtils::ParseInt(value, -1);
    else if (n == "itemalign") {
        // Alignment is replaced, not combined: both horizontal bits are cleared first. A value
        // containing neither word leaves left alignment, and one containing both gets centre.
        uTextStyle &= ~(DT_CENTER | DT_RIGHT);
        if (value.contains("center", Qt::CaseInsensitive))
            uTextStyle |= DT_CENTER;
        else if (value.contains("right", Qt::CaseInsensitive))
            uTextStyle |= DT_RIGHT;
    } else if (n == "itemendellipsis") {
        if (UIUtils::ParseBool(value))
            uTextStyle |= DT_END_ELLIPSIS;
        else
            uTextStyle &= ~DT_END_ELLIPSIS;
    } else if (n == "itemtextpadding")
        rcTextPadding = ToInsets(UIUtils::ParseRect(value));
    else if (n == "itemtextcolor")
        dwTextColor = UIUtils::ParseColor(value);
    else if (n == "itembkcolor")
        dwBkColor = UIUtils::ParseColor(value);
    else if (n == "itembkimage")
        sBkImage = value;
    else if (n == "itemselectedtextcolor")
        dwSelectedTextColor = UIUtils::ParseColor(value);
    else if (n == "itemselectedbkcolor")
        dwSelectedBkColor = UIUtils::ParseColor(value);
    else if (n == "itemselectedimage")
        sSelectedImage = value;
    else if (n == "itemhottextcolor")
        dwHotTextColor = UIUtils::ParseColor(value);
    else if (n == "itemhotbkcolor")
        dwHotBkColor = UIUtils::ParseColor(value);
    else if (n == "itemhotimage")
        sHotImage = value;
    else if (n == "itemdisabledtextcolor")
        dwDisabledTextColor = UIUtils::ParseColor(value);
    else if (n == "itemdisabledbkcolor")
        dwDisabledBkColor = UIUtils::ParseColor(value);
    else if (n == "itemlinecolor")
        dwLineColor = UIUtils::ParseColor(value);
    else if (n == "itemheight")
        nItemHeight = UIUtils::ParseInt(value, 32);
    else if (n == "itemround")
        nItemRound = UIUtils::ParseInt(value, 0);
    else if (n == "multiselect")
        bMultiSelect = UIUtils::ParseBool(value);
    else
        return false;
    return true;
}

namespace ListItem {

void DoEvent(CControlUI* self, IListItemUI* item, TEventUI& event) {
    IListOwnerUI* owner = item->GetOwner();
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_RBUTTONDOWN:
            if (self->IsEnabled() && owner) {
                // Ctrl with multiselect toggles this element; any other press replaces the
                // selection. A right button press selects too, so the element under the pointer
                // becomes the current one.
                if ((event.wKeyState & MK_CONTROL) && owner->GetListInfo()->bMultiSelect) {
                    if (item->IsSelected())
                        owner->UnSelectItem(item->GetIndex());
                    else
                        owner->SelectMultiItem(item->GetIndex(), true);
                } else {
                    owner->SelectItem(item->GetIndex(), true);
                }
                self->Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP:
            if (self->IsEnabled()) {
                // The notification goes out before OnItemClicked, and both happen only for an
                // enabled element.
                if (self->GetManager()) self->GetManager()->SendNotify(self, UINOTIFY_ITEMCLICK);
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
            // Other keys fall through to the owner control below.
            break;
        case UIEVENT_MOUSEENTER:
            if (self->IsEnabled()) self->SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            // Hot is cleared even when disabled, so an element disabled while hovered does not
            // stay highlighted.
            self->SetHot(false);
            return;
        case UIEVENT_MOUSEMOVE:
        case UIEVENT_RBUTTONUP:
            // These are swallowed, so moving over elements or releasing the right button never
            // reaches the owner control.
            return;
        default:
            break;
    }
    // Wheel and arrow keys belong to the list.
    if (owner && owner->GetOwnerControl()) owner->GetOwnerControl()->DoEvent(event);
}

void PaintBk(QPainter& p, CControlUI* self, IListItemUI* item, UINT state) {
    IListOwnerUI* owner = item->GetOwner();
    // An element with no owner paints with the struct defaults, for example a selected colour of
    // 0xFF0099FF and a round of 8.
    TListInfoUI fallback;
    const TListInfoUI* info = owner ? owner->GetListInfo() : &fallback;
    const QRect rc = self->GetPos();
    CPaintManagerUI* pm = self->GetManager();
    const int round = pm ? pm->Scale(info->nItemRound) : info->nItemRound;
    // The element's own background colour wins over the owner's. A disabled colour replaces it
    // only when set, while the selected and hot colours always replace it, even when they are 0.
    DWORD color = self->GetBkColor() ? self->GetBkColor() : info->dwBkColor;
    QString image = info->sBkImage;
    if (!self->IsEnabled()) {
        if (info->dwDisabledBkColor) color = info->dwDisabledBkColor;
    } else if (item->IsSelected()) {
        color = info->dwSelectedBkColor;
        // State images replace the base image only when given; otherwise sBkImage is drawn over
        // the state colour.
        if (!info->sSelectedImage.isEmpty()) image = info->sSelectedImage;
    } else if (state & UISTATE_HOT) {
        color = info->dwHotBkColor;
        if (!info->sHotImage.isEmpty()) image = info->sHotImage;
    }
    CRenderEngine::DrawRoundColor(p, rc, round, round, color);
    if (!image.isEmpty()) CRenderEngine::DrawImageString(p, pm, rc, rc, image);
    // A one-pixel line is drawn at rc.bottom(), which for a QRect is the last row inside the
    // rectangle.
    if (info->dwLineColor)
        CRenderEngine::DrawLine(p, QPoint(rc.left(), rc.bottom()), QPoint(rc.right(), rc.bottom()),
                                1, info->dwLineColor);
}

DWORD TextColor(CControlUI* self, IListItemUI* item, UINT state) {
    IListOwnerUI* owner = item->GetOwner();
    TListInfoUI fallback;
    const TListInfoUI* info = owner ? owner->GetListInfo() : &fallback;
    // The precedence matches PaintBk, but each owner colour applies only when non-zero, falling
    // back to the control's own text colours.
    if (!self->IsEnabled())
        return info->dwDisabledTextColor ? info->dwDisabledTextColor : self->GetDisabledTextColor();
    if (item->IsSelected() && info->dwSelectedTextColor) return info->dwSelectedTextColor;
    if ((state & UISTATE_HOT) && info->dwHotTextColor) return info->dwHotTextColor;
    return info->dwTextColor ? info->dwTextColor : self->GetTextColor();
}

}  // namespace ListItem
