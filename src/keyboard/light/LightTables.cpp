/*
 * Lookup tables and small accessors that the light previews and the synchronised lighting read
 * from. Every speed or brightness index is clamped to 0-4 before it indexes a table, so
 * out-of-range settings land on the nearest end instead of reading outside it. The breath curve
 * and the colour wheel are built once, on first call, into function-local statics, and each call
 * returns a reference to that same array. The key matrix is stored column by column, and MatrixKey
 * and KeyPosition are inverse lookups over it.
 */
#include "keyboard/light/LightTables.h"

#include <algorithm>

namespace LightTables {
namespace {

// Indexed by brightness after clamping: brightness 7 reads index 4 (255), and -1 reads index 0
// (0).
constexpr uint8_t kLevels[kLevelCount] = {0, 80, 135, 195, 255};
constexpr int kSpeedTicks[kLevelCount] = {10, 8, 5, 3, 1};
constexpr int kFlashPeriods[kLevelCount] = {8, 6, 4, 2, 1};  // x 200 ms
// The row is chosen by step mode (0, 1, anything else) and the column by speed.
constexpr int kStepPeriods[3][kLevelCount] = {{8, 6, 4, 2, 1}, {8, 6, 4, 2, 1}, {8, 6, 4, 2, 1}};

// kRising and kFalling are the 32-step ramps that ColourWheel combines into its six segments.
constexpr uint8_t kRising[32] = {1,   3,   5,   7,   10,  14,  18,  22,  26,  32,  38,
                                 44,  50,  57,  65,  73,  81,  89,  99,  109, 119, 129,
                                 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr uint8_t kFalling[32] = {248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124,
                                  114, 104, 94,  85,  77,  69,  61,  53,  47,  41,  35,
                                  29,  24,  20,  16,  12,  8,   6,   4,   2,   0};

// Indexed [column][row]; the entry kNoKey marks a matrix cell with no key.
constexpr uint8_t kMatrix[kMatrixColumns][kMatrixRows] = {
    {170, 120, 121, 122, 123, 124}, {170, 0, 42, 63, 84, 105},    {21, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},        {2, 24, 45, 66, 86, 107},     {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},       {18, 27, 48, 69, 89, 108},    {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},       {7, 30, 51, 72, 92, 109},     {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 110},       {10, 33, 54, 62, 100, 111},   {11, 34, 55, 75, 19, 112},
    {12, 101, 103, 79, 95, 113},    {13, 35, 57, 83, 96, 114},    {14, 36, 56, 37, 58, 115},
    {15, 82, 80, 17, 81, 130},      {170, 38, 59, 76, 97, 116},   {170, 39, 60, 77, 98, 104},
    {170, 40, 61, 78, 99, 117},     {170, 41, 16, 119, 118, 131},
};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

uint8_t BrightnessLevel(int brightness) { return kLevels[Clamp(brightness, 0, kLevelCount - 1)]; }

// Speeds past 4 act as 4 (1 tick) and negative speeds act as 0 (10 ticks).
int SpeedTicks(int effect, int speed) {
    // The stack and the key colours (17, 19) step at a fixed pace: their speed means nothing.
    if (effect == 17 || effect == 19) return 3;
    return kSpeedTicks[Clamp(speed, 0, kLevelCount - 1)];
}

// Speed 0 gives 8 * 200 = 1600 ms, and speed 4 gives 200 ms.
int FlashPeriodMs(int speed) { return kFlashPeriods[Clamp(speed, 0, kLevelCount - 1)] * 200; }

int StepPeriodTicks(int stepMode, int speed) {
    // Every mode other than 0 and 1, negative ones included, shares row 2.
    int row = stepMode == 0 ? 0 : stepMode == 1 ? 1 : 2;
    return kStepPeriods[row][Clamp(speed, 0, kLevelCount - 1)];
}

const std::array<uint8_t, kBreathLength>& BreathCurve() {
    static const std::array<uint8_t, kBreathLength> curve = [] {
        constexpr uint8_t rising[64] = {
            0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
            22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
            77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
            158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};
        std::array<uint8_t, kBreathLength> c{};
        // Entries 0-63 rise and 127 down to 64 mirror them, so c[63] and c[64] are both 255 and
        // c[0] and c[127] are both 0.
        for (int i = 0; i < 64; ++i) {
            c[i] = rising[i];
            c[127 - i] = rising[i];
        }
        return c;
    }();
    return curve;
}

const std::array<Rgb, 4>& FourColours() {
    static const std::array<Rgb, 4> colours = {
        Rgb{0, 255, 180}, Rgb{0, 255, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}};
    return colours;
}

const std::array<Rgb, kWheelLength>& ColourWheel() {
    static const std::array<Rgb, kWheelLength> wheel = [] {
        std::array<Rgb, kWheelLength> w{};
        // Six segments of 32 entries: each holds one component at 255 and one at 0 and moves the
        // third along a ramp, so w[31] is {255, 255, 0} and w[32] is {248, 255, 0}.
        for (int i = 0; i < 32; ++i) {
            w[0 * 32 + i] = {255, kRising[i], 0};
            w[1 * 32 + i] = {kFalling[i], 255, 0};
            w[2 * 32 + i] = {0, 255, kRising[i]};
            w[3 * 32 + i] = {0, kFalling[i], 255};
            w[4 * 32 + i] = {kRising[i], 0, 255};
            w[5 * 32 + i] = {255, 0, kFalling[i]};
        }
        return w;
    }();
    return wheel;
}

uint8_t MatrixKey(int column, int row) {
    // Out-of-range coordinates answer kNoKey, the same value as a cell with no key.
    if (column < 0 || column >= kMatrixColumns || row < 0 || row >= kMatrixRows) return kNoKey;
    return kMatrix[column][row];
}

// Scans column by column and reports the first match, so a key stored twice reports its lowest
// column. Asking for kNoKey always fails, and on false *column and *row are left untouched.
bool KeyPosition(int uiKey, int* column, int* row) {
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r)
            if (kMatrix[c][r] == uiKey && uiKey != kNoKey) {
                *column = c;
                *row = r;
                return true;
            }
    return false;
}

}  // namespace LightTables
