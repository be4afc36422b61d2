#pragma once
// Key presses are reported as PC set-1 scan codes with an extended flag, whatever the source:
// this maps the Linux input layer's key codes (X key codes minus 8) to them.
#include <cstdint>
#include <optional>

struct ScanCode {
    uint8_t code = 0;
    bool extended = false;
    bool operator==(const ScanCode&) const = default;
};

// Nothing for key codes that have no set-1 scan code.
std::optional<ScanCode> ScanCodeOfEvdevKey(uint32_t evdevKey);
// X11 key codes are the evdev codes plus 8.
inline std::optional<ScanCode> ScanCodeOfXKey(uint32_t xKeyCode) {
    if (xKeyCode < 8) return std::nullopt;
    return ScanCodeOfEvdevKey(xKeyCode - 8);
}
