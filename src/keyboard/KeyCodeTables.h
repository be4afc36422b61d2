#pragma once
// The fixed tables that name key codes: the master key table, each UI key's default code and
// the rows of the key-set panel's choice lists. The rows live in their own data files
// (MasterKeyTable.cpp, UiKeyDefaults.cpp, KeyChoiceTables.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "keyboard/KeyCode.h"

struct MasterKeyRow {
    uint16_t virtualKey;  // the key's virtual-key code in the original platform's numbering
    KeyCode code;
    const char* name;  // text key of the key's name
    // Rows 0-112: the PC set-1 scan code and extended flag a key press is captured by.
    uint8_t scanCode;
    bool extended;
};

namespace keytables {

constexpr size_t kMasterRowCount = 142;
// Rows 0-7 are the eight modifiers, in the order of their bits.
constexpr size_t kModifierRowCount = 8;
// Rows below this one carry a scan code for key capture.
constexpr size_t kCapturableRowCount = 113;
constexpr size_t kUiKeyCount = 170;
// UI keys from this index on are never uploaded to the keyboard.
constexpr size_t kUploadedUiKeyCount = 126;

std::span<const MasterKeyRow> MasterKeyTable();
// The first row with this exact code, or -1.
int FindMasterRow(const KeyCode& code);
// The first row of type 0x20 whose p1 and p2 equal the code's, or -1.
int FindKeyboardRow(uint8_t p1, uint8_t p2);

// UI key index -> default key code; 20 00 00 (no key) outside 0-169.
KeyCode UiKeyDefault(size_t uiKey);
const std::array<KeyCode, kUiKeyCount>& UiKeyDefaults();

// The choice lists of the key-set panel, in item order.
std::span<const KeyCode> MouseButtonChoices();  // 5 rows
std::span<const KeyCode> DpiActionChoices();    // 3 rows
std::span<const KeyCode> MediaKeyChoices();     // 18 rows
std::span<const KeyCode> SystemKeyChoices();    // 3 rows
std::span<const KeyCode> CombinationChoices();  // 11 rows
// The first row whose p1 and p2 equal the code's (the type is not compared), or -1.
int FindChoiceRow(std::span<const KeyCode> rows, const KeyCode& code);

}  // namespace keytables
