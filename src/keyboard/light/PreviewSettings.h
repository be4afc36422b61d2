#pragma once
// What a preview shows: the light settings of the current effect, and the steps of a
// user-made effect sequence.
#include <cstdint>

#include "keyboard/light/LedColour.h"

struct PreviewSettings {
    int effect = 6;  // effect index: position in the effect list
    int brightness = 4;  // 0-4
    int speed = 2;       // 0-4, 4 fastest
    int direction = 0;   // 0 right-to-left, 1 left-to-right, 2 anticlockwise, 3 clockwise,
                         // 4 down-to-up, 5 up-to-down, 6 outside-to-inside, 7 inside-to-outside;
                         // the turning effects take 0 and 1 as anticlockwise and clockwise
    bool multicolour = false;
    Rgb colour{255, 0, 0};
    int subMode = 0;
    bool operator==(const PreviewSettings&) const = default;
};

// Preview effects of the LED strips of the mousepad and the headset, numbered past the
// keyboard's own.
constexpr int kPadWaveEffect = 40;
constexpr int kPadFlowEffect = 41;
constexpr int kPadRippleEffect = 42;

// One step of an effect sequence.
struct PreviewStep {
    int mode = 2;  // 0 breathing, 1 breathing in colours, 2 continuous, 4 spectrum, 5 wheel step
    int brightness = 4;
    int speed = 2;
    int direction = 1;
    bool multicolour = false;
    Rgb colour{255, 255, 255};
    uint32_t timeMs = 1000;  // how long the step lasts
};
