/*
 * Drives the keyboard page around its protocol object. InitPage builds the protocol from the
 * shared core, profile and user folder, binds the key-set and macro panels, sets up lighting, then
 * loads the stored profile and repaints. A key edit goes from a button through SelectKey into the
 * key-set panel, back through SaveEditedKey into the protocol's key list, and reaches the keyboard
 * only through ApplyToKeyboard. RefreshKeyLabels rebuilds each button's tooltip, unsaved flag and
 * mark from that key list. m_selectedKey indexes the key list and stays -1 until SelectKey accepts
 * an index.
 */
#include "app/keyboardpage/CTarvixKeyboardDevice.h"


#include "app/AuxWindows.h"
#include "app/CDeviceOptionUI.h"
#include "app/ControlNames.h"
#include "app/MainMessages.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/keyboardpage/KeyPressObserver.h"
#include "app/keyboardpage/KeyboardPageControls.h"
#include "app/macropanel/CMacroControlUI.h"
#include "app/keyboardpage/KeyboardProfileFile.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "keyboard/AssignmentName.h"
#include "keyboard/CKeyboardCustomColours.h"
#include "keyboard/CLightThread.h"
#include "keyboard/KeyAssignmentApply.h"
#include "keyboard/KeyCodeTables.h"
#include "keyboard/KeyboardLightApply.h"
#include "macro/MacroFiles.h"
#include "platform/input/CGlobalKeyWatcher.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

namespace {

// Looks up the skin's text for an id through the resource manager; the overload below takes a C
// string read as Latin-1.
QString Text(const std::string& id) {
    return CResourceManager::GetInstance()->GetText(QString::fromStdString(id));
}

QString Text(const char* id) {
    return CResourceManager::GetInstance()->GetText(QString::fromLatin1(id));
}

// The border the highlighted key wears; the button's own border is kept in m_selectedKeyBorder so
// it can be put back.
constexpr DWORD kSelectedKeyBorder = 0xFF0099FF;

}  // namespace

CTarvixKeyboardDevice::CTarvixKeyboardDevice() = default;

CTarvixKeyboardDevice::~CTarvixKeyboardDevice() {
    // Key-press watching is stopped before the core's threads, since it feeds the light thread.
    StopKeyPresses();
    // The input threads call into the protocol: stop them before it goes.
    m_core.StopAllThreads();
}

void* CTarvixKeyboardDevice::GetInterface(const QString& name) {
    if (name == QLatin1String("TarvixKeyboardDevice")) return this;
    return CTarvixUSBDevice::GetInterface(name);
}

void CTarvixKeyboardDevice::InitPage() {
    CTarvixUSBDevice::InitPage();
    // The folder must be known before the protocol is built, because the protocol is given it at
    // construction.
    m_userFolder = UserDataFolder(DeviceName());
    m_protocol = std::make_unique<CKeyboardDeviceProtocol>(m_core, m_profile, m_userFolder);
    m_protocol->SetPage(this);
    m_profile.SetDefaultProfilePath(DefaultProfilePath(DeviceName()));
    // The panel is found by class and reached through GetInterface; if the skin has no such panel,
    // m_pKeySet stays null and every key-edit method returns early.
    if (CControlUI* c =
            m_pManager ? m_pManager->FindSubControlByClass(this, "KeySetControl") : nullptr)
        m_pKeySet =
            static_cast<CKeySetControlUI*>(c->GetInterface(QStringLiteral("KeySetControl")));
    if (m_pKeySet) {
        m_pKeySet->Bind();
        // A key captured in the panel's keyboard field is stored in the protocol's key list at
        // once.
        m_pKeySet->SetCapturedHandler([this] { SaveEditedKey(); });
        m_pKeySet->SetDeviceType(DeviceType());
    }
    if (CControlUI* c = m_pManager ? m_pManager->FindSubControlByClass(this, "MacroControl") : nullptr)
        m_pMacro = static_cast<CMacroControlUI*>(c->GetInterface(QStringLiteral("MacroControl")));
    if (m_pMacro) m_pMacro->Bind(this);
    // The counts are set by now: the light thread and the key colours size themselves by them.
    InitLightControl();
    InitAudioLight();
    // The page shows the stored profile before any keyboard answers.
    LoadProfile();
    RefreshPage();
}

void CTarvixKeyboardDevice::OnConnected() {
    CTarvixUSBDevice::OnConnected();
    if (!m_protocol) return;
    // The initial read rebuilds the maps the light thread streams through: keep it still
    // meanwhile.
    if (m_light) m_light->Stop();
    // A failed initial read is only traced; the light thread is restarted either way.
    if (!m_protocol->OnConnected()) Trace("keyboard: the initial read failed");
    if (m_light) m_light->Start();
}

void CTarvixKeyboardDevice::OnDeviceSync() {
    if (m_protocol) m_protocol->OnDeviceSync();
}

bool CTarvixKeyboardDevice::IsConnected() {
    // Before InitPage creates the protocol, the base class answers.
    return m_protocol ? m_protocol->IsConnected() : CTarvixUSBDevice::IsConnected();
}

void CTarvixKeyboardDevice::ReadPowerStatus() {
    if (m_protocol) m_protocol->ReadPowerStatus(IsWindowHidden());
}

CDeviceCore::UsageHandler CTarvixKeyboardDevice::InputHandler(ChannelSide side) {
    if (!m_protocol) return CTarvixUSBDevice::InputHandler(side);
    return m_protocol->UsageHandler();
}

void CTarvixKeyboardDevice::LoadProfile() {
    // onDevice is true here: the stored profile's keys are taken to be on the keyboard already,
    // unlike ApplySelectedProfile, which passes false.
    LoadProfileFile(true);
}

void CTarvixKeyboardDevice::LoadProfileFile(bool onDevice) {
    const std::string path = CurrentProfilePath(m_userFolder);
    // With no path, the profile keeps its previous path and section, yet the protocol and lighting
    // still reload from it.
    if (path.empty()) {
        Trace("keyboard: no profile file could be chosen");
    } else {
        m_profile.SetProfilePath(path);
        m_profile.LoadDeviceSection(path);
    }
    if (m_protocol) m_protocol->LoadFromProfile(onDevice);
    if (m_light && m_customColours) LoadLightState(m_profile, *m_light, *m_customColours);
    // The panel's macro list is refilled because the macro files in the user folder may have
    // changed.
    if (m_pKeySet) m_pKeySet->FillMacroList(MacroNames());
}

void CTarvixKeyboardDevice::RefreshPage() {
    // All the page updates run on the interface thread, as RefreshPage can be called from
    // elsewhere.
    OnInterfaceThread([this] {
        RefreshKeyLabels();
        ShowSystemStages();
        ShowLight();
        ShowAudioLight();
        // Says (to whoever reads the page) whether the keys are mapped to the keyboard's own
        // positions yet: until then "Save to keyboard" has nowhere to put them.
        if (CControlUI* panel = Find(QStringLiteral("device_key_light")))
            panel->SetUserData(m_protocol && m_protocol->KeyPositions() > 0
                                   ? QStringLiteral("mapped")
                                   : QString());
        ShowLinkMode();
        // The panel follows the stored assignment of the key it edits (a profile may have
        // changed under it).
        if (m_pKeySet && m_protocol && m_selectedKey >= 0)
            m_pKeySet->ShowAssignment(m_protocol->KeyList()[static_cast<size_t>(m_selectedKey)]);
        Invalidate();
    });
}

void CTarvixKeyboardDevice::ScheduleDeviceSync(int delayMs) {
    ScheduleSync(delayMs);
}

void CTarvixKeyboardDevice::PowerStatus(const PowerRecord& record, uint8_t status) {
    ShowPowerRecord(record, status);
}

std::vector<std::string> CTarvixKeyboardDevice::MacroNames() const {
    std::vector<std::string> names;
    for (const MacroListEntry& e : ReadMacroList(m_userFolder)) names.push_back(e.name);
    return names;
}

void CTarvixKeyboardDevice::RefreshKeyLabels() {
    if (!m_protocol) return;
    const auto& list = m_protocol->KeyList();
    const std::vector<std::string> macros = MacroNames();
    const QString prefix = Text("Key_Set");
    // One flag per key-list entry; for example, UnsavedKeys {3, 7} marks entries 3 and 7, and both
    // the tooltip note and SetUnsaved read these flags.
    std::vector<bool> unsaved(list.size(), false);
    const std::vector<size_t> waiting = m_protocol->UnsavedKeys();
    for (size_t key : waiting) unsaved[key] = true;
    const QString unsavedNote = QStringLiteral("\n") + Text("key_unsaved_tip_text");
    // The loop runs to the shorter of the button and key lists; with 104 buttons and 100 entries,
    // the last four buttons are left as they are.
    for (size_t i = 0; i < m_buttons.keys.size() && i < list.size(); ++i) {
        CDeviceKeyButtonUI* button = m_buttons.keys[i];
        if (!button) continue;
        const std::string label = KeyLabelTextKey(i);
        if (!label.empty()) button->SetText(Text(label));
        const AssignmentName name = NameAssignment(KeyCode::From(list[i].current), true, macros);
        // Only the TextKeys and Text kinds set a tooltip; any other kind leaves the button's
        // previous tooltip. For text ids {a, b}, the tooltip is the "Key_Set" text, then Text(a) +
        // "+" + Text(b), plus the unsaved note if flagged.
        if (name.kind == AssignmentName::Kind::TextKeys) {
            QStringList parts;
            for (const std::string& key : name.textKeys) parts << Text(key);
            button->SetToolTip(prefix + parts.join(QLatin1Char('+')) +
                               (unsaved[i] ? unsavedNote : QString()));
        } else if (name.kind == AssignmentName::Kind::Text) {
            button->SetToolTip(prefix + QString::fromStdString(name.text) +
                               (unsaved[i] ? unsavedNote : QString()));
        }
        button->SetUnsaved(unsaved[i]);
        // The mark shows a key that no longer does what it is labelled with.
        button->SetKeySetHidden(ShowsDefaultName(list[i], macros) ? 1 : 0);
    }
    // The save button reflects how many keys still wait for ApplyToKeyboard.
    ShowSaveState(waiting.size());
}

void CTarvixKeyboardDevice::SelectKey(int uiKey, bool showKeyTab) {
    if (!m_protocol || !m_pKeySet) return;
    // An out-of-range key is ignored and the previous selection stays.
    if (uiKey < 0 || static_cast<size_t>(uiKey) >= m_protocol->KeyList().size()) return;
    m_selectedKey = uiKey;
    if (showKeyTab) SelectFunctionTab(kKeyTab);
    HighlightSelectedKey(showKeyTab);
    m_pKeySet->ShowAssignment(m_protocol->KeyList()[static_cast<size_t>(uiKey)]);
    Invalidate();
}

void CTarvixKeyboardDevice::HighlightSelectedKey(bool on) {
    // The key being edited wears the accent border while the key tab shows; elsewhere the
    // accent belongs to the keys marked for colouring. The key before gets its own back.
    auto button = [&](int key) -> CDeviceKeyButtonUI* {
        return key >= 0 && static_cast<size_t>(key) < m_buttons.keys.size()
                   ? m_buttons.keys[static_cast<size_t>(key)]
                   : nullptr;
    };
    // Passing false gives -1, which only removes the highlight. The early return matters: running
    // twice for the same key would store the accent itself as the key's own border.
    const int wanted = on ? m_selectedKey : -1;
    if (wanted == m_highlightedKey) return;
    if (CDeviceKeyButtonUI* previous = button(m_highlightedKey))
        previous->SetBorderColor(m_selectedKeyBorder);
    m_highlightedKey = -1;
    if (CDeviceKeyButtonUI* next = button(wanted)) {
        // The button's border is remembered before the accent goes on, and restored when the
        // highlight moves.
        m_selectedKeyBorder = next->GetBorderColor();
        next->SetBorderColor(kSelectedKeyBorder);
        m_highlightedKey = wanted;
    }
}

bool CTarvixKeyboardDevice::LightingTabShown() const {
    // The lighting tab counts as shown when its option button is selected.
    COptionUI* lighting = AsOption(Find(QString::fromLatin1(kFunctionTabs[kLightTab])));
    return lighting && lighting->IsSelected();
}

void CTarvixKeyboardDevice::ToggleKeyMark(int uiKey) {
    if (uiKey < 0 || static_cast<size_t>(uiKey) >= m_buttons.keys.size()) return;
    if (CDeviceKeyButtonUI* key = m_buttons.keys[static_cast<size_t>(uiKey)])
        key->SetSelectMark(key->GetSelectMark() ? 0 : 1);
}

void CTarvixKeyboardDevice::SaveEditedKey() {
    // Edits are taken only while the panel is shown and a key is selected.
    if (!m_protocol || !m_pKeySet || m_selectedKey < 0 || !m_pKeySet->IsPanelShown()) return;
    m_protocol->SetKeyAssignment(static_cast<size_t>(m_selectedKey), m_pKeySet->BuildAssignment());
    RefreshKeyLabels();
    Invalidate();
}

void CTarvixKeyboardDevice::RestoreEditedKeyDefault() {
    if (!m_protocol || !m_pKeySet || m_selectedKey < 0) return;
    // A copy of the stored entry gets its factory code as the current code. The panel shows it,
    // SaveEditedKey stores what the panel builds, and the result is sent to the keyboard at once.
    KeyListEntry entry = m_protocol->KeyList()[static_cast<size_t>(m_selectedKey)];
    entry.current.SetCode(entry.factory.Code());
    m_pKeySet->ShowAssignment(entry);
    SaveEditedKey();
    ApplyToKeyboard();
}

void CTarvixKeyboardDevice::CancelEditedKey() {
    if (!m_protocol || !m_pKeySet || m_selectedKey < 0) return;
    // Only the panel reverts; the protocol's key list is not touched.
    m_pKeySet->ShowAssignment(m_protocol->KeyList()[static_cast<size_t>(m_selectedKey)]);
}

void CTarvixKeyboardDevice::ApplyToKeyboard(LongMacroFigure figure) {
    if (!m_protocol) return;
    // The labels are refreshed afterwards because applying can change which keys count as unsaved.
    // The saved note appears only when ReportKeyApply returns true.
    const ApplyOutcome out = ApplyKeyAssignments(*m_protocol, figure);
    TraceF("keyboard: apply macros %d keys %d written %d", out.macroResult, out.keyResult,
           out.keysWritten ? 1 : 0);
    RefreshKeyLabels();
    if (ReportKeyApply(out)) ShowSavedNote();
}

void CTarvixKeyboardDevice::ApplySelectedProfile() {
    if (!m_protocol) return;
    // The profile's keys are not on the keyboard until the key table below went out.
    LoadProfileFile(false);
    RefreshPage();
    // Only a result of 1 counts as written; any other result is traced, and the key table is still
    // applied.
    if (m_protocol->WriteSettings(0, 0) != 1) Trace("keyboard: the profile's settings were not written");
    ApplyToKeyboard(LongMacroFigure::ExcessEvents);
}

void CTarvixKeyboardDevice::SelectFunctionTab(int tab) {
    CControlUI* c = Find(QStringLiteral("keyboard_function_tablayout"));
    auto* tabs =
        c ? static_cast<CTabLayoutUI*>(c->GetInterface(QStringLiteral("TabLayout"))) : nullptr;
    // The layout's item is bounds-checked against the layout's count, while the option button is
    // checked against kFunctionTabs. The option is selected only if it is not selected already.
    if (tabs && tab >= 0 && tab < tabs->GetCount()) tabs->SelectItem(tab, false);
    if (tab < 0 || tab >= static_cast<int>(std::size(kFunctionTabs))) return;
    if (CControlUI* o = Find(QString::fromLatin1(kFunctionTabs[tab]))) {
        auto* option = static_cast<COptionUI*>(o->GetInterface(QStringLiteral("Option")));
        if (option && !option->IsSelected()) option->Selected(true, false);
    }
}

void CTarvixKeyboardDevice::RestoreDefaults() {
    if (!m_protocol) return;
    // The shipped profile's settings become this profile's; nothing is sent to the keyboard.
    const Json::Value file = ReadJsonFile(m_profile.GetDefaultProfilePath());
    // The shipped profile's "Device" array is indexed by this profile's device index.
    const Json::Value& devices = file.isObject() ? file["Device"] : Json::Value::nullSingleton();
    const Json::ArrayIndex index = static_cast<Json::ArrayIndex>(m_profile.GetDeviceIndex());
    // A file that is not an object, a missing array, an index past its end or an entry that is not
    // an object all leave the profile untouched.
    if (!devices.isArray() || index >= devices.size() || !devices[index].isObject()) {
        Trace("keyboard: the default profile could not be read");
        return;
    }
    m_profile.SetDeviceSection(devices[index]);
    m_protocol->LoadFromProfile(false);
    if (m_light && m_customColours) LoadLightState(m_profile, *m_light, *m_customColours);
    // A failed local save is traced, and the page is refreshed anyway.
    if (!m_protocol->SaveProfileData()) Trace("keyboard: the profile could not be saved");
    RefreshPage();
}
