#pragma once
// The keyboard's system settings: key repeat (kept in the profile and shown, never sent), the
// polling rate and the three flags the settings block carries, and the wheel mode the keyboard
// reports.
#include <array>
#include <cstdint>

struct KeyboardSystemStages {
    uint16_t repeatRate = 0;   // "Repeat": the slider value
    uint16_t repeatDelay = 0;  // "RepeatDelay": 0-3 for 250, 500, 750, 1000 ms
    uint16_t sixKeyFlag = 0;   // "Key6Flag"
    uint16_t pollingRate = 0;  // "PollingRate": option index; stored and sent unclamped
    uint16_t wFlag = 0;        // "WFlag"
    uint16_t winFlag = 0;      // "WinFlag"
    uint16_t wheelMode = 0;    // "WheelMode"

    // The four words the page exchanges: repeat rate | delay << 16, six-key | polling << 16,
    // W | Win << 16, wheel mode.
    static KeyboardSystemStages FromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
    std::array<uint32_t, 4> Words() const;

    // The profile's "SystemStages" values, in the order of CKeyboardProfiledata::SystemStages.
    static KeyboardSystemStages FromProfile(const std::array<uint16_t, 7>& values);
    std::array<uint16_t, 7> ToProfile() const;

    // The options the page selects: values outside 0-3 show option 0 (the value itself stays).
    int ShownPollingOption() const { return pollingRate <= 3 ? pollingRate : 0; }
    int ShownDelayOption() const { return repeatDelay <= 3 ? repeatDelay : 0; }
    // The repeat delay the label shows, in milliseconds.
    int ShownDelayMs() const { return ShownDelayOption() * 250 + 250; }

    bool operator==(const KeyboardSystemStages&) const = default;
};
