// Key presses become the scan codes the master key table captures keys by.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "keyboard/KeyCodeTables.h"
#include "platform/input/EvdevScanCodes.h"

namespace {

// Each pair that shares a set-1 code (0x1D for both Ctrls, 0x1C for both Enters, 0x45 for Num Lock
// and Pause) must differ only in the extended flag, while 0, 200 and the largest 32-bit value map
// to no key.
TEST(EvdevScanCodes, KeysThatShareACodeAreToldApartByTheExtendedFlag) {
    struct Case {
        uint32_t evdev;
        std::optional<ScanCode> scan;
    } cases[] = {
        {30, ScanCode{0x1E, false}},   // A
        {29, ScanCode{0x1D, false}},   // left Ctrl
        {97, ScanCode{0x1D, true}},    // right Ctrl
        {28, ScanCode{0x1C, false}},   // Enter
        {96, ScanCode{0x1C, true}},    // keypad Enter
        {69, ScanCode{0x45, true}},    // Num Lock
        {119, ScanCode{0x45, false}},  // Pause
        {125, ScanCode{0x5B, true}},   // left Win
        {0, std::nullopt},
        {200, std::nullopt},
        {0xFFFFFFFF, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ScanCodeOfEvdevKey(c.evdev), c.scan) << c.evdev;
    // 38 − 8 = 30 is the evdev code of A, so the result is 0x1E, and 7 lies below the offset and
    // has no key.
    EXPECT_EQ(ScanCodeOfXKey(38), (ScanCode{0x1E, false})) << "X key codes are evdev + 8";
    EXPECT_EQ(ScanCodeOfXKey(7), std::nullopt);
}

TEST(EvdevScanCodes, EveryCapturableKeyCanBePressed) {
    // Gathers every (code, extended) pair that some evdev code below 256 yields; only the first
    // kCapturableRowCount rows of the table must appear in it.
    std::set<std::pair<uint8_t, bool>> reachable;
    for (uint32_t evdev = 0; evdev < 256; ++evdev)
        if (const auto scan = ScanCodeOfEvdevKey(evdev))
            reachable.insert({scan->code, scan->extended});
    const auto table = keytables::MasterKeyTable();
    for (size_t row = 0; row < keytables::kCapturableRowCount; ++row)
        EXPECT_TRUE(reachable.count({table[row].scanCode, table[row].extended})) << table[row].name;
}

}  // namespace
