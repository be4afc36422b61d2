// The key code tables against each other and against the emulated keyboard's own key codes,
// which were written down independently from the keys' names.
#include <gtest/gtest.h>

#include <set>

#include "keyboard/KeyCodeTables.h"
#include "vdev/firmware/KeyboardKeyCodes.h"

namespace {

TEST(KeyTables, UiDefaultsAgreeWithTheEmulatedKeyboard) {
    for (const KeyboardKey& key : EmulatedKeyboardKeys()) {
        const KeyCode code = keytables::UiKeyDefault(key.uiIndex);
        EXPECT_EQ(code, (KeyCode{key.code[0], key.code[1], key.code[2]})) << int(key.uiIndex);
    }
    EXPECT_EQ(keytables::UiKeyDefault(104), kNoKeyCode);
    EXPECT_EQ(keytables::UiKeyDefault(169), kNoKeyCode);
    EXPECT_EQ(keytables::UiKeyDefault(170), kNoKeyCode);
}

TEST(KeyTables, MasterTableShape) {
    const auto rows = keytables::MasterKeyTable();
    ASSERT_EQ(rows.size(), 142u);
    std::set<uint32_t> codes;
    std::set<std::pair<uint8_t, bool>> scans;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(codes.insert(rows[i].code.Value()).second) << "duplicate code in row " << i;
        if (i < keytables::kCapturableRowCount) {
            EXPECT_EQ(rows[i].code.type, 0x20) << i;
            EXPECT_TRUE(scans.insert({rows[i].scanCode, rows[i].extended}).second)
                << "two rows capture the same key: " << i;
        }
    }
    EXPECT_STREQ(rows[130].name, "wed_stop");
    EXPECT_EQ(rows[91].virtualKey, 0x0101);
    // Every non-empty default and every choice row names a row of the master table, except
    // those the tables say have no row.
    for (size_t i = 0; i < keytables::kUiKeyCount; ++i) {
        const KeyCode c = keytables::UiKeyDefault(i);
        if (c == kNoKeyCode || c == KeyCode{0xA0, 0x24, 0}) continue;
        EXPECT_GE(keytables::FindMasterRow(c), 0) << i;
    }
    for (const KeyCode& c : keytables::MediaKeyChoices()) EXPECT_GE(keytables::FindMasterRow(c), 0);
    EXPECT_EQ(keytables::CombinationChoices().size(), 11u);
}

}  // namespace
