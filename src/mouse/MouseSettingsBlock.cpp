/*
 * Packs the profile's light record, report rate, DPI stages, screen size and correction bytes into
 * the 66 bytes written to the mouse's settings block, and unpacks the light fields from a block
 * read back. Effect indices and the mouse's effect codes are mapped both ways through the same
 * code list: EncodeMouseBlock looks a code up by index, and DecodeMouseLight searches for the code
 * and takes its position. Speed is stored inverted against kMouseSlowestSpeed in both directions,
 * so speeds 0-4 come back unchanged after a write and a read.
 */
#include "mouse/MouseSettingsBlock.h"

#include <algorithm>
#include <cstring>

#include "mouse/MouseDpi.h"

namespace {

// Little-endian: 1920 (0x0780) gives at[0] = 0x80 and at[1] = 0x07.
void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint8_t EffectCode(uint8_t mode, std::span<const int32_t> codes) {
    // Without a light list there is no code to look up; the index is what a mouse with the
    // default list would know it by.
    if (codes.empty()) return mode;
    // An index past kLastCodedEffect, or past the end of the list, sends entry 0's code; for
    // example, mode 12 with a ten-entry list sends codes[0].
    const size_t entry = mode <= kLastCodedEffect && mode < codes.size() ? mode : 0;
    return static_cast<uint8_t>(codes[entry]);
}

}  // namespace

MouseBlockImage EncodeMouseBlock(uint8_t activeIndex, const LightInfo& light,
                                 const MouseBlockValues& values, const ScreenInfo& screen,
                                 std::span<const int32_t> effectCodes) {
    using namespace mouseblock;
    // Value-initialised, so bytes 9, 10 and 13, which nothing below sets, go out as 0.
    MouseBlockImage b{};
    b[kProfileByte] = activeIndex;
    b[kEffectByte] = EffectCode(light.mode, effectCodes);
    b[2] = light.brightness;
    // A speed past the slowest is the slowest, not a wrapped byte.
    b[3] = static_cast<uint8_t>(kMouseSlowestSpeed - std::min(light.speed, kMouseSlowestSpeed));
    b[4] = light.direction;
    b[5] = light.multiColor;
    b[6] = light.red;
    b[7] = light.green;
    b[8] = light.blue;
    b[kReportRateByte] = values.reportRate;
    b[kActiveStageByte] = values.activeStage;
    // FiveStages gives exactly five records, with missing ones zero, so the copy below never reads
    // past the end of a short profile list.
    const auto stages = FiveStages(values.stages);
    // The five records must fill bytes 14-58 exactly; if DpiStageRecord changes size, the build
    // stops instead of the copy running over the screen flag.
    static_assert(sizeof(DpiStageRecord) * kDpiStageCount == kScreenFlagByte - kStagesByte);
    std::memcpy(&b[kStagesByte], stages.data(), sizeof(DpiStageRecord) * kDpiStageCount);
    b[kScreenFlagByte] = screen.flag;
    // Width and height follow the flag in bytes 60-63, little-endian.
    Put16(&b[60], screen.width);
    Put16(&b[62], screen.height);
    const auto correction = CorrectionBytes(values.corrections);
    b[kCorrectionByte] = correction[0];
    b[kCorrectionByte + 1] = correction[1];
    return b;
}

void DecodeMouseLight(std::span<const uint8_t> block, std::span<const int32_t> effectCodes,
                      LightInfo& light) {
    // Bytes 1-8 are read below; a shorter block leaves `light` untouched.
    if (block.size() < 9) return;
    const uint8_t code = block[mouseblock::kEffectByte];
    // The code's position in the list is the index, and if two entries share a code the first
    // wins; with an empty list, or a code not in it, the code itself is taken, which mirrors
    // EffectCode's empty-list case.
    const auto found = std::find(effectCodes.begin(), effectCodes.end(), int32_t{code});
    light.mode =
        found != effectCodes.end() ? static_cast<uint8_t>(found - effectCodes.begin()) : code;
    light.brightness = block[2];
    // The inverse of the encoding: byte 3 = 3 reads as speed 1, and a byte past 4 reads as 0.
    light.speed = static_cast<uint8_t>(kMouseSlowestSpeed - std::min(block[3], kMouseSlowestSpeed));
    light.multiColor = block[5];
    light.red = block[6];
    light.green = block[7];
    light.blue = block[8];
}
