#pragma once
// The light settings record every lighted device keeps, and one step of a custom light effect.
#include <cstdint>

// 14 bytes, in the order the lighting code and the device blocks use them.
struct LightInfo {
    uint8_t mode = 0;         // "SelectItem" / "LEDREGMode": effect index
    uint8_t brightness = 0;   // "Light" / "LEDBrightness"
    uint8_t speed = 0;        // "Speed" / "LEDSpeed"
    uint8_t direction = 0;    // "Fx" / "LEDDirection"
    uint8_t multiColor = 0;   // "MultiColor" / "LEDMultiColor": 0 or 1
    uint8_t red = 0;          // "Red" / "red"
    uint8_t green = 0;        // "Green" / "green"
    uint8_t blue = 0;         // "Blue" / "blue"
    uint8_t unused8 = 0;      // not kept in profiles
    uint8_t unused9 = 0;      // not kept in profiles
    uint8_t present = 0;      // light list only: 1 when the list element exists
    uint8_t zzccLedMode = 0;  // "ZZCCLedMode"
    uint8_t customGroup = 0;  // "CustomGroup"
    uint8_t oldLedMode = 0;   // "OldLedmode"

    bool operator==(const LightInfo&) const = default;
};
static_assert(sizeof(LightInfo) == 14, "LightInfo is a 14-byte record");

// One step of a custom light effect: the light fields from mode to blue, the rest zero, then
// how long the step lasts ("Time", ms) and its cycle count ("Cyle").
struct LedEffectStep {
    LightInfo light;
    int32_t time = 0;
    int32_t cycle = 0;

    bool operator==(const LedEffectStep&) const = default;
};
