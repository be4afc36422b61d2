// The mouse's buttons on its page: their chips and list rows, the button the key-set panel
// edits, and sending the assignments to the mouse.
#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/mousepage/CTarvixMouseDevice.h"

#include "keyboard/KeyAssignmentApply.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "keyboard/AssignmentName.h"
#include "keyboard/MacroImage.h"
#include "macro/MacroFiles.h"
#include "mouse/MouseButtons.h"
#include "platform/sys/Trace.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CListUI.h"
#include "ui/CResourceManager.h"

namespace {

QString Text(const std::string& id) {
    return CResourceManager::GetInstance()->GetText(QString::fromStdString(id));
}

// Each button's name, as the chips and the list show it.
constexpr const char* kButtonNames[CTarvixMouseDevice::kButtonCount] = {
    "mouse_key_left",  "mouse_key_right",   "mouse_key_middle",  "mouse_key_forward",
    "mouse_key_back",  "mouse_key_DPI_add", "mouse_key_DPI_sub", "mouse_key_DPI_loop",
    "keyboard_key_GM", "mouse_key_M8_key",  "mouse_key_fire_key"};

}  // namespace

// Rebuilds every chip and list row from the protocol's key list. Macro names come from the user
// folder so that a macro assignment can be named, and the list is emptied first so that rows never
// pile up across refreshes.
void CTarvixMouseDevice::RefreshButtonLabels() {
    std::vector<std::string> macros;
    for (const MacroListEntry& e : ReadMacroList(m_userFolder)) macros.push_back(e.name);
    const std::vector<KeyListEntry> empty;
    // Without a protocol the reference binds to an empty list, so each button then shows only its
    // name.
    const std::vector<KeyListEntry>& list = m_protocol ? m_protocol->KeyList() : empty;
    CControlUI* c = Find(QStringLiteral("device_setkeyinfo_list"));
    auto* rows = c ? static_cast<CListUI*>(c->GetInterface(QStringLiteral("List"))) : nullptr;
    if (rows) rows->RemoveAll();
    // Flags, by index, the buttons whose edits are held in memory but not yet sent; the chips use
    // them for their unsaved mark.
    std::vector<bool> waiting(list.size(), false);
    if (m_protocol)
        for (size_t button : m_protocol->UnsavedKeys()) waiting[button] = true;
    for (int i = 0; i < kButtonCount; ++i) {
        const QString name = Text(kButtonNames[i]);
        QString does;
        // A button beyond the key list's length gets no description.
        if (static_cast<size_t>(i) < list.size()) {
            const AssignmentName a =
                NameAssignment(KeyCode::From(list[static_cast<size_t>(i)].current), false, macros);
            // For a key combination, each part is a text key looked up on its own, so parts "A"
            // and "B" give "A+B". Any other kind leaves the description empty, and then only the
            // name shows.
            if (a.kind == AssignmentName::Kind::TextKeys) {
                QStringList parts;
                for (const std::string& key : a.textKeys) parts << Text(key);
                does = parts.join(QLatin1Char('+'));
            } else if (a.kind == AssignmentName::Kind::Text) {
                does = QString::fromStdString(a.text);
            }
        }
        const bool unsaved =
            static_cast<size_t>(i) < waiting.size() && waiting[static_cast<size_t>(i)];
        // A missing chip is skipped, but its list row is still added.
        if (static_cast<size_t>(i) < m_buttons.keys.size())
            if (CDeviceKeyButtonUI* chip = m_buttons.keys[static_cast<size_t>(i)]) {
                chip->SetText(name);
                chip->SetToolTip(does.isEmpty() ? name : name + QStringLiteral(": ") + does);
                chip->SetUnsaved(unsaved);
            }
        if (rows) {
            auto* row = new CListLabelElementUI;
            row->SetText(does.isEmpty() ? name : name + QStringLiteral("  →  ") + does);
            rows->Add(row);
        }
    }
}

int CTarvixMouseDevice::UnsavedChangeCount() const {
    // Counts the buttons with unsent edits, or 0 when there is no protocol.
    return m_protocol ? static_cast<int>(m_protocol->UnsavedKeys().size()) : 0;
}

void CTarvixMouseDevice::SaveUnsavedChanges() {
    // Saving sends macros, key table and profile, as the "Save to mouse" button does.
    ApplyToMouse();
}

void CTarvixMouseDevice::DiscardUnsavedChanges() {
    if (!m_protocol) return;
    // Drops the in-memory edits; the refresh then puts the stored assignments back on the chips
    // and the panel.
    m_protocol->DiscardUnsavedKeys();
    RefreshPage();
}

void CTarvixMouseDevice::SelectButton(int button) {
    if (!m_protocol || !m_pKeySet) return;
    // An index outside the key list, or a missing panel, leaves the selection as it was.
    if (button < 0 || static_cast<size_t>(button) >= m_protocol->KeyList().size()) return;
    m_selectedButton = button;
    // The tab switches before the panel is filled, so the assignment is shown on a visible panel.
    SelectFunctionTab(1);  // the key tab
    m_pKeySet->ShowAssignment(m_protocol->KeyList()[static_cast<size_t>(button)]);
    Invalidate();
}

void CTarvixMouseDevice::SaveEditedButton() {
    if (!m_protocol || !m_pKeySet || m_selectedButton < 0 || !m_pKeySet->IsPanelShown()) return;
    // Only changes the protocol's copy in memory; the refresh then marks this button's chip as
    // unsaved until ApplyToMouse runs.
    m_protocol->SetKeyAssignment(static_cast<size_t>(m_selectedButton),
                                 m_pKeySet->BuildAssignment());
    RefreshButtonLabels();
    Invalidate();
}

void CTarvixMouseDevice::ApplyToMouse(LongMacroFigure figure) {
    if (!m_protocol) return;
    KeyApplySteps steps;
    steps.macroList = [this] { return m_protocol->GetMacroList(); };
    steps.writeMacros = [this](const std::vector<int>& macros) {
        return m_protocol->WriteMacros(macros);
    };
    steps.writeKeys = [this] { return m_protocol->WriteCurrentKeyAssignment(0); };
    steps.saveProfile = [this] { return m_protocol->SaveProfileData(); };
    steps.transferFailed = CMouseDeviceProtocol::kMacroTransferFailed;
    // ApplyKeyAssignments runs the steps and decides their order and whether to go on after a
    // failure.
    const ApplyOutcome out = ApplyKeyAssignments(steps, figure);
    TraceF("mouse: apply macros %d keys %d saved %d", out.macroResult, out.keyResult,
           out.keysWritten ? 1 : 0);
    // The labels are rebuilt after the attempt so the unsaved marks show what actually reached the
    // mouse.
    RefreshButtonLabels();
    ReportKeyApply(out);
}
