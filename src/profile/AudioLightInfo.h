#pragma once
// The colours of the sound-following light effect: 9 bytes.
#include <cstdint>

struct AudioLightInfo {
    uint8_t audioMode = 0;       // "AudioMode"
    uint8_t backRed = 0;         // "BkColorR"
    uint8_t backGreen = 0;       // "BkColorG"
    uint8_t backBlue = 0;        // "BkColorB"
    uint8_t foreRed = 0;         // "FgColorR"
    uint8_t foreGreen = 0;       // "FgColorG"
    uint8_t foreBlue = 0;        // "FgColorB"
    uint8_t sevenColours = 0;    // "7ColorFlags": 0 or 1
    uint8_t colourTypeFlag = 0;  // "ColorTypeFlags": 0 or 1

    bool operator==(const AudioLightInfo&) const = default;
};
static_assert(sizeof(AudioLightInfo) == 9, "AudioLightInfo is a 9-byte record");
