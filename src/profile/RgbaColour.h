#pragma once
// One key's colour in a custom colour group.
#include <cstdint>

struct RgbaColour {
    uint8_t red = 0;    // "Red"
    uint8_t green = 0;  // "Green"
    uint8_t blue = 0;   // "Blue"
    uint8_t alpha = 0;  // "Alpha"

    bool operator==(const RgbaColour&) const = default;
};
static_assert(sizeof(RgbaColour) == 4, "RgbaColour is a 4-byte record");
