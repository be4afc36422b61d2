#pragma once
// Where each of the page's UI keys sits on the keyboard: its key position (the keyboard's own
// numbering) and its LED position in the LED stream, found from the tables the keyboard sends.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "keyboard/KeyCodeTables.h"

constexpr uint8_t kNoPosition = 255;

struct KeyMaps {
    std::array<uint8_t, keytables::kUiKeyCount> keyPosition;
    std::array<uint8_t, keytables::kUiKeyCount> ledPosition;

    KeyMaps() {
        keyPosition.fill(kNoPosition);
        ledPosition.fill(kNoPosition);
    }
};

// `keyTable`: 3 bytes per key position, `positions` of them; `ledTable`: 1 byte per position.
// A UI key maps to the first position whose code equals its default code. UI keys whose
// default is "no key" (20 00 00) map to nothing: an unassigned position of the keyboard is
// not one of them. LED positions at or past `positions` are not trusted and map to nothing.
KeyMaps BuildKeyMaps(std::span<const uint8_t> keyTable, std::span<const uint8_t> ledTable,
                     size_t positions);
