#pragma once
// What the light control offers for each effect: which of its panels show, and which pair of
// directions the two direction options stand for. Effects are known by their name's text key
// ("light_wave"), so the same table serves the keyboard, the mouse and the mousepad lists.
#include <cstdint>
#include <string>

enum class LightDirectionKind { None, Horizontal, Vertical, Radial, Rotation };

struct LightEffectPanels {
    bool brightness = true;
    bool speed = true;
    bool colour = true;
    bool multicolour = true;
    LightDirectionKind direction = LightDirectionKind::None;
    bool custom = false;        // the custom effect list ("lightcustom_layout")
    // The keyboard's own key colours: the buttons that colour or darken the keys marked on the
    // LED panel ("custom_color_layout").
    bool keyColours = false;
    bool secondMode = false;    // the second effect group ("light_combo_ZZCCmodeSelectLayout")
    bool effectOptions = true;  // "lighteffect_layout": everything but the effect list
};

// Direction byte values and text keys of the two direction options ("deng_FXL_check",
// "deng_FXR_check").
struct LightDirectionPair {
    uint8_t left, right;
    const char* leftText;
    const char* rightText;
};

// Unknown names get every colour panel and no direction.
LightEffectPanels PanelsOfEffect(const std::string& nameKey);
// Null for LightDirectionKind::None.
const LightDirectionPair* DirectionPairOf(LightDirectionKind kind);
// Whether "deng_same_mode" may be offered for this effect index of this device type.
bool SameModeOffered(uint16_t deviceType, int effect);
