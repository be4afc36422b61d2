#pragma once
// One key of the key list: its current and its factory assignment, each a 3-byte key code
// (type, p1, p2) stored in profiles as one integer type * 65536 + p1 * 256 + p2.
#include <cstdint>

struct KeyAssignment {
    uint16_t keyIndex = 0;
    uint8_t code[3] = {0, 0, 0};  // most significant first

    uint32_t Code() const { return (uint32_t{code[0]} << 16) | (uint32_t{code[1]} << 8) | code[2]; }
    void SetCode(uint32_t value) {
        code[0] = static_cast<uint8_t>(value >> 16);
        code[1] = static_cast<uint8_t>(value >> 8);
        code[2] = static_cast<uint8_t>(value);
    }
    bool operator==(const KeyAssignment&) const = default;
};

struct KeyListEntry {
    KeyAssignment current;
    KeyAssignment factory;

    bool operator==(const KeyListEntry&) const = default;
};
