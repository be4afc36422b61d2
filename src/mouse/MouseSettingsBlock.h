#pragma once
// The mouse's settings block: one per on-board profile, 128 bytes apart, byte 0 of the first
// being the active on-board profile. The program writes bytes 0-65, built from the profile
// alone, and reads bytes 0-70 back; what lies past byte 65 is the mouse's own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "profile/LightInfo.h"
#include "profile/MouseRecords.h"

constexpr uint16_t kMouseBlockStride = 128;
constexpr size_t kMouseBlockWritten = 66;
constexpr size_t kMouseBlockRead = 71;
// The mouse counts its speed downwards from this.
constexpr uint8_t kMouseSlowestSpeed = 4;
// Effect indices past this have no code of their own and send entry 0's.
constexpr uint8_t kLastCodedEffect = 9;

namespace mouseblock {
constexpr size_t kProfileByte = 0;
constexpr size_t kEffectByte = 1;
constexpr size_t kReportRateByte = 11;
constexpr size_t kActiveStageByte = 12;
constexpr size_t kStagesByte = 14;
constexpr size_t kScreenFlagByte = 59;
constexpr size_t kCorrectionByte = 64;
}  // namespace mouseblock

using MouseBlockImage = std::array<uint8_t, kMouseBlockWritten>;
using MouseSettingsMirror = std::array<uint8_t, kMouseBlockRead>;

// What the block carries besides the light record, as the profile holds it.
struct MouseBlockValues {
    uint8_t reportRate = 0;   // "ReportStages" StageActive
    uint8_t activeStage = 0;  // "DPIStages" StageActive
    std::span<const DpiStageRecord> stages;
    std::span<const CorrectionEntry> corrections;
};

struct ScreenInfo {
    uint8_t flag = 1;
    uint16_t width = 0;
    uint16_t height = 0;
};

// `activeIndex`: byte 0; `effectCodes`: effect index -> the mouse's effect code (the light
// list's "value"s). Bytes 9, 10 and 13 are 0; the stage records keep every byte the profile
// has, the X/Y flag and the Y value included.
MouseBlockImage EncodeMouseBlock(uint8_t activeIndex, const LightInfo& light,
                                 const MouseBlockValues& values, const ScreenInfo& screen,
                                 std::span<const int32_t> effectCodes);

// The light fields of a block read back: effect index from the code (an unknown code is taken
// as the index itself), brightness, speed, multi-colour flag and colour. The direction and the
// other fields of `light` stay.
void DecodeMouseLight(std::span<const uint8_t> block, std::span<const int32_t> effectCodes,
                      LightInfo& light);
