#pragma once
// The fixed tables the light previews are computed from.
#include <array>
#include <cstdint>

#include "keyboard/light/LedColour.h"

namespace LightTables {

constexpr int kLevelCount = 5;
constexpr int kBreathLength = 128;
constexpr int kWheelLength = 192;
constexpr int kMatrixColumns = 23;
constexpr int kMatrixRows = 6;
constexpr uint8_t kNoKey = 170;
constexpr int kUiKeyCount = 170;

// value modulo limit, never negative: phases and wheel positions wrap both ways.
inline int WrapIndex(int value, int limit) {
    value %= limit;
    return value < 0 ? value + limit : value;
}

// Brightness level of brightness 0-4 (out-of-range brightness is clamped).
uint8_t BrightnessLevel(int brightness);
// Ticks between two preview steps of an effect at a speed (0-4, 4 fastest).
int SpeedTicks(int effect, int speed);
// Flash half-period in milliseconds for speed 0-4.
int FlashPeriodMs(int speed);
// Effect-sequence step period (ticks) for step mode 0, 1 or 2/4 and speed 0-4.
int StepPeriodTicks(int stepMode, int speed);

const std::array<uint8_t, kBreathLength>& BreathCurve();
const std::array<Rgb, 4>& FourColours();
// The 192-entry hue circle built from the rising and falling ramps.
const std::array<Rgb, kWheelLength>& ColourWheel();
// UI key index at (column, row); kNoKey where the matrix has no key.
uint8_t MatrixKey(int column, int row);
// Where a UI key sits in the matrix; false for keys outside it.
bool KeyPosition(int uiKey, int* column, int* row);

}  // namespace LightTables
