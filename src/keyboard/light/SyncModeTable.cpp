#include "keyboard/light/SyncLighting.h"

namespace {

// Effect index of each common mode (breathing, static, blink, colour cycle, off) per list.
constexpr int kEffects[4][SyncLighting::kCommonModes] = {
    {5, 6, 23, 4, 20},  // keyboards
    {2, 3, 4, 1, 9},    // mice
    {2, 3, 4, 1, 8},    // mousepads
    {2, 3, 4, 1, 8},    // headsets
};

// Counted ticks between two steps: the same for every common mode, by speed 0-4; the faster
// speeds of the table (5-14) step on every pass.
constexpr int kStepTicks[5] = {28, 23, 18, 13, 7};

}  // namespace

std::optional<SyncList> SyncListOfDeviceType(uint16_t deviceType) {
    switch (deviceType) {
        case 1: case 9: return SyncList::Keyboard;
        case 2: case 6: return SyncList::Mouse;
        case 3: return SyncList::MousePad;
        case 7: return SyncList::Headset;
        default: return std::nullopt;
    }
}

std::optional<int> SyncLighting::CommonModeOf(SyncList list, int effect) {
    for (int mode = 0; mode < kCommonModes; ++mode)
        if (kEffects[static_cast<int>(list)][mode] == effect) return mode;
    return std::nullopt;
}

int SyncLighting::EffectOf(SyncList list, int commonMode) {
    if (commonMode < 0 || commonMode >= kCommonModes) return -1;
    return kEffects[static_cast<int>(list)][commonMode];
}

int SyncLighting::StepTicks(int speed) {
    // A speed past the table's columns steps on every pass, as its empty columns do.
    return speed >= 0 && speed < 5 ? kStepTicks[speed] : 0;
}
