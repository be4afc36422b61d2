#pragma once
// The light block of the mousepad and the headset: 21 bytes a profile, read 30 bytes at a time
// from 29 x p and written at 64 x p. The program keeps a mirror of it in which byte 1 is the
// effect's index in the light list and byte 3 the speed itself; on the device byte 1 is the
// effect's code and byte 3 is 4 - speed. Bytes 4 and 9-20 mean nothing to the program: they go
// back as they were read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "profile/LightInfo.h"

constexpr size_t kPadBlockSize = 21;
constexpr size_t kPadBlockReadSize = 30;
constexpr uint16_t kPadReadStride = 29;
constexpr uint16_t kPadWriteStride = 64;
constexpr uint8_t kPadSlowest = 4;

namespace padblock {
constexpr size_t kProfile = 0, kEffect = 1, kBrightness = 2, kSpeed = 3, kDirection = 4,
                 kMultiColour = 5, kRed = 6, kGreen = 7, kBlue = 8;
}  // namespace padblock

using PadBlock = std::array<uint8_t, kPadBlockSize>;

// The mirror of a block as read. `previous` gives the effect index when the read code is not
// in `effectCodes`; a speed byte past the slowest reads as the slowest.
PadBlock MirrorOfReadBlock(std::span<const uint8_t> read, const PadBlock& previous,
                           std::span<const int32_t> effectCodes);
// What goes to the device: the effect index turned into its code (an index without a code goes
// as it is) and the speed turned back.
PadBlock WireOfMirror(const PadBlock& mirror, std::span<const int32_t> effectCodes);
// Effect index, brightness, speed, multicolour flag and colour of `light` into the mirror; the
// direction and the device's own bytes stay.
void PutLight(PadBlock& mirror, const LightInfo& light);
