/*
 * Gives the macro editor's list rows their own content and input handling. DoInit replaces the
 * row's children with the built item and keeps pointers to three named subcontrols. DoEvent
 * selects the row on a press, notifies on a release, on Return and on timers, and passes
 * everything else to the owning list's control. SetAttribute drops the state images.
 */
#include "controls/CComboEditContainerElementUI.h"

#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"

void CComboEditContainerElementUI::DoInit() {
    CDialogBuilder builder;
    CControlUI* built = builder.Create("XML/CustomControlXML/ComboEditElementItem.xml", QString(),
                                       nullptr, m_pManager, nullptr);
    // When building fails, the old children stay and the three getters keep returning null.
    if (!built) return;
    // Clearing first leaves the built item as the row's only child.
    RemoveAll();
    Add(built);
    // Without a paint manager the subcontrols are not looked up and the getters return null.
    if (m_pManager) {
        m_pText1 = m_pManager->FindSubControlByName(this, "text1");
        m_pText2 = m_pManager->FindSubControlByName(this, "text2");
        m_pDelayEdit = m_pManager->FindSubControlByName(this, "delay_edit");
    }
}

void CComboEditContainerElementUI::DoEvent(TEventUI& event) {
    const bool mouseEvent = event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_BUTTONUP ||
                            event.Type == UIEVENT_MOUSEMOVE || event.Type == UIEVENT_DBLCLICK ||
                            event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE ||
                            event.Type == UIEVENT_SCROLLWHEEL;
    // A row that takes no mouse input passes mouse events to the list's owner control, or to the
    // container base when there is none.
    if (!IsMouseEnabled() && mouseEvent) {
        if (m_pOwner && m_pOwner->GetOwnerControl())
            m_pOwner->GetOwnerControl()->DoEvent(event);
        else
            CContainerUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
        case UIEVENT_KEYDOWN:
            // Return on an enabled row activates it and sends UINOTIFY_RETURN; any other key falls
            // through to the owner.
            if (event.chKey == VK_RETURN && IsEnabled()) {
                Activate();
                Invalidate();
                if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_RETURN);
                return;
            }
            break;
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled() && m_pOwner) {
                // With Ctrl held, the press toggles this row in or out of a multi-selection;
                // without it, SelectItem selects it.
                if (event.wKeyState & MK_CONTROL) {
                    if (IsSelected())
                        m_pOwner->UnSelectItem(m_iIndex);
                    else
                        m_pOwner->SelectMultiItem(m_iIndex, true);
                } else {
                    m_pOwner->SelectItem(m_iIndex, true);
                }
                Invalidate();
            }
            // Returning even when disabled keeps presses from reaching the owner.
            return;
        case UIEVENT_BUTTONUP:
            // The item-click notification is sent on release, not on the press.
            if (IsEnabled() && m_pManager) m_pManager->SendNotify(this, UINOTIFY_ITEMCLICK);
            return;
        // Mouse moves are swallowed here instead of reaching the owner.
        case UIEVENT_MOUSEMOVE:
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            SetHot(false);
            return;
        case UIEVENT_TIMER:
            if (m_pManager)
                m_pManager->SendNotify(this, UINOTIFY_TIMER, event.wParam, event.lParam);
            return;
        case UIEVENT_CONTEXTMENU:
            // Without context-menu use the event falls through to the owner.
            if (IsContextMenuUsed() && m_pManager) {
                m_pManager->SendNotify(this, UINOTIFY_MENU, event.wParam, event.lParam);
                return;
            }
            break;
        // A double click activates the row but sends no notification here.
        case UIEVENT_DBLCLICK:
            if (IsEnabled()) {
                Activate();
                Invalidate();
            }
            return;
        default:
            break;
    }
    // Every event not handled above goes to the owner control, or to the container base when there
    // is none.
    if (m_pOwner && m_pOwner->GetOwnerControl())
        m_pOwner->GetOwnerControl()->DoEvent(event);
    else
        CContainerUI::DoEvent(event);
}

void CComboEditContainerElementUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    // The row draws its state itself; images for the states are ignored.
    if (n == "normalimage" || n == "hotimage" || n == "selectedimage") return;
    CListContainerElementUI::SetAttribute(name, value);
}
