#pragma once
// One key of the key list: its current and its factory assignment, each a 3-byte key code
// (type, p1, p2) stored in profiles as one integer type * 65536 + p1 * 256 + p2.
#include <cstddef>
#include <cstdint>
#include <vector>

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

// Puts `entry` at `index` of a key list, numbered as its place; false (nothing changed) for an
// index past the list.
inline bool StoreKeyAssignment(std::vector<KeyListEntry>& list, size_t index,
                               const KeyListEntry& entry) {
    if (index >= list.size()) return false;
    list[index] = entry;
    list[index].current.keyIndex = list[index].factory.keyIndex = static_cast<uint16_t>(index);
    return true;
}

// Places whose current assignment differs from `saved` (the device's, as far as it is known):
// edits applied in memory and not yet sent. A place `saved` lacks counts as changed.
inline std::vector<size_t> ChangedKeys(const std::vector<KeyListEntry>& now,
                                       const std::vector<KeyListEntry>& saved) {
    std::vector<size_t> changed;
    for (size_t i = 0; i < now.size(); ++i)
        if (i >= saved.size() || now[i].current.Code() != saved[i].current.Code())
            changed.push_back(i);
    return changed;
}
