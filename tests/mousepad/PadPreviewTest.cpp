// The light strips' preview: the effect table, the pace and the wave step.
#include <gtest/gtest.h>

#include "keyboard/light/CLightPreview.h"
#include "mousepad/PadLightSource.h"

namespace {

// Only effect, speed and multicolour vary between calls; brightness 4, direction 1 and the colour
// stay fixed.
PreviewSettings Pad(int padEffect, int speed, bool multi) {
    PreviewSettings s;
    s.effect = PadPreviewEffect(padEffect);
    s.speed = speed;
    s.brightness = 4;
    s.direction = 1;
    s.multicolour = multi;
    s.colour = {255, 128, 0};
    return s;
}

TEST(PadPreview, EffectTableAndPace) {
    EXPECT_EQ(PadPreviewEffect(0), kPadWaveEffect);
    EXPECT_EQ(PadPreviewEffect(3), 6);
    EXPECT_EQ(PadPreviewEffect(6), kPadFlowEffect);
    EXPECT_EQ(PadPreviewEffect(7), kPadRippleEffect);
    EXPECT_EQ(PadPreviewEffect(8), 20);
    // Out-of-range indices, high or negative, fall to the same effect as index 5.
    EXPECT_EQ(PadPreviewEffect(5), PadPreviewEffect(200));  // the sequence
    EXPECT_EQ(PadPreviewEffect(-1), PadPreviewEffect(5));

    for (int speed : {0, 4}) {
        CLightPreview p(15, false);
        p.SetSpeedPeriods(kPadSpeedPeriods);
        p.SetSettings(Pad(0, speed, true));
        int steps = 0;
        // Over sixteen ticks 16 ms apart, speed 4 steps on every tick and speed 0 steps only
        // twice.
        for (int t = 0; t < 16; ++t) steps += p.Tick(16u * t) ? 1 : 0;
        EXPECT_EQ(steps, speed == 4 ? 16 : 2) << "speed " << speed;
    }
}

TEST(PadPreview, SequenceWithoutStepsIsDark) {
    CLightPreview p(15, false);
    p.SetSpeedPeriods(kPadSpeedPeriods);
    p.SetSettings(Pad(5, 4, false));
    for (int t = 0; t < 10; ++t) p.Tick(16u * t);
    for (const LedColour& c : p.Frame()) EXPECT_EQ(c.Shown(), (Rgb{}));
}

TEST(PadPreview, WaveWalksTheWheelAndSingleColourBreathes) {
    CLightPreview p(15, false);
    p.SetSpeedPeriods(kPadSpeedPeriods);
    p.SetSettings(Pad(0, 4, true));
    p.Tick(0);  // phase 1: LED 0 at wheel 2, then 7 apart
    const auto& wheel = LightTables::ColourWheel();
    const auto& f = p.Frame();
    // The wave spaces LEDs 7 apart on the wheel, so LED 0 at 2 puts LED 3 at 2 + 3 x 7 = 23.
    EXPECT_EQ((Rgb{f[0].red, f[0].green, f[0].blue}), wheel[2]);
    EXPECT_EQ((Rgb{f[3].red, f[3].green, f[3].blue}), wheel[23]);
    // Near the wheel's end the step jumps past it (8-bit): 184 + 7 = 191, then 191 + 71 = 6.
    CLightPreview q(15, false);
    q.SetSpeedPeriods(kPadSpeedPeriods);
    q.SetSettings(Pad(0, 4, true));
    for (int t = 0; t < 170; ++t) q.Tick(16u * t);  // phase 170: LED 0 at 171
    const auto& g = q.Frame();
    // After 170 ticks LED 0 sits at 171, so LED 2 sits at 171 + 2 x 7 = 185.
    EXPECT_EQ((Rgb{g[2].red, g[2].green, g[2].blue}), wheel[185]);
    EXPECT_EQ((Rgb{g[3].red, g[3].green, g[3].blue}), wheel[0]);  // 185 + 71 = 256 -> 0

    CLightPreview s(15, false);
    s.SetSpeedPeriods(kPadSpeedPeriods);
    s.SetSettings(Pad(0, 4, false));
    s.Tick(0);
    const uint8_t level = LightTables::BrightnessLevel(4);
    // In single colour, the brightness level is scaled by the curve's value over 256; the first
    // tick reads the curve value 27.
    EXPECT_EQ(s.Frame()[0].brightness, level * 27 >> 8);  // the curve's 22, 24, 27 ... at phase + 1 = 2
    // All LEDs breathe together, so LED 14 equals LED 0.
    EXPECT_EQ(s.Frame()[14], s.Frame()[0]);
}

}  // namespace
