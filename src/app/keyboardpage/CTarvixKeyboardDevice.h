#pragma once
// The keyboard's device object: the page (key buttons, key-set panel, system settings) around
// the keyboard's protocol half. Everything here runs on the interface thread; what the
// protocol asks of the page from an input thread is posted there first.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CTarvixUSBDevice.h"
#include "app/macropanel/IMacroHost.h"
#include "keyboard/CKeyboardDeviceProtocol.h"
#include "keyboard/IKeyboardPage.h"
#include "keyboard/KeyAssignmentApply.h"
#include "keyboard/light/AudioBandMeter.h"
#include "profile/CKeyboardProfiledata.h"

class CKeySetControlUI;
class CMacroControlUI;
class CLightControlUI;
class CLightThread;
class CKeyboardCustomColours;
class CGlobalKeyWatcher;
class KeyPressObserver;

class CTarvixKeyboardDevice : public CTarvixUSBDevice, public IKeyboardPage, public IMacroHost {
public:
    CTarvixKeyboardDevice();
    ~CTarvixKeyboardDevice() override;

    QString GetClass() const override { return QStringLiteral("TarvixKeyboardDevice"); }
    void* GetInterface(const QString& name) override;

    // CTarvixUSBDevice.
    void InitPage() override;
    void OnConnected() override;
    void PaintPreview() override;
    void SetPreviewShown(bool shown) override;
    void OnDeviceSync() override;
    bool IsConnected() override;
    void ReadPowerStatus() override;
    CDeviceCore::UsageHandler InputHandler(ChannelSide side) override;
    bool OnPageNotify(TNotifyUI& msg) override;
    bool OnPageMenuCommand(const QString& name) override;
    void OnHookInput(int hookMode, const CapturedInput& input) override;
    void RestoreDefaults() override;
    int UnsavedChangeCount() const override;
    void SaveUnsavedChanges() override;
    void DiscardUnsavedChanges() override;

    // IKeyboardPage.
    void LoadProfile() override;
    void RefreshPage() override;
    void RestartPreview() override;
    void ReloadProfileList() override {}
    void ScheduleDeviceSync(int delayMs) override;
    void PowerStatus(const PowerRecord& record, uint8_t status) override;

    // The page's operations, as the dispatcher and tests call them.
    // Loads the key into the key-set panel; the key tab comes forward unless `showKeyTab` is
    // false (a click on the lighting tab, which marks the key for colouring instead).
    void SelectKey(int uiKey, bool showKeyTab = true);
    int SelectedKey() const { return m_selectedKey; }
    // "key_butt_keysave" and every edit of the panel: the edited code becomes the key's.
    void SaveEditedKey();
    void RestoreEditedKeyDefault();
    void CancelEditedKey();
    // "key_butt_prosave": macros, key table and profile; shows the outcome's message.
    void ApplyToKeyboard(LongMacroFigure figure = LongMacroFigure::Position);
    // The profile panel's choice: loaded, its settings block, macros and key table sent.
    void ApplySelectedProfile() override;
    void RefreshKeyLabels();
    void ShowSystemStages();
    void ResetRepeat();

    // Sound from the recorder program: 25 band means (every third frame) and six levels.
    void OnAudioSpectrum(const AudioBandMeter::Bands& bands);
    void OnAudioLevels(const std::vector<int32_t>& levels);

    CKeyboardDeviceProtocol* Protocol() { return m_protocol.get(); }
    CKeyboardProfiledata& Profile() { return m_profile; }
    CKeySetControlUI* KeySetControl() { return m_pKeySet; }
    CLightControlUI* LightControl() const override { return m_pLight; }
    bool GetLightRecord(LightInfo* out) const override;
    bool ApplyLightRecord(const LightInfo& light) override;
    CMacroControlUI* MacroControl() { return m_pMacro; }

    // IMacroHost (KeyboardPageMacros.cpp).
    std::string MacroFolder() const override { return m_userFolder; }
    std::string MacroProfilePath() const override;
    std::vector<KeyListEntry> MacroKeyList() override;
    void TakeRenumberedKeys(const std::vector<KeyListEntry>& keys) override;
    void MacroListChanged() override;
    bool MacroMessage(const QString& textId, bool ask) override;
    bool StartMacroHook(int hookMode) override;
    void StopMacroHook() override;
    CWindowWnd* MacroMenuOwner() override { return m_pMainWnd; }

    // The light control's record becomes the keyboard's light (device, profile, preview,
    // settings block). "custom_bright_color_btn" / "custom_off_color_btn": the keys marked on
    // the page take the record's colour or go dark.
    void ApplyLight();
    void SetMarkedKeysColour(bool on);

private:
    // The panel's profile into the page and the protocol; onDevice: the keyboard has its keys.
    void LoadProfileFile(bool onDevice);
    std::vector<std::string> MacroNames() const;
    bool HandleClick(const QString& name);
    bool HandleSelect(const QString& name, CControlUI* sender);
    bool HandleItemSelect(const QString& name);
    bool HandleLightNotify(TNotifyUI& msg, const QString& name);
    void InitLightControl();
    // Key presses to the light thread's reactive effects (KeyboardPageKeyPresses.cpp): watched
    // only while such an effect is chosen and its preview can be seen, as nothing else needs
    // them.
    void FollowKeyPresses(bool wanted);
    void StartKeyPresses();
    void StopKeyPresses();
    void ShowLight();
    void SelectFunctionTab(int tab);
    void HighlightSelectedKey(bool on);
    bool LightingTabShown() const;
    void ToggleKeyMark(int uiKey);
    void ShowDelayLabel();
    // "key_butt_prosave" stressed, with the count, while assignments wait for it
    // (KeyboardPageSaveState.cpp); the short note after a save that worked.
    void ShowSaveState(size_t waiting);
    void ShowSavedNote();
    bool OptionSelected(const QString& name) const;
    // The sound-reactive part of the lighting tab (KeyboardPageAudioLight.cpp).
    void InitAudioLight();
    void ShowAudioLight();
    void ApplyAudioLight(AudioLightInfo record);
    bool HandleAudioLightNotify(TNotifyUI& msg, const QString& name);

    CKeyboardProfiledata m_profile;
    std::vector<int32_t> m_audioLevels;
    std::unique_ptr<CKeyboardDeviceProtocol> m_protocol;
    std::string m_userFolder;
    CKeySetControlUI* m_pKeySet = nullptr;
    CLightControlUI* m_pLight = nullptr;
    CMacroControlUI* m_pMacro = nullptr;
    // Created once the counts are known (InitPage); the thread stops before the protocol goes.
    std::unique_ptr<CLightThread> m_light;
    std::unique_ptr<CKeyboardCustomColours> m_customColours;
    // After m_light: they call into it, so they go first.
    std::unique_ptr<CGlobalKeyWatcher> m_keyWatcher;
    std::unique_ptr<KeyPressObserver> m_localKeys;
    int m_selectedKey = -1;
    int m_highlightedKey = -1;
    DWORD m_saveButtonColours[3] = {};  // the skin's normal, hot and pushed: the quiet look
    DWORD m_selectedKeyBorder = 0;
};
