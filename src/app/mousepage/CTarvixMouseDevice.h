#pragma once
// The mouse's device object and page: the mouse drawn with its eleven buttons and fifteen LEDs,
// the button list, and the function tabs (lighting, keys, performance: DPI stages, report rate
// and pointer settings, fire keys). Everything here runs on the interface thread.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/CTarvixUSBDevice.h"
#include "keyboard/KeyAssignmentApply.h"
#include "mouse/CMouseDeviceProtocol.h"
#include "mouse/IMousePage.h"
#include "profile/CMouseProfiledata.h"

class CKeySetControlUI;
class CLightControlUI;
class CLightThread;
class CMouseLightSource;
class CShootControlUI;
class CTabLayoutUI;

class CTarvixMouseDevice : public CTarvixUSBDevice, public IMousePage {
public:
    // Logical buttons of the mouse, in the order of their text keys.
    static constexpr int kButtonCount = 11;
    static constexpr int kStageCount = 5;
    static constexpr int kReportRateCount = 5;

    CTarvixMouseDevice();
    ~CTarvixMouseDevice() override;

    QString GetClass() const override { return QStringLiteral("TarvixMouseDevice"); }
    void* GetInterface(const QString& name) override;

    // CTarvixUSBDevice.
    void InitPage() override;
    bool OnPageNotify(TNotifyUI& msg) override;
    void OnConnected() override;
    void OnDeviceSync() override;
    bool IsConnected() override;
    void ReadPowerStatus() override;
    CDeviceCore::UsageHandler InputHandler(ChannelSide side) override;
    int UnsavedChangeCount() const override;
    void RestoreDefaults() override;
    void SaveUnsavedChanges() override;
    void DiscardUnsavedChanges() override;

    // IMousePage (MousePageDevice.cpp).
    void LoadProfile() override;
    // The panel's profile into the page and the protocol; onDevice: the mouse has its keys.
    void LoadProfileFile(bool onDevice);
    void RefreshPage() override;
    void RestartPreview() override;
    void ScheduleDeviceSync(int delayMs) override;
    void PowerStatus(const PowerRecord& record, uint8_t status) override;
    void SetDpiRanges(int maxStage, int maxEditDpi) override;
    void TriggerReactive() override {}
    void SetPreviewShown(bool shown) override;
    CLightControlUI* LightControl() const override { return m_pLight; }
    bool GetLightRecord(LightInfo* out) const override;
    bool ApplyLightRecord(const LightInfo& light) override;

    // Buttons (MousePageButtons.cpp): the button the key-set panel edits, its assignment applied
    // in memory, and "key_butt_prosave" sending macros, key table and profile.
    void SelectButton(int button);
    int SelectedButton() const { return m_selectedButton; }
    void SaveEditedButton();
    void ApplyToMouse(LongMacroFigure figure = LongMacroFigure::Position);
    // The profile panel's choice: loaded, its settings block, macros and key table sent.
    void ApplySelectedProfile() override;

    CMouseDeviceProtocol* Protocol() { return m_protocol.get(); }
    CMouseProfiledata& Profile() { return m_profile; }

    // "deng_Op_tab", "key_Op_tab", "system_Op_tab": function tab 0, 1, 3.
    void SelectFunctionTab(int tab);
    // "mouse_device_seting_option_" N: tab N of the performance area (beyond the last: 0).
    void SelectSettingTab(int tab);
    // The button chips' names and the button list's rows.
    void RefreshButtonLabels();
    CKeySetControlUI* KeySetControl() { return m_pKeySet; }

    // The performance controls (MousePagePerformance.cpp). Stage values are slider positions;
    // `dpi` is the number the edit shows for one.
    void SetStageRanges(int largestValue, int largestDpi);
    void ShowStage(int stage, int value, bool active, int dpi);
    void ShowStageEnabled(int stage, bool on, int activeStage);
    bool ReadStageEnabled(int stage) const;
    int ReadStageSlider(int stage) const;
    QString ReadStageEdit(int stage) const;
    void ShowStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue);
    uint32_t ReadStageColour(int stage) const;  // 0xAARRGGBB
    void ShowReportRate(int option);

private:
    // The light record to the protocol and the profile (saved), the settings block sent, the
    // preview restarted; the write's result.
    int StoreAndSendLight(const LightInfo& light);
    CTabLayoutUI* Tabs(const char* name) const;
    CControlUI* StageControl(const char* prefix, int stage) const;

    void BindShootControl();
    // The performance handlers (MousePageNotify.cpp); true when the name was theirs.
    bool HandlePerformance(TNotifyUI& msg, const QString& name);
    bool HandleKeys(TNotifyUI& msg, const QString& name);
    // The lighting tab (MousePageLight.cpp).
    void InitLightControl();
    void ShowLight();
    bool HandleLightNotify(TNotifyUI& msg, const QString& name);
    void ShowPerformance();
    // "DPI_color_option_" N: the colour picker for stage N's colour; OK commits it.
    void ChooseStageColour(int stage);
    void CommitStages(const std::vector<DpiStageRecord>& stages, int activeStage);
    void CommitPointer(int index, uint16_t value);
    // Shows a message when the mouse refused a settings block.
    void ReportSettingsWrite(int written);
    // Button `button` is the only one left with the left click, and the key tab shows.
    bool LastLeftClick(int button) const;
    bool KeyTabShown() const;

    CMouseProfiledata m_profile;
    std::unique_ptr<CMouseDeviceProtocol> m_protocol;
    int m_selectedButton = -1;

    CKeySetControlUI* m_pKeySet = nullptr;
    CShootControlUI* m_pShoot = nullptr;
    CLightControlUI* m_pLight = nullptr;
    // The preview of the fifteen LEDs; the thread stops before the source and the protocol go.
    std::unique_ptr<CMouseLightSource> m_lightSource;
    std::unique_ptr<CLightThread> m_light;
    std::string m_userFolder;
};
