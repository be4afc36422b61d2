// The preview steps of the LED strips: the mousepad's fifteen LEDs run round its edge, the
// headset's thirteen round its two ear cups, so these pictures move along the strip instead of
// across a key matrix.
#include <algorithm>
#include <cstdlib>

#include "keyboard/light/CLightPreview.h"

using namespace LightTables;

namespace {

// The middle of the breath curve the strip's single-colour wave runs through: 96 entries from
// the first that reaches 22, rising and falling again.
constexpr int kPadBreathFirst = 16;
constexpr int kPadBreathLength = 96;
// Wheel positions between LEDs; past 184 the step jumps over the wheel's end instead.
constexpr uint8_t kWheelStep = 7;
constexpr uint8_t kWheelJump = 71;
constexpr uint8_t kJumpFrom = 185;
constexpr uint8_t kJumpTo = 248;
// The flow's lit head and its tail, in LEDs.
constexpr int kFlowTail = 5;

}  // namespace

void CLightPreview::StepPadWave() {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    if (m_settings.multicolour) {
        AdvancePhase(kWheelLength);
        // 8-bit arithmetic as the strip's own firmware steps it.
        uint8_t w = static_cast<uint8_t>(m_phase + 1);
        for (int i = 0; i < m_ledCount; ++i) {
            if (i > 0) w = static_cast<uint8_t>(w + (w >= kJumpFrom && w <= kJumpTo ? kWheelJump : kWheelStep));
            m_frame[static_cast<size_t>(i)] =
                LedColour::Of(ColourWheel()[WrapIndex(w, kWheelLength)], level);
        }
        return;
    }
    AdvancePhase(kPadBreathLength);
    const int entry = kPadBreathFirst + WrapIndex(m_phase + 1, kPadBreathLength);
    Fill(LedColour::Of(m_settings.colour,
                       static_cast<uint8_t>(level * BreathCurve()[static_cast<size_t>(entry)] >> 8)));
}

void CLightPreview::StepPadFlow() {
    // A lit head runs along the strip with a fading tail; in multicolour each lap takes the
    // next colour of the wheel.
    if (m_ledCount == 0) return;
    if (AdvancePhase(m_ledCount)) AdvanceColourIndex();
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    const Rgb colour = EffectColour(m_colourIndex);
    const int forward = m_settings.direction ? 1 : -1;
    for (int i = 0; i < m_ledCount; ++i) {
        // How far LED i lies behind the head, along the way the head runs.
        const int behind = WrapIndex((m_phase - i) * forward, m_ledCount);
        const int fade = behind < kFlowTail ? level * (kFlowTail - behind) / kFlowTail : 0;
        m_frame[static_cast<size_t>(i)] = LedColour::Of(colour, static_cast<uint8_t>(fade));
    }
}

void CLightPreview::StepPadRipple() {
    // Rings spread from the middle of the strip to both ends and fade as they go; each new
    // ring starts in the next colour.
    if (m_ledCount == 0) return;
    const int middle = (m_ledCount - 1) / 2;
    const int reach = m_ledCount - middle;  // the ring's radius runs 0 .. reach + tail
    if (AdvancePhase(reach + kFlowTail)) AdvanceColourIndex();
    const int radius = m_settings.direction ? m_phase : reach + kFlowTail - 1 - m_phase;
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    const Rgb colour = EffectColour(m_colourIndex);
    for (int i = 0; i < m_ledCount; ++i) {
        const int distance = std::abs(i - middle);
        const int behind = radius - distance;
        const int fade = behind >= 0 && behind < kFlowTail ? level * (kFlowTail - behind) / kFlowTail : 0;
        m_frame[static_cast<size_t>(i)] = LedColour::Of(colour, static_cast<uint8_t>(fade));
    }
}
