/*
 * Holds the one lighting state that every synchronised device is painted from and advances it by
 * counted ticks. Take copies the source record's values and translates its effect into a common
 * mode; it leaves the animation counters alone. Advance adds ticks and, once the speed's threshold
 * is reached, resets the count and runs Step. Step moves the current mode's animation on by one
 * and returns the single colour plus brightness to show. Blink also compares the caller's
 * millisecond clock with the time of its last toggle, which is kept in the state.
 */
#include "keyboard/light/SyncLighting.h"

#include "keyboard/light/LightTables.h"

bool SyncLighting::Take(uint16_t deviceType, const LightInfo& source) {
    if (const std::optional<SyncList> list = SyncListOfDeviceType(deviceType)) {
        const std::optional<int> mode = CommonModeOf(*list, source.mode);
        // Returns before anything is assigned, so a rejected source leaves the whole state as it
        // was.
        if (!mode) return false;
        m_state.mode = static_cast<uint8_t>(*mode);
    }
    m_state.brightness = source.brightness;
    m_state.speed = source.speed;
    m_state.direction = source.direction;
    m_state.multicolour = source.multiColor;
    m_state.red = source.red;
    m_state.green = source.green;
    m_state.blue = source.blue;
    return true;
}

int SyncLighting::TicksToNextStep() const {
    const int threshold = StepTicks(m_state.speed);
    const int left = threshold - static_cast<int>(m_state.counter);
    // At speeds 5 and above the threshold is 0, so left is 0 or negative and the answer is held at
    // 1.
    return left > 1 ? left : 1;
}

std::optional<LedColour> SyncLighting::Advance(int ticks, uint32_t nowMs) {
    if (ticks > 0) m_state.counter += static_cast<uint32_t>(ticks);
    // Speed 4 (threshold 7) with counter 5 and ticks 3 reaches 8 and steps. The one tick beyond
    // the threshold is dropped. At threshold 0 every call steps, even one with ticks 0.
    if (m_state.counter < static_cast<uint32_t>(StepTicks(m_state.speed))) return std::nullopt;
    m_state.counter = 0;
    return Step(nowMs);
}

LedColour SyncLighting::Step(uint32_t nowMs) {
    using namespace LightTables;
    State& s = m_state;
    const uint8_t level = BrightnessLevel(s.brightness);
    const Rgb common{s.red, s.green, s.blue};
    auto paint = [](Rgb c, uint8_t brightness) { return LedColour{c.red, c.green, c.blue, brightness}; };
    switch (s.mode) {
        case kColourCycle:
            // Wraps at the end of the wheel: 191 goes to 0.
            s.cycle = static_cast<uint8_t>((s.cycle + 1) % kWheelLength);
            return paint(ColourWheel()[s.cycle], level);
        case kStatic:
            return paint(common, level);
        case kBreathing: {
            // Direction 0 runs the phase backwards, so 0 wraps to 127.
            s.breathPhase = static_cast<uint8_t>(
                WrapIndex(s.breathPhase + (s.direction ? 1 : -1), kBreathLength));
            Rgb colour = common;
            if (s.multicolour) {
                // Around the dark end of each breath the colour moves on, twice.
                if (s.breathPhase <= 1)
                    s.breathColour = static_cast<uint8_t>((s.breathColour + 16) % kWheelLength);
                colour = ColourWheel()[s.breathColour % kWheelLength];
            }
            // The level is scaled by the curve: level 255 at curve 255 gives (255 * 255) >> 8 =
            // 254.
            return paint(colour, static_cast<uint8_t>((level * BreathCurve()[s.breathPhase]) >> 8));
        }
        case kBlink: {
            // Speed 0 gives 28 * 200 = 5600 ms. At speed 5 or higher the period is 0, so the light
            // toggles on every step.
            const uint32_t period = static_cast<uint32_t>(StepTicks(s.speed)) * 200u;
            if (nowMs - s.blinkTime >= period) {
                s.blinkOn = s.blinkOn ? 0 : 1;
                s.blinkTime = nowMs;
                s.blinkPosition = static_cast<uint8_t>(s.blinkPosition + 14);
                // 182 + 14 = 196 is past the wheel and restarts at 0, not at 4.
                if (s.blinkPosition >= kWheelLength) s.blinkPosition = 0;
            }
            if (!s.blinkOn) return LedColour{};
            return paint(s.multicolour ? ColourWheel()[s.blinkPosition] : common, level);
        }
        // kOff and any mode outside the enum both give an all-zero LedColour.
        default:  // off
            return LedColour{};
    }
}
