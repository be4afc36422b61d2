#pragma once
// One key or button event from the input capture layer: what recording and single-key capture
// are handed, whichever source (the X server, or the program's own windows) saw it.
#include <cstdint>

struct CapturedInput {
    enum class Kind : uint8_t { Key, Button };
    Kind kind = Kind::Key;
    bool down = false;
    // Keys: the PC set-1 scan code and extended flag.
    uint8_t scanCode = 0;
    bool extended = false;
    // Buttons: the X button number (1 left, 2 middle, 3 right, 8 and 9 the extra buttons).
    uint8_t button = 0;
    // The source's time of the event in milliseconds (wraps after 2^32).
    uint32_t timeMs = 0;
    // The pointer on the screen at a button event.
    int x = 0, y = 0;
};

// X buttons the capture reports: the wheel (4-7) and anything past the second extra button
// are never events.
constexpr bool IsCapturedButton(unsigned button) {
    return button == 1 || button == 2 || button == 3 || button == 8 || button == 9;
}
