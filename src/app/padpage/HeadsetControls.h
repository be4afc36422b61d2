#pragma once
// The headset page's two panels: the microphone panel ("Voice6533Control") and the voice
// changer ("MagicControl"). Plain containers; they find their named children once and hand
// them out, and hold no state of their own.
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/CVerticalLayoutUI.h"

class CLabelUI;

class CVoice6533ControlUI : public CVerticalLayoutUI {
public:
    QString GetClass() const override { return QStringLiteral("Voice6533Control"); }
    void* GetInterface(const QString& name) override;
    COptionUI* MicOption() { return Option("6533_MicIn_option"); }
    CSliderUI* MicSlider() { return Slider("6533_MicIn_slider"); }
    COptionUI* MonitorOption() { return Option("6533_MicMoniter_option"); }
    CSliderUI* MonitorSlider() { return Slider("6533_MicMoniter_slider"); }
    // Shows both on/off states and levels (no notifications).
    void Show(bool micOn, int micLevel, bool monitorOn, int monitorLevel);

private:
    COptionUI* Option(const char* name);
    CSliderUI* Slider(const char* name);
    CControlUI* Child(const char* name);
};

class CMagicControlUI : public CVerticalLayoutUI {
public:
    QString GetClass() const override { return QStringLiteral("MagicControl"); }
    void* GetInterface(const QString& name) override;
    COptionUI* EnableOption();
    COptionUI* TypeOption(int type);  // 1-4
    // "magic_enable_option" and "magic_option_layout" enabled with it; voice type 1-4 selected
    // (0: none). No notifications.
    void Show(bool enabled, int type);

private:
    CControlUI* Child(const QString& name);
};
