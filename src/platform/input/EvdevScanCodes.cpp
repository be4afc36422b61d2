#include "platform/input/EvdevScanCodes.h"

#include <array>

namespace {

struct Row {
    uint16_t evdev;
    ScanCode scan;
};

// Evdev codes 1-88 are the set-1 codes themselves, except Num Lock, which keyboards report
// as 0x45 extended (Pause is the plain 0x45). The rest are listed one by one.
constexpr std::array<Row, 28> kOthers = {{
    {69, {0x45, true}},    // Num Lock
    {89, {0x73, false}},   // Ro
    {92, {0x79, false}},   // Henkan
    {93, {0x70, false}},   // Katakana/Hiragana
    {94, {0x7B, false}},   // Muhenkan
    {96, {0x1C, true}},    // keypad Enter
    {97, {0x1D, true}},    // right Ctrl
    {98, {0x35, true}},    // keypad /
    {99, {0x37, true}},    // Print Screen
    {100, {0x38, true}},   // right Alt
    {102, {0x47, true}},   // Home
    {103, {0x48, true}},   // Up
    {104, {0x49, true}},   // Page Up
    {105, {0x4B, true}},   // Left
    {106, {0x4D, true}},   // Right
    {107, {0x4F, true}},   // End
    {108, {0x50, true}},   // Down
    {109, {0x51, true}},   // Page Down
    {110, {0x52, true}},   // Insert
    {111, {0x53, true}},   // Delete
    {119, {0x45, false}},  // Pause
    {121, {0x7E, false}},  // keypad comma (Brazilian)
    {122, {0x72, false}},  // Hangeul / Lang 1
    {123, {0x71, false}},  // Hanja / Lang 2
    {124, {0x7D, false}},  // Yen
    {125, {0x5B, true}},   // left Win
    {126, {0x5C, true}},   // right Win
    {127, {0x5D, true}},   // Menu
}};

}  // namespace

std::optional<ScanCode> ScanCodeOfEvdevKey(uint32_t evdevKey) {
    for (const Row& row : kOthers)
        if (row.evdev == evdevKey) return row.scan;
    if (evdevKey >= 1 && evdevKey <= 88) return ScanCode{static_cast<uint8_t>(evdevKey), false};
    return std::nullopt;
}
