#pragma once
// The mouse's logical buttons and where they sit in its key table. A mouse numbers its key
// positions its own way; a logical button is found by the function the key table holds for it
// when the mouse connects (the identity table). A button the mouse lacks maps to kNoButton and
// is never written.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keyboard/KeyCode.h"
#include "profile/KeyListEntry.h"

constexpr size_t kMouseButtonCount = 11;
constexpr uint8_t kNoButton = 0xAA;
// 3 bytes per key position and at most 512 bytes: positions 0-169, so kNoButton (170) is never
// a real position.
constexpr size_t kMouseKeyTableBytes = 512;
constexpr size_t kMaxKeyPositions = kMouseKeyTableBytes / 3;

using ButtonMap = std::array<uint8_t, kMouseButtonCount>;

// Logical button -> the function identifying it (and its default assignment).
const std::array<KeyCode, kMouseButtonCount>& ButtonIdentities();
// Text keys of the logical buttons' names, in order.
const std::array<const char*, kMouseButtonCount>& ButtonNameKeys();

// Each logical button at the first of the `positions` key positions holding its identity;
// kNoButton where none does. Positions past the table's bytes are not looked at.
ButtonMap BuildButtonMap(std::span<const uint8_t> keyTable, size_t positions);

// A button's default: the profile's default assignment, or its identity when the profile has
// none (00 00 00) or the button is past the table.
KeyCode ButtonDefault(const KeyListEntry& entry, size_t button);
bool IsMacroCode(const KeyCode& code);

// The macro numbers the mapped buttons use, each once, in the order of the first button using
// it; numbers at or past `macroCount` (deleted macros) are left out.
std::vector<int> ButtonMacroList(std::span<const KeyListEntry> keyList, const ButtonMap& map,
                                 size_t macroCount);

// The key table the mouse receives: the first 3 x `positions` bytes of `keyTable`, then each
// mapped button's function at its position, a macro as its index in ButtonMacroList and a
// deleted macro as the button's default. Exactly 3 x `positions` bytes.
std::vector<uint8_t> BuildButtonKeyTable(std::span<const uint8_t> keyTable, size_t positions,
                                         std::span<const KeyListEntry> keyList,
                                         const ButtonMap& map, size_t macroCount);

// Every button whose macro number is `macroCount` or more gets its default; the number of
// buttons changed.
size_t RevertMissingMacros(std::vector<KeyListEntry>& keyList, size_t macroCount);
