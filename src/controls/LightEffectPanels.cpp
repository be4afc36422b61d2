/*
 * Answers which panels each lighting effect shows by a linear search through kRows. Every row is
 * built by small constexpr helpers that start from the struct's defaults and switch panels off or
 * on. DirectionPairOf maps a direction kind to its fixed pair of byte values and text keys.
 * SameModeOffered holds, for each group of device types, the effect indices that get
 * "deng_same_mode".
 */
#include "controls/LightEffectPanels.h"

#include <algorithm>
#include <initializer_list>

namespace {

using K = LightDirectionKind;

struct Row {
    const char* name;
    LightEffectPanels panels;
};

// Keeps every default (brightness, speed, colour, multicolour, effect options) and only sets the
// direction.
constexpr LightEffectPanels Colour(K direction = K::None) {
    LightEffectPanels p;
    p.direction = direction;
    return p;
}
// Effects that draw their own colours: no colour choice.
constexpr LightEffectPanels Rainbow(K direction = K::None) {
    LightEffectPanels p;
    p.colour = false;
    p.multicolour = false;
    p.direction = direction;
    return p;
}
// A still effect has nothing to pace and takes only a single colour.
constexpr LightEffectPanels Still() {
    LightEffectPanels p;
    p.speed = false;
    p.multicolour = false;
    return p;
}
// Hides even the effect options. custom, keyColours and secondMode keep their false defaults.
constexpr LightEffectPanels Off() {
    LightEffectPanels p;
    p.brightness = p.speed = p.colour = p.multicolour = false;
    p.effectOptions = false;
    return p;
}
// Built on Rainbow, so neither colour panel shows. The custom effect list replaces speed.
constexpr LightEffectPanels CustomList() {
    LightEffectPanels p = Rainbow();
    p.speed = false;
    p.custom = true;
    return p;
}
constexpr LightEffectPanels KeyColours() {
    LightEffectPanels p = Still();
    p.keyColours = true;
    return p;
}
// A rotating rainbow without speed that also shows the second effect group.
constexpr LightEffectPanels Streamed() {
    LightEffectPanels p = Rainbow(K::Rotation);
    p.speed = false;
    p.secondMode = true;
    return p;
}

// Names are compared exactly and the first matching row wins. A name that is not listed falls back
// to the defaults, which equal Colour() with no direction.
const Row kRows[] = {
    {"light_custom", CustomList()},
    {"light_sequence", CustomList()},
    {"light_wave", Colour(K::Horizontal)},
    {"light_ripple", Colour()},
    {"light_reactive", Colour()},
    {"light_spectrum", Rainbow(K::Rotation)},
    {"light_breathing", Colour()},
    {"light_static", Still()},
    {"light_wave_cross", Colour(K::Horizontal)},
    {"light_raindrop", Colour(K::Vertical)},
    {"light_snake", Colour(K::Horizontal)},
    {"light_ripple_colour", Colour()},
    {"light_reactive_line", Colour()},
    {"light_starlight", Colour()},
    {"light_wave_round", Colour(K::Radial)},
    {"light_spiral", Colour(K::Rotation)},
    {"light_neon", Rainbow()},
    {"light_flow", Colour(K::Horizontal)},
    {"light_sweep", Colour(K::Horizontal)},
    {"light_stack", Colour(K::Vertical)},
    {"light_fireworks", Colour()},
    {"light_key_colours", KeyColours()},
    {"light_off", Off()},
    {"light_ripple_cross", Colour()},
    {"light_reactive_fade", Colour()},
    {"light_flash", Colour()},
    {"light_breathing_wave", Colour(K::Horizontal)},
    {"light_wave_bounce", Colour()},
    {"light_breathing_four", Rainbow()},
    {"light_flash_four", Rainbow()},
    {"light_music", Streamed()},
    {"light_game", Streamed()},
};

// Each entry holds the byte for the left option, the byte for the right option, then their text
// keys. Horizontal and rotation send the same bytes 0 and 1 and differ only in their labels.
// "light_spiral", for example, gets kPairs[3]: anticlockwise sends 0 and clockwise sends 1.
constexpr LightDirectionPair kPairs[] = {
    {0, 1, "light_set_right_to_left_text", "light_set_left_to_right_text"},
    {4, 5, "light_set_down_to_up_text", "light_set_up_to_down_text"},
    {6, 7, "light_set_outside_to_inside_text", "light_set_inside_to_outside_text"},
    // Rotating effects step their phase backwards with direction 0 and forwards with 1.
    {0, 1, "light_set_anticlockwise_text", "light_set_clockwise_text"},
};

}  // namespace

LightEffectPanels PanelsOfEffect(const std::string& nameKey) {
    for (const Row& row : kRows) {
        if (nameKey == row.name) return row.panels;
    }
    return LightEffectPanels{};
}

const LightDirectionPair* DirectionPairOf(LightDirectionKind kind) {
    // The cases index kPairs by position, so reordering kPairs changes which labels each kind
    // gets.
    switch (kind) {
        case K::Horizontal:
            return &kPairs[0];
        case K::Vertical:
            return &kPairs[1];
        case K::Radial:
            return &kPairs[2];
        case K::Rotation:
            return &kPairs[3];
        case K::None:
            break;
    }
    return nullptr;
}

bool SameModeOffered(uint16_t deviceType, int effect) {
    auto in = [effect](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), effect) != list.end();
    };
    // Device types come in pairs that share one list, and any other type is never offered the
    // option. Example: effect 9 gets it on type 2 or 6 but not on type 3 or 7.
    switch (deviceType) {
        case 1:
        case 9:
            return in({4, 5, 6, 20, 23});
        case 2:
        case 6:
            return in({1, 2, 3, 4, 6, 9});
        case 3:
        case 7:
            return in({1, 2, 3, 4, 8});
        default:
            return false;
    }
}
