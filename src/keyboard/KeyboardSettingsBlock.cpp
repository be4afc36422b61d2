#include "keyboard/KeyboardSettingsBlock.h"

#include <algorithm>

namespace {
constexpr int32_t kHostEffectCodeA = 29;
constexpr int32_t kHostEffectCodeB = 30;
}  // namespace

SettingsBlock EncodeSettingsBlock(const SettingsBlock& lastRead, uint8_t value,
                                  const LightInfo& light, const KeyboardSystemStages& stages,
                                  std::span<const int32_t> effectCodes) {
    SettingsBlock b = lastRead;
    b[0] = value;
    // An effect index the code table does not have keeps the keyboard's own effect rather
    // than sending a made-up code.
    if (light.mode < effectCodes.size()) {
        const int32_t code = effectCodes[light.mode];
        b[1] = code == kHostEffectCodeA || code == kHostEffectCodeB ? kHostEffectByte
                                                                    : static_cast<uint8_t>(code);
    }
    b[2] = light.brightness;
    // The keyboard counts speed the other way round; a speed past the slowest is the slowest.
    b[3] = static_cast<uint8_t>(kSlowestSpeed - std::min<uint8_t>(light.speed, kSlowestSpeed));
    b[4] = light.direction;
    b[5] = light.multiColor;
    b[6] = light.red;
    b[7] = light.green;
    b[8] = light.blue;
    b[16] = 0;
    b[18] = light.zzccLedMode;
    b[19] = static_cast<uint8_t>(stages.wFlag);
    b[20] = static_cast<uint8_t>(stages.sixKeyFlag);
    b[21] = static_cast<uint8_t>(stages.winFlag);
    b[22] = static_cast<uint8_t>(stages.pollingRate);
    b[25] = light.customGroup;
    if (stages.wheelMode == 0) {
        b[26] = 0;
        b[28] = 0;
    }
    return b;
}

void DecodeSettingsBlock(const SettingsBlock& block, std::span<const int32_t> effectCodes,
                         LightInfo& light, KeyboardSystemStages& stages) {
    // 0xFE (a host-driven effect) and a code the table does not know keep the current effect.
    if (block[1] != kHostEffectByte) {
        const auto found = std::find(effectCodes.begin(), effectCodes.end(), block[1]);
        if (found != effectCodes.end())
            light.mode = static_cast<uint8_t>(found - effectCodes.begin());
    }
    light.brightness = block[2];
    light.speed = static_cast<uint8_t>(kSlowestSpeed - std::min(block[3], kSlowestSpeed));
    light.direction = block[4];
    light.multiColor = block[5];
    light.red = block[6];
    light.green = block[7];
    light.blue = block[8];
    light.zzccLedMode = block[18];
    light.customGroup = block[25];
    stages.sixKeyFlag = block[20];
    stages.wFlag = block[19];
    stages.winFlag = block[21];
    stages.wheelMode = block[28];
}
