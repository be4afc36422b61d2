// The keyboard page as the macro editor's host, and the input hook's events: recorded into the
// macro editor, or captured by the key panel's keyboard field.
#include "app/CDeviceHook.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/macropanel/CMacroControlUI.h"
#include "platform/input/CapturedInput.h"
#include "platform/sys/Trace.h"

std::string CTarvixKeyboardDevice::MacroProfilePath() const {
    return CurrentProfilePath(m_userFolder);
}

std::vector<KeyListEntry> CTarvixKeyboardDevice::MacroKeyList() {
    return m_protocol ? m_protocol->KeyList() : std::vector<KeyListEntry>();
}

void CTarvixKeyboardDevice::TakeRenumberedKeys(const std::vector<KeyListEntry>& keys) {
    if (!m_protocol) return;
    for (size_t i = 0; i < keys.size() && i < m_protocol->KeyList().size(); ++i)
        if (!(keys[i] == m_protocol->KeyList()[i])) m_protocol->SetKeyAssignment(i, keys[i]);
    if (!m_protocol->SaveProfileData()) Trace("keyboard: the renumbered keys were not saved");
    // The keyboard's macro slots and key table follow at once: a key must not run the macro
    // that moved into a deleted one's place.
    ApplyToKeyboard();
}

void CTarvixKeyboardDevice::MacroListChanged() {
    if (m_pKeySet) m_pKeySet->FillMacroList(MacroNames());
    RefreshKeyLabels();
    if (m_pKeySet && m_selectedKey >= 0 && m_protocol &&
        static_cast<size_t>(m_selectedKey) < m_protocol->KeyList().size())
        m_pKeySet->ShowAssignment(m_protocol->KeyList()[static_cast<size_t>(m_selectedKey)]);
}

bool CTarvixKeyboardDevice::MacroMessage(const QString& textId, bool ask) {
    return ShowPageMessage(textId, 0, ask);
}

bool CTarvixKeyboardDevice::StartMacroHook(int hookMode) {
    CDeviceHook* hook = CDeviceHook::Current();
    return hook && hook->StartHook(hookMode, m_pMainWnd, true, true) == 1;
}

void CTarvixKeyboardDevice::StopMacroHook() {
    if (CDeviceHook* hook = CDeviceHook::Current()) hook->StopHook();
}

bool CTarvixKeyboardDevice::OnPageMenuCommand(const QString& name) {
    return m_pMacro && m_pMacro->HandleMenuCommand(name);
}

void CTarvixKeyboardDevice::OnHookInput(int hookMode, const CapturedInput& input) {
    if (hookMode == kHookSingleKey) {
        if (input.kind != CapturedInput::Kind::Key || !input.down || !m_pKeySet) return;
        if (m_pKeySet->CaptureKey(input.scanCode, input.extended)) SaveEditedKey();
        return;
    }
    if (m_pMacro) m_pMacro->OnCapturedInput(input);
}
