// The master key table: every key code the program can name, with the key's virtual-key code,
// its name's text key and, for the keys a press can be captured from, the PC set-1 scan code
// and extended flag the input capture layer reports. Num Lock comes as 0x45 extended and Pause
// as 0x45 plain, the way the capture layer tells the two apart.
#include "keyboard/KeyCodeTables.h"

namespace keytables {
namespace {

// K is the type byte of rows 0 through 113, the last of which is the "keyboard_key_K42" row. Later
// rows carry other type bytes, so the type byte alone does not say whether a row names an ordinary
// key. The eight modifier rows put one bit in p1 and leave p2 zero, while every other K row has p1
// zero and its usage in p2. MacroKeyOfScanCode tells modifiers from other keys by that layout.
constexpr uint8_t K = 0x20;
// E and N fill only the last column. Pairs that share a scan code, such as LCtrl and RCtrl (0x1D),
// Enter and Num Enter (0x1C) or Home and Num 7 (0x47), differ only in this flag.
constexpr bool E = true;   // extended scan code
constexpr bool N = false;  // plain scan code

// Row indices are used as values elsewhere, so reordering rows changes behaviour.
// ModifierOptionForRow expects the modifiers at rows 0-7, the key-set panel stores a row index for
// the keyboard text field, and MacroKeyOfScanCode scans only the first kCapturableRowCount rows,
// so capturable rows must stay ahead of the rest. The virtual-key column is not unique: several
// rows hold 0xFF, two hold 0xDC, and the last seven hold 0x00. The shown lookups therefore go by
// code or by scan code, never by virtual key.
constexpr MasterKeyRow kRows[kMasterRowCount] = {
    // 0-7: modifiers, one bit each
    {0xA2, {K, 0x01, 0x00}, "keyboard_key_LCtrl", 0x1D, N},
    {0xA0, {K, 0x02, 0x00}, "keyboard_key_LShift", 0x2A, N},
    {0xA4, {K, 0x04, 0x00}, "keyboard_key_LAlt", 0x38, N},
    {0x5B, {K, 0x08, 0x00}, "keyboard_key_LWin", 0x5B, E},
    {0xA3, {K, 0x10, 0x00}, "keyboard_key_RCtrl", 0x1D, E},
    {0xA1, {K, 0x20, 0x00}, "keyboard_key_RShift", 0x36, N},
    {0xA5, {K, 0x40, 0x00}, "keyboard_key_RAlt", 0x38, E},
    {0x5C, {K, 0x80, 0x00}, "keyboard_key_RWin", 0x5C, E},
    // 8-33: A-Z
    {0x41, {K, 0, 0x04}, "keyboard_key_A", 0x1E, N},
    {0x42, {K, 0, 0x05}, "keyboard_key_B", 0x30, N},
    {0x43, {K, 0, 0x06}, "keyboard_key_C", 0x2E, N},
    {0x44, {K, 0, 0x07}, "keyboard_key_D", 0x20, N},
    {0x45, {K, 0, 0x08}, "keyboard_key_E", 0x12, N},
    {0x46, {K, 0, 0x09}, "keyboard_key_F", 0x21, N},
    {0x47, {K, 0, 0x0A}, "keyboard_key_G", 0x22, N},
    {0x48, {K, 0, 0x0B}, "keyboard_key_H", 0x23, N},
    {0x49, {K, 0, 0x0C}, "keyboard_key_I", 0x17, N},
    {0x4A, {K, 0, 0x0D}, "keyboard_key_J", 0x24, N},
    {0x4B, {K, 0, 0x0E}, "keyboard_key_K", 0x25, N},
    {0x4C, {K, 0, 0x0F}, "keyboard_key_L", 0x26, N},
    {0x4D, {K, 0, 0x10}, "keyboard_key_M", 0x32, N},
    {0x4E, {K, 0, 0x11}, "keyboard_key_N", 0x31, N},
    {0x4F, {K, 0, 0x12}, "keyboard_key_O", 0x18, N},
    {0x50, {K, 0, 0x13}, "keyboard_key_P", 0x19, N},
    {0x51, {K, 0, 0x14}, "keyboard_key_Q", 0x10, N},
    {0x52, {K, 0, 0x15}, "keyboard_key_R", 0x13, N},
    {0x53, {K, 0, 0x16}, "keyboard_key_S", 0x1F, N},
    {0x54, {K, 0, 0x17}, "keyboard_key_T", 0x14, N},
    {0x55, {K, 0, 0x18}, "keyboard_key_U", 0x16, N},
    {0x56, {K, 0, 0x19}, "keyboard_key_V", 0x2F, N},
    {0x57, {K, 0, 0x1A}, "keyboard_key_W", 0x11, N},
    {0x58, {K, 0, 0x1B}, "keyboard_key_X", 0x2D, N},
    {0x59, {K, 0, 0x1C}, "keyboard_key_Y", 0x15, N},
    {0x5A, {K, 0, 0x1D}, "keyboard_key_Z", 0x2C, N},
    // 34-43: 1-9, 0
    {0x31, {K, 0, 0x1E}, "keyboard_key_1", 0x02, N},
    {0x32, {K, 0, 0x1F}, "keyboard_key_2", 0x03, N},
    {0x33, {K, 0, 0x20}, "keyboard_key_3", 0x04, N},
    {0x34, {K, 0, 0x21}, "keyboard_key_4", 0x05, N},
    {0x35, {K, 0, 0x22}, "keyboard_key_5", 0x06, N},
    {0x36, {K, 0, 0x23}, "keyboard_key_6", 0x07, N},
    {0x37, {K, 0, 0x24}, "keyboard_key_7", 0x08, N},
    {0x38, {K, 0, 0x25}, "keyboard_key_8", 0x09, N},
    {0x39, {K, 0, 0x26}, "keyboard_key_9", 0x0A, N},
    {0x30, {K, 0, 0x27}, "keyboard_key_0", 0x0B, N},
    // 44-60
    {0x0D, {K, 0, 0x28}, "keyboard_key_Enter", 0x1C, N},
    {0x1B, {K, 0, 0x29}, "keyboard_key_Esc", 0x01, N},
    {0x08, {K, 0, 0x2A}, "keyboard_key_BackSpace", 0x0E, N},
    {0x09, {K, 0, 0x2B}, "keyboard_key_Tab", 0x0F, N},
    {0x20, {K, 0, 0x2C}, "keyboard_key_Space", 0x39, N},
    {0xBD, {K, 0, 0x2D}, "keyboard_key_-", 0x0C, N},
    {0xBB, {K, 0, 0x2E}, "keyboard_key_=", 0x0D, N},
    {0xDB, {K, 0, 0x2F}, "keyboard_key_[", 0x1A, N},
    {0xDD, {K, 0, 0x30}, "keyboard_key_]", 0x1B, N},
    {0xDC, {K, 0, 0x31}, "keyboard_key_xiegang", 0x2B, N},
    {0xBA, {K, 0, 0x33}, "keyboard_key_;", 0x27, N},
    {0xDE, {K, 0, 0x34}, "keyboard_key_'", 0x28, N},
    {0xC0, {K, 0, 0x35}, "keyboard_key_`", 0x29, N},
    {0xBC, {K, 0, 0x36}, "keyboard_key_<", 0x33, N},
    {0xBE, {K, 0, 0x37}, "keyboard_key_.", 0x34, N},
    {0xBF, {K, 0, 0x38}, "keyboard_key_/", 0x35, N},
    {0x14, {K, 0, 0x39}, "keyboard_key_Caplk", 0x3A, N},
    // 61-72: F1-F12
    {0x70, {K, 0, 0x3A}, "keyboard_key_F1", 0x3B, N},
    {0x71, {K, 0, 0x3B}, "keyboard_key_F2", 0x3C, N},
    {0x72, {K, 0, 0x3C}, "keyboard_key_F3", 0x3D, N},
    {0x73, {K, 0, 0x3D}, "keyboard_key_F4", 0x3E, N},
    {0x74, {K, 0, 0x3E}, "keyboard_key_F5", 0x3F, N},
    {0x75, {K, 0, 0x3F}, "keyboard_key_F6", 0x40, N},
    {0x76, {K, 0, 0x40}, "keyboard_key_F7", 0x41, N},
    {0x77, {K, 0, 0x41}, "keyboard_key_F8", 0x42, N},
    {0x78, {K, 0, 0x42}, "keyboard_key_F9", 0x43, N},
    {0x79, {K, 0, 0x43}, "keyboard_key_F10", 0x44, N},
    {0x7A, {K, 0, 0x44}, "keyboard_key_F11", 0x57, N},
    {0x7B, {K, 0, 0x45}, "keyboard_key_F12", 0x58, N},
    // 73-85: system and navigation block
    {0x2C, {K, 0, 0x46}, "keyboard_key_Print Scr", 0x37, E},
    {0x91, {K, 0, 0x47}, "keyboard_key_Scroll Lock", 0x46, N},
    {0x13, {K, 0, 0x48}, "keyboard_key_Pause", 0x45, N},
    {0x2D, {K, 0, 0x49}, "keyboard_key_Insert", 0x52, E},
    {0x24, {K, 0, 0x4A}, "keyboard_key_Home", 0x47, E},
    {0x21, {K, 0, 0x4B}, "keyboard_key_Page Up", 0x49, E},
    {0x2E, {K, 0, 0x4C}, "keyboard_key_Delete", 0x53, E},
    {0x23, {K, 0, 0x4D}, "keyboard_key_End", 0x4F, E},
    {0x22, {K, 0, 0x4E}, "keyboard_key_Page Down", 0x51, E},
    {0x27, {K, 0, 0x4F}, "keyboard_key_Right", 0x4D, E},
    {0x25, {K, 0, 0x50}, "keyboard_key_Left", 0x4B, E},
    {0x28, {K, 0, 0x51}, "keyboard_key_Down", 0x50, E},
    {0x26, {K, 0, 0x52}, "keyboard_key_Up", 0x48, E},
    // 86-102: number pad
    {0x90, {K, 0, 0x53}, "keyboard_key_Num Lock", 0x45, E},
    {0x6F, {K, 0, 0x54}, "keyboard_key_Num /", 0x35, E},
    {0x6A, {K, 0, 0x55}, "keyboard_key_Num *", 0x37, N},
    {0x6D, {K, 0, 0x56}, "keyboard_key_Num -", 0x4A, N},
    {0x6B, {K, 0, 0x57}, "keyboard_key_Num +", 0x4E, N},
    {0x0101, {K, 0, 0x58}, "keyboard_key_Num Enter", 0x1C, E},
    {0x61, {K, 0, 0x59}, "keyboard_key_Num 1", 0x4F, N},
    {0x62, {K, 0, 0x5A}, "keyboard_key_Num 2", 0x50, N},
    {0x63, {K, 0, 0x5B}, "keyboard_key_Num 3", 0x51, N},
    {0x64, {K, 0, 0x5C}, "keyboard_key_Num 4", 0x4B, N},
    {0x65, {K, 0, 0x5D}, "keyboard_key_Num 5", 0x4C, N},
    {0x66, {K, 0, 0x5E}, "keyboard_key_Num 6", 0x4D, N},
    {0x67, {K, 0, 0x5F}, "keyboard_key_Num 7", 0x47, N},
    {0x68, {K, 0, 0x60}, "keyboard_key_Num 8", 0x48, N},
    {0x69, {K, 0, 0x61}, "keyboard_key_Num 9", 0x49, N},
    {0x60, {K, 0, 0x62}, "keyboard_key_Num 0", 0x52, N},
    {0x6E, {K, 0, 0x63}, "keyboard_key_Decimal", 0x53, N},
    // 103-112: application key and the international keys
    {0x5D, {K, 0, 0x65}, "keyboard_key_App", 0x5D, E},
    {0xE2, {K, 0, 0x64}, "keyboard_key_K45", 0x56, N},
    {0xC1, {K, 0, 0x87}, "keyboard_key_K56", 0x73, N},
    {0xFF, {K, 0, 0x89}, "keyboard_key_K14", 0x7D, N},
    {0xC2, {K, 0, 0x85}, "keyboard_key_K107", 0x7E, N},
    {0x1D, {K, 0, 0x8B}, "keyboard_key_K131", 0x7B, N},
    {0xFF, {K, 0, 0x8A}, "keyboard_key_K132", 0x79, N},
    {0xFF, {K, 0, 0x88}, "keyboard_key_K133", 0x70, N},
    {0x19, {K, 0, 0x91}, "keyboard_key_K150", 0x71, N},
    {0xFF, {K, 0, 0x90}, "keyboard_key_K151", 0x72, N},
    // 113 onward: no capture
    {0xDC, {K, 0, 0x32}, "keyboard_key_K42", 0, N},
    {0xB7, {0x30, 0x92, 0x01}, "keyboard_key_Launch App2", 0, N},
    {0xAC, {0x30, 0x23, 0x02}, "keyboard_key_Browaer Home", 0, N},
    {0xB3, {0x30, 0xCD, 0x00}, "keyboard_key_Media Play Pause", 0, N},
    {0xAA, {0x30, 0x21, 0x02}, "keyboard_key_Browser Search", 0, N},
    {0xB4, {0x30, 0x8A, 0x01}, "keyboard_key_Launch Mail", 0, N},
    {0xAF, {0x30, 0xE9, 0x00}, "keyboard_key_Volume Up", 0, N},
    {0xAD, {0x30, 0xE2, 0x00}, "keyboard_key_Volume Mute", 0, N},
    {0xB2, {0x30, 0xB7, 0x00}, "keyboard_key_Media Stop", 0, N},
    {0xAE, {0x30, 0xEA, 0x00}, "keyboard_key_Volume Down", 0, N},
    {0xAB, {0x30, 0x2A, 0x02}, "keyboard_key_Browser Favorites", 0, N},
    {0xA7, {0x30, 0x25, 0x02}, "keyboard_key_Browser ForWard", 0, N},
    {0xA6, {0x30, 0x24, 0x02}, "keyboard_key_Browser Back", 0, N},
    {0xB1, {0x30, 0xB6, 0x00}, "keyboard_key_Media Prev Track", 0, N},
    {0xB0, {0x30, 0xB5, 0x00}, "keyboard_key_Media Next Track", 0, N},
    {0xB6, {0x30, 0x94, 0x01}, "keyboard_key_Computer", 0, N},
    {0xA8, {0x30, 0x27, 0x02}, "keyboard_key_Browser Refresh", 0, N},
    {0xA9, {0x30, 0x26, 0x02}, "wed_stop", 0, N},
    {0xB5, {0x30, 0x83, 0x01}, "keyboard_key_Launch Media Select", 0, N},
    {0x0103, {0x40, 0x01, 0x00}, "keyboard_key_Power", 0, N},
    {0x0104, {0x40, 0x02, 0x00}, "keyboard_key_Sleep", 0, N},
    {0x0105, {0x40, 0x04, 0x00}, "keyboard_key_Wakeup", 0, N},
    {0x00, {0xD0, 0xA2, 0x01}, "keyboard_key_M1", 0, N},
    {0x00, {0xD0, 0xA2, 0x02}, "keyboard_key_M2", 0, N},
    {0x00, {0xD0, 0xA2, 0x03}, "keyboard_key_M3", 0, N},
    {0x00, {0xD0, 0xA2, 0x04}, "keyboard_key_M4", 0, N},
    {0x00, {0xD0, 0xA2, 0x05}, "keyboard_key_M5", 0, N},
    {0x00, {0xA0, 0x01, 0x00}, "keyboard_key_FN", 0, N},
    {0x00, {0xA0, 0x1B, 0x00}, "keyboard_key_GM", 0, N},
};

}  // namespace

// Returns a view of the whole constant array, so callers can index it by the row numbers that
// FindMasterRow returns. Rows past the capturable block have scan code 0, but MacroKeyOfScanCode
// never reaches them, so a reported scan code of 0 cannot match those rows.
std::span<const MasterKeyRow> MasterKeyTable() {
    return kRows;
}

// A linear search that returns the first row whose code compares equal to `code`, or -1 when none
// does. For example, {K, 0, 0x04} gives row 8, the A key, and {K, 0x01, 0x00} gives row 0, left
// Ctrl. Callers must check for -1 before indexing MasterKeyTable, as MacroEventNameKey does.
int FindMasterRow(const KeyCode& code) {
    for (size_t i = 0; i < kMasterRowCount; ++i) {
        if (kRows[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

// Builds the code with the type byte keytype::kKeyboardKey, so only rows whose type byte equals
// that value can match. Rows with the other type bytes in the table, such as the media, power or
// M-key rows, are reached only through FindMasterRow with their own type byte.
int FindKeyboardRow(uint8_t p1, uint8_t p2) {
    return FindMasterRow(KeyCode{keytype::kKeyboardKey, p1, p2});
}

}  // namespace keytables
