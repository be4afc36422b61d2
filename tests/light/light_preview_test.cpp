/*
 * Drives CLightPreview with a fake clock in 16 ms ticks and checks what its frame shows: the
 * anchors of the shared colour wheel and breath curve, the step pace per speed, and how waves,
 * turning effects, stacks, ripples, flashes, sequences and custom colours move or light. Each test
 * builds a preview for an LED count, gives it PreviewSettings made by Effect, then ticks it
 * through Clock and reads Frame, StepCount, ColourIndex or FlashOn. Tick's result tells whether a
 * step ran, so several tests count steps rather than ticks. Positions go through MatrixKey and
 * KeyPosition, so row and column checks follow the key matrix.
 */
#include <gtest/gtest.h>

#include <set>

#include "keyboard/light/CLightPreview.h"

using namespace LightTables;

namespace {

// Every Clock tick moves the preview's time on by this much; tolerances in milliseconds below are
// multiples of it.
constexpr uint32_t kTickMs = 16;

// Default settings are speed 4, multicolour, white, direction 1; tests change only the fields they
// check.
PreviewSettings Effect(int effect, int speed = 4, bool multicolour = true) {
    PreviewSettings s;
    s.effect = effect;
    s.speed = speed;
    s.multicolour = multicolour;
    s.colour = {255, 255, 255};
    s.direction = 1;
    return s;
}

// Runs ticks and returns the number of the first tick that ran a step after `from`.
struct Clock {
    // Starts at 1000, so the first tick hands the preview 1016 ms and the tenth 1160 ms.
    uint32_t now = 1000;
    // Returns what the preview's Tick returns, true when a step ran; loops such as "while
    // (!clock.Tick(p))" wait for the first step, and "steps += clock.Tick(p)" counts steps.
    bool Tick(CLightPreview& p) {
        now += kTickMs;
        return p.Tick(now);
    }
};

// Column (0-22) of the brightest key in the middle row.
int BrightestColumn(const CLightPreview& p) {
    // Stays -1 when no key of row 2 is lit above -1, which cannot happen once the row holds any
    // key, because brightness is never below 0.
    int best = -1, bestValue = -1;
    for (int c = 0; c < kMatrixColumns; ++c) {
        uint8_t key = MatrixKey(c, 2);
        if (key == kNoKey) continue;
        const LedColour& led = p.Frame()[key];
        if (led.brightness > bestValue) {
            bestValue = led.brightness;
            best = c;
        }
    }
    return best;
}

}  // namespace

// Pins sample entries of the wheel and the breath curve: the curve peaks at 255 across entries 63
// and 64 and ends dark at 127. KeyPosition and MatrixKey must be each other's inverse for a key on
// the matrix.
TEST(LightTables, WheelAndCurveHoldTheirAnchorValues) {
    const auto& wheel = ColourWheel();
    EXPECT_EQ(wheel[0], (Rgb{255, 1, 0}));
    EXPECT_EQ(wheel[16], (Rgb{255, 81, 0}));
    EXPECT_EQ(wheel[32], (Rgb{248, 255, 0}));
    EXPECT_EQ(wheel[64], (Rgb{0, 255, 1}));
    EXPECT_EQ(wheel[96], (Rgb{0, 248, 255}));
    EXPECT_EQ(wheel[128], (Rgb{1, 0, 255}));
    EXPECT_EQ(wheel[160], (Rgb{255, 0, 248}));
    EXPECT_EQ(BreathCurve()[63], 255);
    EXPECT_EQ(BreathCurve()[64], 255);
    EXPECT_EQ(BreathCurve()[127], 0);
    int column = 0, row = 0;
    ASSERT_TRUE(KeyPosition(51, &column, &row));
    EXPECT_EQ(MatrixKey(column, row), 51);
    EXPECT_FALSE(KeyPosition(150, &column, &row));  // keys past the matrix have no place
}

// All 31 effects at brightness 0; key 51 is pressed every 10 ticks so reacting effects have
// something to show, and every custom colour is white, yet every shown colour must stay black
// after 200 ticks.
TEST(LightPreview, BrightnessZeroKeepsEveryLedDark) {
    for (int effect = 0; effect <= 30; ++effect) {
        SCOPED_TRACE(effect);
        CLightPreview preview(170, true);
        PreviewSettings s = Effect(effect);
        s.brightness = 0;
        preview.SetSettings(s);
        preview.SetCustomColours(std::vector<Rgb>(170, Rgb{255, 255, 255}));
        Clock clock;
        for (int t = 0; t < 200; ++t) {
            if (t % 10 == 0) preview.KeyPressed(51);
            clock.Tick(preview);
        }
        for (const auto& led : preview.Frame()) ASSERT_EQ(led.Shown(), Rgb{});
    }
}

TEST(LightPreview, StepsComeAtTheSpeedsPace) {
    struct Case {
        int effect, speed, ticksPerStep;
    } cases[] = {{5, 4, 1}, {5, 0, 10}, {4, 2, 5}, {1, 3, 3}, {17, 0, 3}, {19, 4, 3}, {29, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " speed " << c.speed);
        CLightPreview preview(170, true);
        preview.SetSettings(Effect(c.effect, c.speed));
        Clock clock;
        for (int t = 0; t < 60 * c.ticksPerStep; ++t) clock.Tick(preview);
        EXPECT_EQ(preview.StepCount(), 60u);
    }
}

// Breathing at speed 4 takes a step each tick, and the 1536 ticks cover twelve breaths of 128
// steps each.
TEST(LightPreview, MulticolourBreathingChangesColourOncePerBreath) {
    CLightPreview preview(15, false);
    preview.SetSettings(Effect(5, 4));
    Clock clock;
    std::vector<int> indices;
    for (int step = 0; step < 128 * 12; ++step) {
        clock.Tick(preview);
        // Records the colour index only when it changes, so each breath adds one entry.
        if (indices.empty() || indices.back() != preview.ColourIndex()) indices.push_back(preview.ColourIndex());
    }
    // Twelve colours a cycle, 16 wheel entries apart, then back to the first.
    ASSERT_EQ(indices.size(), 13u);
    // Entries 1 to 11 run 16, 32 up to 176; the thirteenth entry back at 0 shows the cycle
    // wrapping.
    for (size_t i = 1; i < 12; ++i) EXPECT_EQ(indices[i], static_cast<int>(i) * 16);
    EXPECT_EQ(indices[12], 0);
}

// Flash is effect 23, here in one colour, so the flash toggles between full white and dark.
TEST(LightPreview, FlashAtSpeedTwoTogglesEvery800Ms) {
    CLightPreview preview(15, false);
    preview.SetSettings(Effect(23, 2, false));
    Clock clock;
    std::vector<uint32_t> toggles;
    bool on = preview.FlashOn();
    for (int t = 0; t < 400; ++t) {
        clock.Tick(preview);
        if (preview.FlashOn() != on) {
            on = preview.FlashOn();
            toggles.push_back(clock.now);
        }
    }
    // Any gap between toggles must lie from 800 ms to 880 ms, the 80 ms being five 16 ms ticks.
    ASSERT_GE(toggles.size(), 6u);
    for (size_t i = 1; i < toggles.size(); ++i) {
        uint32_t gap = toggles[i] - toggles[i - 1];
        EXPECT_GE(gap, 800u);
        EXPECT_LE(gap, 800u + 5 * kTickMs);  // one step's granularity at speed 2
    }
    // While on, every LED shows the effect colour at full level.
    while (!preview.FlashOn()) clock.Tick(preview);
    // One more tick after the flash turns on, so the frame read is one drawn while on.
    clock.Tick(preview);
    EXPECT_EQ(preview.Frame()[0], (LedColour{255, 255, 255, 255}));
}

// Effect 28 follows the sequence given by SetSequence; before any is given the frame must stay
// fully dark.
TEST(LightPreview, EffectSequenceWithoutStepsIsDarkAndWithStepsFollowsThem) {
    CLightPreview preview(170, true);
    preview.SetSettings(Effect(28, 4));
    Clock clock;
    for (int t = 0; t < 20; ++t) clock.Tick(preview);
    for (const auto& led : preview.Frame()) EXPECT_EQ(led.brightness, 0);

    PreviewStep red, blue;
    red.colour = {255, 0, 0};
    red.timeMs = 200;
    blue.colour = {0, 0, 255};
    blue.timeMs = 200;
    // Two steps of 200 ms each; 30 ticks are 480 ms, long enough to reach both.
    preview.SetSequence({red, blue});
    std::set<uint8_t> blues;
    for (int t = 0; t < 30; ++t) {
        clock.Tick(preview);
        blues.insert(preview.Frame()[0].blue);
    }
    // Only 0 and 255 may appear in LED 0's blue channel, so no value between the red and blue
    // steps is shown.
    EXPECT_EQ(blues, (std::set<uint8_t>{0, 255}));  // both steps were shown
}

TEST(LightPreview, WavesMoveInTheChosenDirection) {
    // Effect, and ticks enough for its crest to cross a few columns.
    const struct { int effect, ticks; } cases[] = {{1, 12}, {14, 40}};
    for (const auto& c : cases) {
        for (int direction : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "effect " << c.effect << " direction " << direction);
            CLightPreview preview(170, true);
            PreviewSettings s = Effect(c.effect, 4, false);
            s.direction = direction;
            preview.SetSettings(s);
            Clock clock;
            clock.Tick(preview);
            int moves = 0, forward = 0;
            int last = BrightestColumn(preview);
            for (int t = 0; t < c.ticks; ++t) {
                clock.Tick(preview);
                int now = BrightestColumn(preview);
                if (now == last) continue;
                ++moves;
                // A move counts as forward when the column grows for direction 1 or shrinks for
                // direction 0, and it moves fewer than 10 columns, so a wrap from one edge to the
                // other is not counted.
                if ((direction == 1) == (now > last) && std::abs(now - last) < 10) ++forward;
                last = now;
            }
            EXPECT_GT(moves, 3);
            EXPECT_GE(forward, moves - 1);  // a wrap-around may jump back once
        }
    }
}

TEST(LightPreview, TurningEffectsTurnTheChosenWay) {
    // Follow the colour of one key of the second row, right of the centre, for two steps: on
    // that row a colour turning clockwise travels right, anticlockwise left.
    constexpr int kRow = 1, kStart = 15;
    // Gives the wheel index whose colour matches the LED exactly, or -1 for a colour that is no
    // wheel entry.
    auto wheelIndex = [](const LedColour& led) {
        const auto& wheel = ColourWheel();
        for (int i = 0; i < kWheelLength; ++i)
            if (wheel[i] == Rgb{led.red, led.green, led.blue}) return i;
        return -1;
    };
    for (int effect : {24, 30}) {
        for (int direction : {0, 1}) {  // anticlockwise, clockwise
            SCOPED_TRACE(testing::Message() << "effect " << effect << " direction " << direction);
            CLightPreview preview(170, true);
            PreviewSettings s = Effect(effect);
            s.direction = direction;
            preview.SetSettings(s);
            Clock clock;
            // Waits for the first step so the followed colour comes from a drawn frame.
            while (!clock.Tick(preview)) {
            }
            const int followed = wheelIndex(preview.Frame()[MatrixKey(kStart, kRow)]);
            ASSERT_GE(followed, 0);
            for (int steps = 0; steps < 2;) steps += clock.Tick(preview);
            int nearest = -1, nearestDistance = kWheelLength;
            // Searches only the right half of row 1, where key 15 lies, for the LED whose colour
            // is nearest the followed one around the wheel; wrapping is measured both ways, so
            // indices 1 and kWheelLength - 1 are 2 apart.
            for (int c = kMatrixColumns / 2; c < kMatrixColumns; ++c) {
                const int i = wheelIndex(preview.Frame()[MatrixKey(c, kRow)]);
                const int d = std::abs(i - followed);
                const int distance = std::min(d, kWheelLength - d);
                // LEDs off the wheel give -1 and are skipped here, whatever distance they
                // produced.
                if (i >= 0 && distance < nearestDistance) {
                    nearestDistance = distance;
                    nearest = c;
                }
            }
            // Clockwise must carry the colour at least two columns right of 15, anticlockwise at
            // least two columns left.
            if (direction == 1)
                EXPECT_GT(nearest, kStart + 1);
            else
                EXPECT_LT(nearest, kStart - 1);
        }
    }
}

TEST(LightPreview, StackPilesRowsFromTheChosenEdge) {
    constexpr int kColumn = 10;     // a column with a key in every row
    // Effect 17 with direction 4 must light the bottom row first, with direction 5 the top row.
    for (int direction : {4, 5}) {  // down to up, up to down
        SCOPED_TRACE(direction);
        CLightPreview preview(170, true);
        PreviewSettings s = Effect(17, 4, false);
        s.direction = direction;
        preview.SetSettings(s);
        Clock clock;
        const int first = direction == 4 ? kMatrixRows - 1 : 0;
        const int last = kMatrixRows - 1 - first;
        auto lit = [&](int row) { return preview.Frame()[MatrixKey(kColumn, row)].brightness > 0; };
        while (!clock.Tick(preview)) {
        }
        EXPECT_TRUE(lit(first));
        EXPECT_FALSE(lit(last));
        // Starts at 1 because the first step was already taken; after one step per row every row
        // of column 10 must be lit, and two further steps clear them all.
        for (int steps = 1; steps < kMatrixRows;) steps += clock.Tick(preview);
        for (int row = 0; row < kMatrixRows; ++row) EXPECT_TRUE(lit(row)) << row;
        for (int steps = 0; steps < 2;) steps += clock.Tick(preview);
        for (int row = 0; row < kMatrixRows; ++row) EXPECT_FALSE(lit(row)) << "cleared " << row;
    }
}

// Ripple is effect 8; with no key pressed after one tick every LED must be dark.
TEST(LightPreview, RipplesSpreadFromThePressedKey) {
    CLightPreview preview(170, true);
    preview.SetSettings(Effect(8, 4));
    Clock clock;
    clock.Tick(preview);
    for (const auto& led : preview.Frame()) EXPECT_EQ(led.brightness, 0);  // nothing pressed yet
    preview.KeyPressed(51);
    int column = 0, row = 0;
    ASSERT_TRUE(KeyPosition(51, &column, &row));
    clock.Tick(preview);
    clock.Tick(preview);
    clock.Tick(preview);
    // Three steps later the ring is three columns out on either side, in the same row.
    const uint8_t full = 255 * 255 >> 8;
    EXPECT_EQ(preview.Frame()[MatrixKey(column + 3, row)].brightness, full);
    EXPECT_EQ(preview.Frame()[MatrixKey(column - 3, row)].brightness, full);
    EXPECT_LT(preview.Frame()[51].brightness, full);  // the pressed key is fading
}

// The custom effect is 19; at brightness 2 the test expects level 135 with the user's colour
// unchanged.
TEST(LightPreview, CustomEffectShowsTheUsersColoursAtTheLevel) {
    CLightPreview preview(170, true);
    PreviewSettings s = Effect(19, 4);
    s.brightness = 2;
    preview.SetSettings(s);
    std::vector<Rgb> colours(10, Rgb{10, 20, 30});
    preview.SetCustomColours(colours);
    Clock clock;
    // Three ticks before reading, so at least one step has drawn the custom colours.
    for (int t = 0; t < 3; ++t) clock.Tick(preview);
    EXPECT_EQ(preview.Frame()[9], (LedColour{10, 20, 30, 135}));
    // Only ten colours were given, so LED 10 onward has none and stays dark.
    EXPECT_EQ(preview.Frame()[10].brightness, 0);  // no colour given: dark
}
