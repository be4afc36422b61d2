#pragma once
// The key table the keyboard receives: every mapped key's current code at its key position,
// with macro numbers (positions in "macro.config") replaced by the slots of the macro image.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keyboard/KeyMaps.h"
#include "profile/KeyListEntry.h"

constexpr size_t kKeyTableBytes = 512;

// The macro numbers the mapped keys 0-125 use, each once, in the order of its first key.
// Numbers at or past `macroCount` (deleted macros) are left out.
std::vector<int> MacroSlotList(std::span<const KeyListEntry> keyList, const KeyMaps& maps,
                               size_t macroCount);

// Starts from the first 3 * positions bytes of the keyboard's key table; then each mapped key
// 0-125 gets its code, a macro key its slot, and a key of a deleted macro its default code.
std::array<uint8_t, kKeyTableBytes> BuildKeyTableUpload(std::span<const uint8_t> keyTable,
                                                        size_t positions,
                                                        std::span<const KeyListEntry> keyList,
                                                        const KeyMaps& maps, size_t macroCount);
