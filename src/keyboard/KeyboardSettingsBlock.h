#pragma once
// The keyboard's 30-byte settings block: how the light record and the system settings are
// written into it and read back out. Blocks lie 29 bytes apart in the settings space, so
// neighbours share a byte; bytes the program has no use for are written back as last read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "keyboard/KeyboardSystemStages.h"
#include "profile/LightInfo.h"

constexpr size_t kSettingsBlockSize = 30;
constexpr uint16_t kSettingsBlockStride = 29;
// Effect byte of the host-driven effects (codes 29 and 30): the keyboard then shows what the
// program streams.
constexpr uint8_t kHostEffectByte = 0xFE;
constexpr uint8_t kSlowestSpeed = 4;

using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;

// `lastRead`: the block as last read (kept bytes come from it); `value`: byte 0;
// `effectCodes`: effect index -> the keyboard's effect code.
SettingsBlock EncodeSettingsBlock(const SettingsBlock& lastRead, uint8_t value,
                                  const LightInfo& light, const KeyboardSystemStages& stages,
                                  std::span<const int32_t> effectCodes);

// Reads the light fields and the flags the keyboard reports into `light` and `stages`;
// everything else in them stays.
void DecodeSettingsBlock(const SettingsBlock& block, std::span<const int32_t> effectCodes,
                         LightInfo& light, KeyboardSystemStages& stages);
