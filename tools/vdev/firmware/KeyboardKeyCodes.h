#pragma once
// The emulated keyboard's keys: for every key it has, the program's UI key index and the key
// code the keyboard reports for it in its key table.
#include <array>
#include <cstdint>
#include <vector>

struct KeyboardKey {
    uint8_t uiIndex;
    std::array<uint8_t, 3> code;
};

// In UI index order.
const std::vector<KeyboardKey>& EmulatedKeyboardKeys();
