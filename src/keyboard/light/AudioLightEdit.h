#pragma once
// What the sound-reactive controls of the keyboard's lighting tab do to the keyboard's audio
// colour record: a preset colour or typed components go to the background or the foreground,
// whichever is chosen; "dark background" blacks the background out.
#include <cstdint>

#include "profile/AudioLightInfo.h"

enum class AudioLightAction {
    Mode,              // value: the effect (0-2)
    ChooseBackground,  // later colours go to the background
    ChooseForeground,  // ... to the foreground
    Multicolour,       // value: 0 or 1
    PresetColour,      // value: 0xRRGGBB
    Red,               // value: 0-255 (clamped)
    Green,
    Blue,
    DarkBackground,
};

inline constexpr int kAudioLightModes = 3;

AudioLightInfo ApplyAudioLightAction(AudioLightInfo record, AudioLightAction action, int value);
// The colour the edits and swatches work on: background or foreground, as 0xRRGGBB.
uint32_t AudioTargetColour(const AudioLightInfo& record);
