/*
 * Applies one lighting-tab action to a copy of the audio colour record and returns that copy.
 * Colour actions write to whichever red-green-blue triple the last ChooseBackground or
 * ChooseForeground selected.
 */
#include "keyboard/light/AudioLightEdit.h"

#include <algorithm>

namespace {

// Any non-zero colourTypeFlag selects the foreground. Callers index the returned pointer 0, 1 and
// 2 for red, green and blue.
uint8_t* Target(AudioLightInfo& r) {
    return r.colourTypeFlag ? &r.foreRed : &r.backRed;
}

}  // namespace

AudioLightInfo ApplyAudioLightAction(AudioLightInfo r, AudioLightAction action, int value) {
    // The Red, Green and Blue actions use this clamped byte, so 300 becomes 255 and -5 becomes 0.
    const auto byte = static_cast<uint8_t>(std::clamp(value, 0, 255));
    switch (action) {
        case AudioLightAction::Mode:
            r.audioMode = static_cast<uint8_t>(std::clamp(value, 0, kAudioLightModes - 1));
            break;
        case AudioLightAction::ChooseBackground: r.colourTypeFlag = 0; break;
        case AudioLightAction::ChooseForeground: r.colourTypeFlag = 1; break;
        case AudioLightAction::Multicolour: r.sevenColours = value ? 1 : 0; break;
        case AudioLightAction::PresetColour: {
            uint8_t* c = Target(r);
            // 0x336699 writes 0x33, 0x66 and 0x99. Bits above the lowest 24 are dropped.
            c[0] = static_cast<uint8_t>(value >> 16);
            c[1] = static_cast<uint8_t>(value >> 8);
            c[2] = static_cast<uint8_t>(value);
            break;
        }
        case AudioLightAction::Red: Target(r)[0] = byte; break;
        case AudioLightAction::Green: Target(r)[1] = byte; break;
        case AudioLightAction::Blue: Target(r)[2] = byte; break;
        case AudioLightAction::DarkBackground: r.backRed = r.backGreen = r.backBlue = 0; break;
    }
    return r;
}

uint32_t AudioTargetColour(const AudioLightInfo& record) {
    // Target takes a non-const record, so it reads through a copy.
    AudioLightInfo copy = record;
    const uint8_t* c = Target(copy);
    return static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
}
