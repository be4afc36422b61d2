// A key press lights the button showing that key: keys sharing a scan code (main block and
// keypad, left and right modifiers) are told apart by the extended flag.
#include <gtest/gtest.h>

#include "keyboard/UiKeyOfScanCode.h"

namespace {

TEST(UiKeyOfScanCode, PressedKeysFindTheirButtons) {
    struct Case {
        uint8_t scan;
        bool extended;
        std::optional<int> uiKey;
        const char* key;
    } cases[] = {
        {0x01, false, 0, "Esc"},
        {0x1E, false, 64, "A"},
        {0x1D, false, 105, "left Ctrl"},
        {0x1D, true, 112, "right Ctrl"},
        {0x1C, false, 75, "Enter"},
        {0x1C, true, 118, "keypad Enter"},
        {0x4D, false, 78, "keypad 6"},
        {0x4D, true, 115, "Right"},
        {0x45, true, 38, "Num Lock"},
        {0x45, false, 15, "Pause"},
        {0x1E, true, std::nullopt, "no key is an extended A"},
        {0x00, false, std::nullopt, "no key has code 0"},
        {0xFF, true, std::nullopt, "nor 0xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(UiKeyOfScanCode(c.scan, c.extended), c.uiKey) << c.key;
}

}  // namespace
