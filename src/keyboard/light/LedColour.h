#pragma once
// One LED of a preview frame: a colour and the brightness it is shown at (0-255 each).
#include <cstdint>

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct LedColour {
    uint8_t red = 0, green = 0, blue = 0, brightness = 0;
    bool operator==(const LedColour&) const = default;
    static LedColour Of(Rgb c, uint8_t brightness) { return {c.red, c.green, c.blue, brightness}; }
    // What the LED shows: each component scaled by the brightness.
    Rgb Shown() const {
        return {static_cast<uint8_t>(red * brightness >> 8), static_cast<uint8_t>(green * brightness >> 8),
                static_cast<uint8_t>(blue * brightness >> 8)};
    }
};
