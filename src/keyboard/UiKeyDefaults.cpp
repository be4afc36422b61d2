// Each UI key's default key code, given as the master-table row that names it. The keyboard
// page's 170 key buttons are laid out by these indices; the keyboard's own positions are found
// by looking these codes up in its key table.
#include "keyboard/KeyCodeTables.h"

namespace keytables {
namespace {

constexpr int kNone = -1;     // 20 00 00: no key
constexpr int kUnnamed = -2;  // A0 24 00: a keyboard function without a name

// clang-format off
constexpr int kDefaultRows[kUiKeyCount] = {
    /*   0 */ 45, 61, 62, 63, 64, 65, 66, 67, 68, 69,       // Esc, F1-F9
    /*  10 */ 70, 71, 72, 73, 74, 75, 141, kUnnamed, kNone, kNone,  // F10-F12, PrtSc, ScrLk, Pause, GM
    /*  20 */ kNone, 56, 34, 35, 36, 37, 38, 39, 40, 41,   // `, 1-8
    /*  30 */ 42, 43, 49, 50, 46, 76, 77, 78, 86, 87,      // 9 0 - = BackSpace Ins Home PgUp NumLk Num/
    /*  40 */ 88, 89, 47, 24, 30, 12, 25, 27, 32, 28,      // Num* Num- Tab Q W E R T Y U
    /*  50 */ 16, 22, 23, 51, 52, 53, 79, 80, 81, 98,      // I O P [ ] \ Del End PgDn Num7
    /*  60 */ 99, 100, 113, 60, 8, 26, 11, 13, 14, 15,     // Num8 Num9 K42 Caps A S D F G H
    /*  70 */ 17, 18, 19, 54, 55, 44, 95, 96, 97, 109,     // J K L ; ' Enter Num4 Num5 Num6 K132
    /*  80 */ 108, 112, 111, 110, 1, 33, 31, 10, 29, 9,    // K131 K151 K150 K133 LShift Z X C V B
    /*  90 */ 21, 20, 57, 58, 59, 5, 85, 92, 93, 94,       // N M < . / RShift Up Num1 Num2 Num3
    /* 100 */ 105, 106, 104, 107, kNone, 0, 3, 2, 48, 6,   // K56 K14 K45 K107 - LCtrl LWin LAlt Space RAlt
    /* 110 */ 140, 103, 4, 83, 84, 82, 101, 102, 91, 90,   // FN App RCtrl Left Down Right Num0 Dec NumEnter Num+
    /* 120 */ 135, 136, 137, 138, 139, 7, kNone, kNone, kNone, kNone,  // M1-M5 RWin
    /* 130 */ kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    /* 140 */ kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    /* 150 */ kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    /* 160 */ kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
};
// clang-format on

std::array<KeyCode, kUiKeyCount> BuildDefaults() {
    std::array<KeyCode, kUiKeyCount> codes{};
    const auto rows = MasterKeyTable();
    for (size_t i = 0; i < kUiKeyCount; ++i) {
        const int row = kDefaultRows[i];
        if (row >= 0) {
            codes[i] = rows[static_cast<size_t>(row)].code;
        } else if (row == kUnnamed) {
            codes[i] = KeyCode{keytype::kKeyboardFunction, 0x24, 0x00};
        } else {
            codes[i] = kNoKeyCode;
        }
    }
    return codes;
}

}  // namespace

const std::array<KeyCode, kUiKeyCount>& UiKeyDefaults() {
    static const std::array<KeyCode, kUiKeyCount> codes = BuildDefaults();
    return codes;
}

KeyCode UiKeyDefault(size_t uiKey) {
    return uiKey < kUiKeyCount ? UiKeyDefaults()[uiKey] : kNoKeyCode;
}

}  // namespace keytables
