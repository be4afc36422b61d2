/*
 * Implements a row of the update list whose child controls are looked up by name through the paint
 * manager on every call. Each setter quietly does nothing when that child is missing or the row
 * has no manager. SetState picks the state's entry from a nine-row table and applies it to the
 * children: status text, progress and done marks, whether the check can be ticked, and text
 * colours. DoEvent tracks hovering, and PaintBkColor draws a frame around a hovered row whose
 * check is not selected.
 */
#include "controls/CUpdateInfoListItemUI.h"

#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"

namespace {
// statusText is a language resource id, since the status child is switched to resource text before
// it is set. progress shows both the spinner and the percentage, and ok shows the done mark.
// checkEnabled lets the user tick the row.
struct StateLook {
    const char* statusText;
    bool progress;
    bool ok;
    bool checkEnabled;
    bool accent;  // accent text colours, else white
};
// Indexed by state.
const StateLook kStates[9] = {
    {"LessUpdateText", false, false, false, false}, {"NeedUpdateText", false, false, true, true},
    {"NeedUpdateText", false, false, true, true},   {"DownloadWaitText", false, false, false, true},
    {"DownloadIngText", true, false, false, true},  {"DownloadOkText", false, true, false, true},
    {"UpdateIngText", true, false, false, true},    {"UpdateOkText", false, false, false, false},
    {"UpdateFailText", false, false, true, true},
};
}  // namespace

CControlUI* CUpdateInfoListItemUI::Child(const char* name) const {
    if (!m_pManager) return nullptr;
    // The lookup takes a non-const parent, hence the const_cast. Without a manager every child
    // lookup gives null.
    return m_pManager->FindSubControlByName(const_cast<CUpdateInfoListItemUI*>(this),
                                            QString::fromLatin1(name));
}

COptionUI* CUpdateInfoListItemUI::GetCheckOption() const {
    return dynamic_cast<COptionUI*>(Child("check_name_select"));
}

void CUpdateInfoListItemUI::SetProductName(const QString& name) {
    if (CControlUI* c = Child("check_name_select")) c->SetText(name);
}

void CUpdateInfoListItemUI::SetCurrentVersion(const QString& version) {
    if (CControlUI* c = Child("OldRev")) c->SetText(version);
}

void CUpdateInfoListItemUI::SetServerVersion(const QString& version) {
    if (CControlUI* c = Child("updateRev")) {
        c->SetText(version);
        // An empty server version hides its label rather than showing a blank.
        c->SetVisible(!version.isEmpty());
    }
}

void CUpdateInfoListItemUI::SetProgress(int percent) {
    // The percent is kept even while the figure is hidden. SetState writes it again when a
    // progress state begins, so the text is current, for example "42%" for 42.
    m_nProgress = percent;
    if (CControlUI* c = Child("update_progress_value"))
        c->SetText(QString("%1%2").arg(percent).arg("%"));
}

bool CUpdateInfoListItemUI::SetState(int state) {
    // Returning false lets a caller that polls the state skip its own work when nothing changed.
    if (state == m_nState) return false;
    m_nState = state;
    // A state outside 0-8 is stored and counts as a change, yet leaves every child as it was and
    // does not repaint.
    if (state < 0 || state > 8) return true;  // stored, nothing shown changes
    const StateLook& look = kStates[state];
    CControlUI* status = Child("update_status_text");
    if (status) {
        status->SetResourceText(true);
        status->SetText(QString::fromLatin1(look.statusText));
    }
    if (CControlUI* ing = Child("update_status_ing")) ing->SetVisible(look.progress);
    if (CControlUI* value = Child("update_progress_value")) {
        value->SetVisible(look.progress);
        if (look.progress) SetProgress(m_nProgress);
    }
    if (CControlUI* ok = Child("update_status_ok")) ok->SetVisible(look.ok);
    if (COptionUI* check = GetCheckOption()) check->SetEnabled(look.checkEnabled);
    const DWORD text = look.accent ? 0xFF0099FF : 0xFFFFFFFF;
    // A row whose box cannot be ticked still names its product legibly.
    const DWORD disabled = look.accent ? 0xFF0078C8 : 0xFF8A93A3;
    // The same colours go to the name, both versions and the status text. The disabled colour
    // matters because checkEnabled switches the check, which carries the product name, on and off.
    for (CControlUI* c :
         {Child("check_name_select"), Child("OldRev"), Child("updateRev"), status}) {
        if (!c) continue;
        c->SetTextColor(text);
        c->SetDisabledTextColor(disabled);
        if (auto* option = dynamic_cast<COptionUI*>(c)) {
            // Options keep a separate text colour for the selected state. Passing the same value,
            // formatted as eight zero-padded hex digits after "#", keeps a ticked row's name the
            // same colour as an unticked one.
            option->SetAttribute("selectedtextcolor", QString("#%1").arg(text, 8, 16, QChar('0')));
        }
    }
    Invalidate();
    return true;
}

void CUpdateInfoListItemUI::SetChecked(bool on) {
    if (COptionUI* check = GetCheckOption()) check->Selected(on, true);
}

void CUpdateInfoListItemUI::SetCheckEnabled(bool on) {
    if (COptionUI* check = GetCheckOption()) check->SetEnabled(on);
}

bool CUpdateInfoListItemUI::Activate() {
    // The activate notification is sent only when the base class accepted the activation.
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_ITEMACTIVATE);
    return true;
}

void CUpdateInfoListItemUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_MOUSEENTER:
            // A disabled row never turns hot, but leaving always clears the hot state, so a row
            // disabled while hovered does not stay highlighted.
            if (IsEnabled()) SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            SetHot(false);
            return;
        case UIEVENT_CONTEXTMENU:
            // The menu notification is sent only when the control uses context menus and has a
            // manager. Otherwise the event goes on to the base class.
            if (IsContextMenuUsed() && m_pManager) {
                m_pManager->SendNotify(this, UINOTIFY_MENU, event.wParam, event.lParam);
                return;
            }
            break;
        default:
            break;
    }
    CListContainerElementUI::DoEvent(event);
}

void CUpdateInfoListItemUI::PaintBkColor(QPainter& p) {
    CListContainerElementUI::PaintBkColor(p);
    COptionUI* check = GetCheckOption();
    // The frame is skipped for a selected row, a row not hovered, or a row with no owning list. It
    // is also skipped when the list defines no hot image. The hot background colour is forced
    // fully opaque before drawing.
    if ((check && check->IsSelected()) || !(m_uButtonState & UISTATE_HOT) || !m_pOwner) return;
    const TListInfoUI* info = m_pOwner->GetListInfo();
    if (info->sHotImage.isEmpty()) return;
    CRenderEngine::DrawRect(p, m_rcItem, 1, info->dwHotBkColor | 0xFF000000u);
}
