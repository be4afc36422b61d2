/*
 * Drives the preview effects that every lighted device shares. Tick adds light-thread ticks, and
 * once TicksPerStep is reached, RunStep dispatches on the effect number to a step that repaints
 * m_frame. The steps share m_phase, m_colourIndex and m_toggle, which Restart zeroes. SetSettings
 * always restarts, while Retune keeps this state when the effect is unchanged. Effects without a
 * shared step go to the keyboard pictures on a keyboard layout, and otherwise to the user's
 * sequence.
 */
#include "keyboard/light/CLightPreview.h"

#include <algorithm>

using namespace LightTables;

namespace {

constexpr int kWheel = kWheelLength;


}  // namespace

CLightPreview::CLightPreview(int ledCount, bool keyboardLayout)
    : m_ledCount(std::max(ledCount, 0)), m_keyboardLayout(keyboardLayout), m_frame(m_ledCount) {}

void CLightPreview::SetSettings(const PreviewSettings& settings) {
    // The effects are compared before the assignment overwrites the old one. Only a change of
    // effect clears the intensities, the ripples and the rain grid.
    bool newEffect = settings.effect != m_settings.effect;
    m_settings = settings;
    if (newEffect) {
        m_intensity.fill(0);
        m_rings.clear();
        m_grid.fill(0);
    }
    Restart();
}

void CLightPreview::Retune(const PreviewSettings& settings) {
    if (settings.effect != m_settings.effect) {
        SetSettings(settings);
        return;
    }
    m_settings = settings;
}

void CLightPreview::SetSequence(std::vector<PreviewStep> steps) {
    m_sequence = std::move(steps);
    m_sequenceIndex = 0;
    // The next Tick re-anchors the sequence clock. Phase and colour state are left as they are.
    m_started = false;
}

void CLightPreview::SetCustomColours(std::vector<Rgb> colours) { m_custom = std::move(colours); }

void CLightPreview::Restart() {
    m_tickCount = 0;
    m_phase = 0;
    m_colourIndex = 0;
    m_toggle = false;
    m_started = false;
    m_sequenceIndex = 0;
    m_sequencePasses = 0;
    std::fill(m_frame.begin(), m_frame.end(), LedColour{});
}

int CLightPreview::TicksPerStep() const {
    // The sound effect steps on every other tick whatever its speed.
    if (m_speedPeriods[0] > 0)
        return std::max(1, m_speedPeriods[static_cast<size_t>(std::clamp(m_settings.speed, 0, 4))]);
    return m_settings.effect == 29 ? 2 : SpeedTicks(m_settings.effect, m_settings.speed);
}

int CLightPreview::TicksUntilStep() const {
    // With 5 ticks a step and 3 already counted, this gives 2. A step that is overdue still gives
    // 1.
    return std::max(1, TicksPerStep() - m_tickCount);
}

bool CLightPreview::Tick(uint32_t nowMs, int ticks) {
    if (!m_started) {
        m_started = true;
        m_lastToggleMs = nowMs;
        // The first tick after a restart anchors the flash and sequence clocks, so the first
        // toggle or step change waits a full period.
        m_sequenceStartMs = nowMs;
    }
    m_tickCount += std::max(ticks, 0);
    // Ticks beyond the step are dropped: 7 ticks against a pace of 5 run one step and leave the
    // count at 0.
    if (m_tickCount < TicksPerStep()) return false;
    m_tickCount = 0;
    RunStep(nowMs);
    ++m_steps;
    return true;
}

void CLightPreview::RunStep(uint32_t nowMs) {
    switch (m_settings.effect) {
        case 4: StepSpectrum(); return;
        case 5: StepBreathing(false); return;
        case 6: StepStatic(); return;
        case 20: Fill({}); return;
        case 23: StepFlash(false, nowMs); return;
        case 26: StepBreathing(true); return;
        case 27: StepFlash(true, nowMs); return;
        case kPadWaveEffect: StepPadWave(); return;
        case kPadFlowEffect: StepPadFlow(); return;
        case kPadRippleEffect: StepPadRipple(); return;
        default: break;
    }
    KeyboardEffectStyle style = m_keyboardLayout ? KeyboardStyleOf(m_settings.effect) : KeyboardEffectStyle::None;
    if (style != KeyboardEffectStyle::None)
        StepKeyboard(style);
    else
        StepSequence(nowMs);
}

void CLightPreview::Fill(LedColour colour) { std::fill(m_frame.begin(), m_frame.end(), colour); }

// A non-zero direction counts up, and zero counts down. With limit 4, forward goes from 3 to 0 and
// backward from 0 to 3, and both report a wrap.
bool CLightPreview::AdvancePhase(int limit) {
    if (m_settings.direction) {
        if (++m_phase >= limit) {
            m_phase = 0;
            return true;
        }
    } else if (--m_phase < 0) {
        m_phase = limit - 1;
        return true;
    }
    return false;
}

void CLightPreview::AdvanceColourIndex() {
    // Twelve colours a cycle: 0, 16, ... 176, then round again. (192 itself would be one past
    // the end of the wheel.)
    m_colourIndex += 16;
    if (m_colourIndex >= kWheel) m_colourIndex = 0;
}

// In multicolour the wrapped index picks a wheel entry. Otherwise the chosen colour is used
// whatever the index.
Rgb CLightPreview::EffectColour(int wheelIndex) const {
    return m_settings.multicolour ? ColourWheel()[WrapIndex(wheelIndex, kWheel)] : m_settings.colour;
}

void CLightPreview::StepBreathing(bool fourColours) {
    if (AdvancePhase(kBreathLength)) {
        if (fourColours)
            m_colourIndex = (m_colourIndex + 1) % 4;
        else
            AdvanceColourIndex();
    }
    // With four colours, each full breath moves on to the next of the four fixed colours.
    Rgb colour = fourColours ? FourColours()[m_colourIndex % 4] : EffectColour(m_colourIndex);
    uint8_t level = BrightnessLevel(m_settings.brightness);
    // The curve scales the brightness level: a curve value of 128 at level 200 gives 128 * 200 >>
    // 8 = 100.
    Fill(LedColour::Of(colour, static_cast<uint8_t>(BreathCurve()[m_phase] * level >> 8)));
}

void CLightPreview::StepStatic() {
    Fill(LedColour::Of(m_settings.colour, BrightnessLevel(m_settings.brightness)));
}

void CLightPreview::StepSpectrum() {
    AdvancePhase(kWheel);
    Fill(LedColour::Of(ColourWheel()[m_phase], BrightnessLevel(m_settings.brightness)));
}

void CLightPreview::StepFlash(bool fourColours, uint32_t nowMs) {
    // The toggle follows the millisecond clock rather than the step count. Unsigned subtraction
    // keeps the interval right across a wrap of the clock.
    if (nowMs - m_lastToggleMs >= static_cast<uint32_t>(FlashPeriodMs(m_settings.speed))) {
        m_lastToggleMs = nowMs;
        m_toggle = !m_toggle;
        if (fourColours)
            m_colourIndex = (m_colourIndex + 1) % 4;
        else
            AdvanceColourIndex();
    }
    if (!m_toggle) {
        Fill({});
        return;
    }
    Rgb colour = fourColours ? FourColours()[m_colourIndex % 4] : EffectColour(m_colourIndex);
    Fill(LedColour::Of(colour, BrightnessLevel(m_settings.brightness)));
}

void CLightPreview::StepSequence(uint32_t nowMs) {
    if (m_sequence.empty()) {
        Fill({});
        return;
    }
    // A sequence set since the last step can be shorter than the current index.
    if (m_sequenceIndex >= m_sequence.size()) m_sequenceIndex = 0;
    // Each sequence step holds for its timeMs, and the next one starts with phase and pass count
    // at 0. After the last step the sequence returns to the first.
    if (nowMs - m_sequenceStartMs >= m_sequence[m_sequenceIndex].timeMs) {
        m_sequenceIndex = (m_sequenceIndex + 1) % m_sequence.size();
        m_sequenceStartMs = nowMs;
        m_phase = 0;
        m_sequencePasses = 0;
    }
    const PreviewStep& step = m_sequence[m_sequenceIndex];
    const uint8_t level = BrightnessLevel(step.brightness);
    const int period = StepPeriodTicks(step.mode, step.speed);
    // Passes pace the movement: with a period of 3, the phase moves on passes 0, 3, 6 and so on.
    const bool advance = (m_sequencePasses++ % std::max(period, 1)) == 0;
    const Rgb own = step.multicolour ? ColourWheel()[m_colourIndex] : step.colour;
    switch (step.mode) {
        case 0:
        case 1:
            if (advance && ++m_phase >= kBreathLength) {
                m_phase = 0;
                // Mode 1 moves on the wheel colour after each full breath. Mode 0 breathes the
                // step's own colour.
                if (step.mode == 1) AdvanceColourIndex();
            }
            Fill(LedColour::Of(step.mode == 1 ? ColourWheel()[m_colourIndex] : own,
                               static_cast<uint8_t>(BreathCurve()[m_phase] * level >> 8)));
            break;
        case 4:
            // Mode 4 rolls one wheel entry a move, forwards when direction is non-zero and
            // backwards when it is 0.
            if (advance) m_phase = WrapIndex(m_phase + (step.direction ? 1 : -1), kWheel);
            Fill(LedColour::Of(ColourWheel()[m_phase], level));
            break;
        case 5:
            if (advance) AdvanceColourIndex();
            Fill(LedColour::Of(ColourWheel()[m_colourIndex], level));
            break;
        default:  // 2: the colour, steadily
            Fill(LedColour::Of(own, level));
            break;
    }
}
