#pragma once
// The lighting panel of a device page ("LightControl", skin item "LightControlItem"): effect
// list, brightness and speed, colour (red/green/blue edits, preview, palette, preset swatches),
// multicolour and direction, the custom effect list and the second effect group. It holds the
// light record the page reads and writes; the panels that show follow the chosen effect.
//
// Window notifiers run before this control's own, so a page handling a lighting notification
// passes it to HandleNotify first; GetLightInfo then reads the new colour. (The control also
// handles its children's notifications itself; doing it twice is harmless.)
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/CVerticalLayoutUI.h"
#include "ui/UIDefs.h"

class CComboUI;
class CSliderUI;
class CEditUI;
class COptionUI;
class CColorPaletteUI;
class CTabLayoutUI;

class CLightControlUI : public CVerticalLayoutUI, public INotifyUI {
public:
    static constexpr int kPresetColours = 20;
    using Record = std::array<uint8_t, 14>;

    CLightControlUI() = default;
    ~CLightControlUI() override;

    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void DoInit() override;

    // Fills the effect list (entry i is effect index i; hidden when not visible) and sets the
    // slider maxima.
    void Init(const std::vector<std::string>& effectNames, const std::vector<uint8_t>& visible,
              int brightnessMax, int speedMax);
    // The custom light effects ("light_combo_custommodeSelect") and the second effect group
    // names ("light_combo_ZZCCmodeSelect").
    void SetCustomEffectNames(const std::vector<std::string>& names);
    void SetSecondModeNames(const std::vector<std::string>& names);
    // The device type decides for which effects "deng_same_mode" is offered.
    void SetDeviceType(uint16_t deviceType);
    // The number of effects Init gave (effect indices run below it).
    int EffectCount() const { return static_cast<int>(m_effectNames.size()); }

    // Shows a record (14 bytes, or four 32-bit words holding them little-endian) without
    // sending any notification.
    void SetLightInfo(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
    void SetLightInfo(const Record& record);
    // The record as the controls show it. Bytes the control has no control for keep what the
    // last SetLightInfo gave.
    Record GetLightInfo() const;
    void GetLightInfo(uint32_t words[4]) const;

    void SetLightOptions(int subMode, int colourIndex, int option);
    void GetLightOptions(int* subMode, int* colourIndex, int* option) const;

    // Stores the flag and redoes the effect-dependent panels.
    void SetMultiDevice(bool on);
    bool IsMultiDevice() const { return m_multiDevice; }

    // Colour shown in the edits, the preview and (unless it chose the colour) the palette; no
    // notification.
    void SetColour(uint8_t red, uint8_t green, uint8_t blue, bool movePalette = true);
    // Applies what a child's notification means to the other children: effect -> panels,
    // palette or preset -> edits and preview, typed colour -> preview, direction. True when it
    // was one of this control's children.
    bool HandleNotify(TNotifyUI& msg);
    void Notify(TNotifyUI& msg) override { HandleNotify(msg); }

    // Redoes the effect-dependent panels for the selected effect.
    void UpdatePanels();

private:
    void FindChildren();
    CControlUI* Child(const char* name) const;
    void ShowChild(const char* name, bool visible);
    int SelectedEffect() const;
    uint8_t EditValue(CEditUI* edit) const;
    void ShowPreview(bool movePalette);
    void ShowDirection();

    bool m_found = false;
    bool m_notifierAdded = false;
    CComboUI* m_effects = nullptr;
    CComboUI* m_customEffects = nullptr;
    CComboUI* m_secondModes = nullptr;
    CSliderUI* m_brightness = nullptr;
    CSliderUI* m_speed = nullptr;
    std::array<CEditUI*, 3> m_edits{};
    CControlUI* m_preview = nullptr;
    CColorPaletteUI* m_palette = nullptr;
    COptionUI* m_multicolour = nullptr;
    COptionUI* m_left = nullptr;
    COptionUI* m_right = nullptr;
    CTabLayoutUI* m_colourTabs = nullptr;

    std::vector<std::string> m_effectNames;
    Record m_record{};
    uint16_t m_deviceType = 1;
    bool m_multiDevice = false;
    int m_subMode = 0, m_colourIndex = 0, m_option = 0;
};
