#pragma once
// Synchronised lighting without threads: the common-mode table that translates an effect
// between the device lists, the common values taken from the source device's record, and the
// steps that animate every synchronised device's LEDs in lockstep. Time comes in as arguments
// (counted ticks and a millisecond clock), so tests drive it tick by tick.
#include <cstdint>
#include <optional>

#include "keyboard/light/LedColour.h"
#include "profile/LightInfo.h"

// The four device lists, in the order synchronisation writes them.
enum class SyncList { Keyboard = 0, Mouse = 1, MousePad = 2, Headset = 3 };
// The list a device type belongs to (receiver variants with their device); none for others.
std::optional<SyncList> SyncListOfDeviceType(uint16_t deviceType);

class SyncLighting {
public:
    static constexpr int kCommonModes = 5;
    enum CommonMode { kBreathing = 0, kStatic = 1, kBlink = 2, kColourCycle = 3, kOff = 4 };
    // The light threads' tick: a counted tick is one of these.
    static constexpr int kTickMs = 16;

    // The common mode an effect index of a list stands for; none when it has none.
    static std::optional<int> CommonModeOf(SyncList list, int effect);
    // The effect index of a common mode in a list (-1 for a mode outside the table).
    static int EffectOf(SyncList list, int commonMode);
    // Counted ticks between two steps at a speed index (0: every pass).
    static int StepTicks(int speed);

    // Takes the common values from the source's record. False (nothing changes) when the
    // source's effect has no common mode; a device type outside the lists keeps the common
    // mode as it was. The animation itself continues where it stood.
    bool Take(uint16_t deviceType, const LightInfo& source);

    // Counts `ticks` more ticks at `nowMs`; when the count reaches the step threshold it starts
    // again and one step runs, whose colour is returned for every synchronised LED.
    std::optional<LedColour> Advance(int ticks, uint32_t nowMs);
    // Ticks that may pass before the next step (at least 1).
    int TicksToNextStep() const;

    struct State {
        uint8_t mode = 0, brightness = 0, speed = 0, direction = 0, multicolour = 0;
        uint8_t red = 0, green = 0, blue = 0;
        uint8_t cycle = 0, breathPhase = 0, breathColour = 0, blinkOn = 0, blinkPosition = 0;
        uint32_t blinkTime = 0;
        uint32_t counter = 0;
    };
    const State& Current() const { return m_state; }

private:
    LedColour Step(uint32_t nowMs);
    State m_state;
};
