#pragma once
// How the keyboard page pictures each effect the keyboard renders by itself.

enum class KeyboardEffectStyle {
    None,        // not a keyboard-specific effect
    Wave,        // colour wave across the keys in the chosen direction
    BandSweep,   // a bright band of the effect colour sweeping across
    RadialWave,  // rings of colour from the centre (or into it)
    Twinkle,     // keys lighting up at random and fading
    Rain,        // drops running along the chosen direction
    ColumnBreath,  // breathing that travels across the columns
    Snake,       // a lit tail running through the keys row by row
    Stack,       // rows piling up from the chosen edge, then clearing
    ReactiveKey,   // pressed keys light up and fade
    Ripple,        // rings spreading from pressed keys
    ReactiveCross,  // the row and column of a pressed key light up
    Custom,      // the user's own key colours
    AudioBars,   // host-streamed: columns follow the sound level
    HostRainbow,  // a turning rainbow (also what the host streams for effect 30)
};

KeyboardEffectStyle KeyboardStyleOf(int effect);
