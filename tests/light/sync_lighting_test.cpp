// Synchronised lighting without a thread: the common-mode table both ways, the step pace per
// speed, and the breathing and blink steps on counted ticks and a test clock.
#include <gtest/gtest.h>

#include "keyboard/light/LightTables.h"
#include "keyboard/light/SyncLighting.h"

namespace {

LightInfo Record(int effect, int speed = 4, int brightness = 4, int multicolour = 0) {
    LightInfo l;
    l.mode = static_cast<uint8_t>(effect);
    l.speed = static_cast<uint8_t>(speed);
    l.brightness = static_cast<uint8_t>(brightness);
    l.multiColor = static_cast<uint8_t>(multicolour);
    l.direction = 1;
    l.red = 10;
    l.green = 20;
    l.blue = 30;
    return l;
}

TEST(SyncModes, EveryListTranslatesThroughTheCommonMode) {
    const struct {
        const char* what;
        uint16_t type;
        int effect;
        int keyboard, mouse, mousepad, headset;  // -1: nothing changes
    } rows[] = {
        {"keyboard breathing", 1, 5, 5, 2, 2, 2},
        {"keyboard static", 1, 6, 6, 3, 3, 3},
        {"keyboard blink", 1, 23, 23, 4, 4, 4},
        {"keyboard colour cycle", 1, 4, 4, 1, 1, 1},
        {"keyboard off", 1, 20, 20, 9, 8, 8},
        {"keyboard through its receiver", 9, 5, 5, 2, 2, 2},
        {"mouse off", 2, 9, 20, 9, 8, 8},
        {"mousepad blink", 3, 4, 23, 4, 4, 4},
        {"headset off", 7, 8, 20, 9, 8, 8},
        {"keyboard reactive", 1, 7, -1, -1, -1, -1},
        {"mouse effect 6", 2, 6, -1, -1, -1, -1},
        {"headset effect 9", 7, 9, -1, -1, -1, -1},
    };
    for (const auto& r : rows) {
        SyncLighting sync;
        const bool taken = sync.Take(r.type, Record(r.effect));
        EXPECT_EQ(taken, r.keyboard >= 0) << r.what;
        if (!taken) {
            EXPECT_EQ(sync.Current().brightness, 0) << r.what << ": nothing taken";
            continue;
        }
        const int mode = sync.Current().mode;
        EXPECT_EQ(SyncLighting::EffectOf(SyncList::Keyboard, mode), r.keyboard) << r.what;
        EXPECT_EQ(SyncLighting::EffectOf(SyncList::Mouse, mode), r.mouse) << r.what;
        EXPECT_EQ(SyncLighting::EffectOf(SyncList::MousePad, mode), r.mousepad) << r.what;
        EXPECT_EQ(SyncLighting::EffectOf(SyncList::Headset, mode), r.headset) << r.what;
    }
    // A device type outside the lists keeps the mode and takes the values.
    SyncLighting sync;
    ASSERT_TRUE(sync.Take(1, Record(23)));
    ASSERT_TRUE(sync.Take(0x55, Record(99, 2)));
    EXPECT_EQ(sync.Current().mode, SyncLighting::kBlink);
    EXPECT_EQ(sync.Current().speed, 2);
}

// The counted tick on which each of the first three steps runs.
std::vector<int> StepTicks(int speed) {
    SyncLighting sync;
    sync.Take(1, Record(6, speed));
    std::vector<int> steps;
    for (int tick = 1; tick <= 200 && steps.size() < 3; ++tick)
        if (sync.Advance(1, tick * 16u)) steps.push_back(tick);
    return steps;
}

TEST(SyncModes, TheSpeedSetsHowManyTicksPassBetweenSteps) {
    EXPECT_EQ(StepTicks(4), (std::vector<int>{7, 14, 21}));
    EXPECT_EQ(StepTicks(0), (std::vector<int>{28, 56, 84}));
    EXPECT_EQ(StepTicks(2), (std::vector<int>{18, 36, 54}));
    EXPECT_EQ(StepTicks(5), (std::vector<int>{1, 2, 3})) << "above 4: every pass";
    EXPECT_EQ(StepTicks(200), (std::vector<int>{1, 2, 3})) << "past the table: every pass";

    // Ticks slept through count as well; one pass still makes one step.
    SyncLighting sync;
    sync.Take(1, Record(6, 4));
    EXPECT_EQ(sync.TicksToNextStep(), 7);
    EXPECT_FALSE(sync.Advance(5, 80));
    EXPECT_EQ(sync.TicksToNextStep(), 2);
    EXPECT_TRUE(sync.Advance(30, 560));
    EXPECT_EQ(sync.TicksToNextStep(), 7);
}

TEST(SyncSteps, MulticolourBreathingMovesTheColourTwiceAroundTheDarkEnd) {
    SyncLighting sync;
    sync.Take(1, Record(5, 5, 4, 1));  // breathing, every pass, forward, multicolour
    std::vector<std::pair<int, int>> moves;  // (phase, colour index) whenever the colour moved
    int colourIndex = sync.Current().breathColour;
    for (int pass = 0; pass < 256; ++pass) {
        const auto c = sync.Advance(1, pass * 16u);
        ASSERT_TRUE(c);
        const auto& s = sync.Current();
        EXPECT_EQ(c->brightness, (255 * LightTables::BreathCurve()[s.breathPhase]) >> 8);
        EXPECT_EQ(Rgb(c->red, c->green, c->blue), LightTables::ColourWheel()[s.breathColour]);
        if (s.breathColour != colourIndex) moves.push_back({s.breathPhase, s.breathColour});
        colourIndex = s.breathColour;
    }
    // Two breaths: 16 + 16 at phases 0 and 1 of each.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 16}, {0, 32}, {1, 48}, {0, 64}}));

    // Without multicolour the common colour breathes, backwards from 0 to 127.
    SyncLighting plain;
    LightInfo l = Record(5, 5);
    l.direction = 0;
    plain.Take(1, l);
    const auto c = plain.Advance(1, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(plain.Current().breathPhase, 127);
    EXPECT_EQ(Rgb(c->red, c->green, c->blue), (Rgb{10, 20, 30}));
}

// The clock times at which the blink turns on or off over `ms`, stepping tick by tick.
std::vector<uint32_t> BlinkToggles(int speed, uint32_t ms) {
    SyncLighting sync;
    sync.Take(1, Record(23, speed));
    std::vector<uint32_t> toggles;
    uint8_t on = sync.Current().blinkOn;
    for (uint32_t now = 16; now <= ms; now += 16) {
        if (!sync.Advance(1, now)) continue;
        if (sync.Current().blinkOn != on) toggles.push_back(now);
        on = sync.Current().blinkOn;
    }
    return toggles;
}

TEST(SyncSteps, BlinkTogglesEvery5600MsAtSpeed0And1400MsAtSpeed4) {
    for (const auto& [speed, period] : {std::pair{0, 5600u}, std::pair{4, 1400u}}) {
        const std::vector<uint32_t> t = BlinkToggles(speed, 30000);
        ASSERT_GE(t.size(), 3u) << speed;
        for (size_t i = 1; i < t.size(); ++i) {
            EXPECT_GE(t[i] - t[i - 1], period) << speed;
            EXPECT_LT(t[i] - t[i - 1], period + 28 * 16u) << speed << ": within one step";
        }
    }
    // Dark between lit phases; lit in the common colour at the level.
    SyncLighting sync;
    sync.Take(1, Record(23, 4, 2));
    const auto lit = sync.Advance(7, 5000);
    ASSERT_TRUE(lit);
    EXPECT_EQ(sync.Current().blinkOn, 1);
    EXPECT_EQ(*lit, (LedColour{10, 20, 30, LightTables::BrightnessLevel(2)}));
    const auto dark = sync.Advance(7, 5000 + 1400);
    ASSERT_TRUE(dark);
    EXPECT_EQ(*dark, LedColour{});
}

TEST(SyncSteps, CycleStaticAndOff) {
    SyncLighting sync;
    sync.Take(2, Record(1, 5, 1));  // mouse colour cycle
    auto c = sync.Advance(1, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(sync.Current().cycle, 1);
    EXPECT_EQ(Rgb(c->red, c->green, c->blue), LightTables::ColourWheel()[1]);
    EXPECT_EQ(c->brightness, 80);
    for (int i = 0; i < 191; ++i) sync.Advance(1, 0);
    EXPECT_EQ(sync.Current().cycle, 0) << "the wheel wraps";
    sync.Take(3, Record(3, 5, 3));  // mousepad static
    EXPECT_EQ(*sync.Advance(1, 0), (LedColour{10, 20, 30, 195}));
    sync.Take(7, Record(8, 5));  // headset off
    EXPECT_EQ(*sync.Advance(1, 0), LedColour{});
}

}  // namespace
