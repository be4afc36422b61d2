#pragma once
// The JSON keys of the profile's light records, member by member.
#include "profile/AudioLightInfo.h"
#include "profile/JsonFields.h"
#include "profile/LightInfo.h"

namespace jsonfields {

// "LightInfo" of the device section.
inline constexpr ByteField<LightInfo> kLightInfoFields[] = {
    {"SelectItem", &LightInfo::mode},
    {"Light", &LightInfo::brightness},
    {"Speed", &LightInfo::speed},
    {"Fx", &LightInfo::direction},
    {"MultiColor", &LightInfo::multiColor, true},
    {"Red", &LightInfo::red},
    {"Green", &LightInfo::green},
    {"Blue", &LightInfo::blue},
    {"ZZCCLedMode", &LightInfo::zzccLedMode},
    {"CustomGroup", &LightInfo::customGroup},
    {"OldLedmode", &LightInfo::oldLedMode},
};

// An element of "LightList" (read only; the direction is a flag there).
inline constexpr ByteField<LightInfo> kLightListFields[] = {
    {"LEDREGMode", &LightInfo::mode},
    {"LEDBrightness", &LightInfo::brightness},
    {"LEDSpeed", &LightInfo::speed},
    {"LEDDirection", &LightInfo::direction, true},
    {"LEDMultiColor", &LightInfo::multiColor, true},
    {"red", &LightInfo::red},
    {"green", &LightInfo::green},
    {"blue", &LightInfo::blue},
};

// "AudioLightInfo" of the device section.
inline constexpr ByteField<AudioLightInfo> kAudioLightFields[] = {
    {"AudioMode", &AudioLightInfo::audioMode},
    {"BkColorR", &AudioLightInfo::backRed},
    {"BkColorG", &AudioLightInfo::backGreen},
    {"BkColorB", &AudioLightInfo::backBlue},
    {"FgColorR", &AudioLightInfo::foreRed},
    {"FgColorG", &AudioLightInfo::foreGreen},
    {"FgColorB", &AudioLightInfo::foreBlue},
    {"7ColorFlags", &AudioLightInfo::sevenColours, true},
    {"ColorTypeFlags", &AudioLightInfo::colourTypeFlag, true},
};

}  // namespace jsonfields
