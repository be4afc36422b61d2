#pragma once
// The keyboard's macro memory image: a header (0xAA 0x55, image length, macro count), each
// macro's offset, then per macro its event count and its 4-byte events. 16-bit values are
// little-endian.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "macro/MacroEvent.h"

constexpr size_t kMacroImageHeaderSize = 16;
// A macro longer than this many down/up pairs does not fit the keyboard's player.
constexpr size_t kMaxMacroEventPairs = 125;

size_t MacroImageLength(const std::vector<std::vector<MacroDeviceEvent>>& macros);
// Empty when the image would not fit its own 16-bit length field.
std::vector<uint8_t> BuildMacroImage(const std::vector<std::vector<MacroDeviceEvent>>& macros);
// How many 4-byte words (plus one) an image of `length` bytes is too big for `memory` bytes;
// 0 when it fits.
int MacroOverflow(size_t length, size_t memory);
