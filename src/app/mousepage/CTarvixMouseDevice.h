#pragma once
// The mouse's device object and page: the mouse drawn with its eleven buttons and fifteen LEDs,
// the button list, and the function tabs (lighting, keys, performance: DPI stages, report rate
// and pointer settings, fire keys). Everything here runs on the interface thread.
#include <cstdint>
#include <string>

#include "app/CTarvixUSBDevice.h"

class CKeySetControlUI;
class CShootControlUI;
class CTabLayoutUI;

class CTarvixMouseDevice : public CTarvixUSBDevice {
public:
    // Logical buttons of the mouse, in the order of their text keys.
    static constexpr int kButtonCount = 11;
    static constexpr int kStageCount = 5;
    static constexpr int kReportRateCount = 5;

    CTarvixMouseDevice();
    ~CTarvixMouseDevice() override;

    QString GetClass() const override { return QStringLiteral("TarvixMouseDevice"); }
    void* GetInterface(const QString& name) override;

    void InitPage() override;
    bool OnPageNotify(TNotifyUI& msg) override;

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
    CControlUI* Find(const QString& name) const;
    CTabLayoutUI* Tabs(const char* name) const;
    CControlUI* StageControl(const char* prefix, int stage) const;

    void BindShootControl();
    void ShowMessage(const QString& textKey);

    CKeySetControlUI* m_pKeySet = nullptr;
    CShootControlUI* m_pShoot = nullptr;
    std::string m_userFolder;
};
