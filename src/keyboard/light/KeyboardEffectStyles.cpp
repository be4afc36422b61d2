/*
 * Maps effect numbers to the picture styles the keyboard page draws. Several numbers share a
 * style, and every number not listed gives None. That includes 4, 5, 6, 20, 23, 26 and 27, which
 * RunStep handles before asking for a style.
 */
#include "keyboard/light/KeyboardEffectStyles.h"

KeyboardEffectStyle KeyboardStyleOf(int effect) {
    using S = KeyboardEffectStyle;
    // Pairs such as 1 and 10, or 12 and 15, draw the same picture. Only code that reads the effect
    // number itself, as Decay does for 7, tells them apart.
    switch (effect) {
        case 1: return S::Wave;
        case 2: return S::BandSweep;
        case 3: return S::RadialWave;
        case 7: return S::ReactiveKey;
        case 8: return S::Ripple;
        case 9: return S::ReactiveCross;
        case 10: return S::Wave;
        case 11: return S::BandSweep;
        case 12: return S::Twinkle;
        case 13: return S::Rain;
        case 14: return S::ColumnBreath;
        case 15: return S::Twinkle;
        case 16: return S::Rain;
        case 17: return S::Stack;
        case 18: return S::Snake;
        case 19: return S::Custom;
        case 21: return S::RadialWave;
        case 22: return S::BandSweep;
        case 24: return S::HostRainbow;
        case 25: return S::Ripple;
        case 29: return S::AudioBars;
        case 30: return S::HostRainbow;
        default: return S::None;
    }
}
