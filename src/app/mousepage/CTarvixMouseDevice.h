#pragma once
// The mouse's device object and page: the mouse drawn with its eleven buttons and fifteen LEDs,
// the button list, and the function tabs (lighting, keys, performance: DPI stages, report rate
// and pointer settings, fire keys). Everything here runs on the interface thread.
#include <string>

#include "app/CTarvixUSBDevice.h"

class CKeySetControlUI;
class CTabLayoutUI;

class CTarvixMouseDevice : public CTarvixUSBDevice {
public:
    // Logical buttons of the mouse, in the order of their text keys.
    static constexpr int kButtonCount = 11;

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

private:
    CControlUI* Find(const QString& name) const;
    CTabLayoutUI* Tabs(const char* name) const;

    CKeySetControlUI* m_pKeySet = nullptr;
    std::string m_userFolder;
};
