// Which text keys name an assignment (tooltips and the mouse page's list) and the key labels.
#include <gtest/gtest.h>

#include "keyboard/AssignmentName.h"
#include "keyboard/KeyCodeTables.h"

namespace {

using Kind = AssignmentName::Kind;

// Each case gives a three-byte code, the keyboard flag passed as NameAssignment's second argument,
// and the text keys expected in order. A modifier comes before its key, and the p1 bits 0x01 and
// 0x02 together give both LCtrl and LShift.
TEST(AssignmentName, TextKeysByType) {
    struct Case {
        KeyCode code;
        // The flag decides whether type 0x00 names a key: {0x00, 0x00, 0x04} gives
        // "keyboard_key_A" here but the unknown text when the flag is false.
        bool keyboard;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {{0x20, 0x00, 0x04}, true, {"keyboard_key_A"}},
        {{0x00, 0x00, 0x04}, true, {"keyboard_key_A"}},
        {{0x20, 0x10, 0x00}, true, {"keyboard_key_RCtrl"}},
        {{0x20, 0x00, 0x00}, true, {"close_text"}},
        {{0x20, 0x01, 0x04}, true, {"keyboard_key_LCtrl", "keyboard_key_A"}},
        // Two modifiers: exactly those two, not every modifier row.
        {{0x20, 0x03, 0x00}, true, {"keyboard_key_LCtrl", "keyboard_key_LShift"}},
        {{0x10, 0x10, 0x00}, false, {"mouse_key_forward"}},
        {{0x11, 0x25, 0x8A}, false, {"mouse_key_right_Swing"}},
        {{0x12, 0x00, 0x05}, false, {"mouse_key_up_Swing"}},
        {{0x13, 0x03, 0x00}, false, {"mouse_key_DPI_loop"}},
        {{0x14, 0x01, 0x01}, false, {"mouse_key_fire_key"}},
        {{0x16, 0x00, 0x00}, false, {"mouse_key_DPI_shift"}},
        {{0x22, 0x00, 0x08}, false, {"custem_select_all"}},
        {{0x23, 0x00, 0x00}, false, {"show_window"}},
        {{0x30, 0x26, 0x02}, true, {"wed_stop"}},
        {{0x30, 0x8A, 0x01}, true, {"media_mail"}},
        {{0x40, 0x04, 0x00}, true, {"system_wake_up"}},
        {{0x72, 0x03, 0x00}, false, {"gun_4_txt"}},
        {{0xA0, 0x02, 0x00}, false, {"mouse_key_smart_key"}},
        {{0xA0, 0x1B, 0x00}, true, {"keyboard_key_GM"}},
        {{0xD0, 0xA2, 0x05}, true, {"keyboard_key_M5"}},
    };
    for (const Case& c : cases) {
        // The macro list is empty because none of these types names a macro.
        const AssignmentName n = NameAssignment(c.code, c.keyboard, {});
        // Value() is streamed so that a failure shows which code broke, since the loop has no case
        // index.
        EXPECT_EQ(n.kind, Kind::TextKeys) << c.code.Value();
        EXPECT_EQ(n.textKeys, c.keys) << c.code.Value();
    }
}

TEST(AssignmentName, MacrosUnknownAndUnnamedTypes) {
    const std::vector<std::string> macros = {"first", "second"};
    // Type 0x71 with p1 = 1 takes the macro at index 1, "second"; p2 (3) plays no part in the
    // name.
    EXPECT_EQ(NameAssignment({0x71, 1, 3}, true, macros).text, "second");
    // p1 = 2 is past the end of the two-entry list, so the name is the Text kind with an empty
    // string rather than the unknown text.
    const AssignmentName deleted = NameAssignment({0x70, 2, 0}, true, macros);
    EXPECT_EQ(deleted.kind, Kind::Text);
    EXPECT_EQ(deleted.text, "");
    // An unrecognised type falls back to kUnknownAssignmentText.
    EXPECT_EQ(NameAssignment({0x99, 0, 0}, true, macros).text, kUnknownAssignmentText);
    // Type 0x00 only names a key on the keyboard side, so with false it falls back to the unknown
    // text.
    EXPECT_EQ(NameAssignment({0x00, 0, 4}, false, macros).text, kUnknownAssignmentText);
    // These types give neither text keys nor text; int(type) makes a failure print the number
    // rather than a character.
    for (uint8_t type : {0x15, 0x21, 0x50, 0x60, 0xB0, 0xC0}) {
        EXPECT_EQ(NameAssignment({type, 0, 0}, true, macros).kind, Kind::Unchanged) << int(type);
    }
}

// KeyLabelTextKey maps a UI key index to its label's text key; an index without a named label
// gives an empty string.
TEST(AssignmentName, KeyLabels) {
    EXPECT_EQ(KeyLabelTextKey(0), "keyboard_key_Esc");
    EXPECT_EQ(KeyLabelTextKey(55), "keyboard_key_xiegang");
    EXPECT_EQ(KeyLabelTextKey(118), "keyboard_key_Num Enter");
    // Index 16 gets the same text key as code A0 1B 00 in the first test.
    EXPECT_EQ(KeyLabelTextKey(16), "keyboard_key_GM");
    EXPECT_EQ(KeyLabelTextKey(17), "");   // A0 24 00 has no name
    EXPECT_EQ(KeyLabelTextKey(150), "");  // no key
}

}  // namespace

namespace {

TEST(AssignmentName, DefaultStateMark) {
    auto entry = [](size_t key, KeyCode current) {
        KeyListEntry e;
        // Both halves get the same key index so that the entry stands for one key.
        e.current.keyIndex = e.factory.keyIndex = static_cast<uint16_t>(key);
        current.StoreIn(e.current);
        // The factory side is always the table default for that key, so each case varies only the
        // current code.
        keytables::UiKeyDefault(key).StoreIn(e.factory);
        return e;
    };
    EXPECT_TRUE(ShowsDefaultName(entry(64, {0x20, 0, 0x04}), {}));      // A on A
    EXPECT_TRUE(ShowsDefaultName(entry(64, {0x00, 0, 0x04}), {}));      // type 0 names it too
    EXPECT_FALSE(ShowsDefaultName(entry(64, {0x20, 0x01, 0x04}), {}));  // Ctrl+A
    // The macro's name matches the key's label, yet the mark is not shown, so the check compares
    // more than the shown text.
    EXPECT_FALSE(ShowsDefaultName(entry(64, {0x70, 0, 0}), {"A"}));     // a macro called "A"
    // Key 17's default is A0 24 00, which has no label, yet an unchanged code still counts as
    // showing the default.
    EXPECT_TRUE(ShowsDefaultName(entry(17, {0xA0, 0x24, 0}), {}));      // the unnamed function
    EXPECT_FALSE(ShowsDefaultName(entry(17, {0x20, 0, 0x04}), {}));
}

}  // namespace
