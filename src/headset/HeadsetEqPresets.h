#pragma once
// The headset's twelve equaliser presets (EqType 1-12), ten band gains each.
#include <array>
#include <cstdint>

using EqBands = std::array<int32_t, 10>;
constexpr int kEqPresetCount = 12;
constexpr int kEqUserPreset = 13;  // EqType of the user presets

// Preset `eqType` (1-12); preset 1 for anything else.
const EqBands& EqPreset(int eqType);
