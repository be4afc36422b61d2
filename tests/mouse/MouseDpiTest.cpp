// DPI stage values and the DPI the page shows, the enable and select rules, report rate options
// and the correction bytes.
#include <gtest/gtest.h>

#include "mouse/MouseDpi.h"

namespace {

// Fields are sensor, DPI per step, largest stage value and DPI at stage 0, in the order of the
// protocol test's device info comment. kOther is a single slope: stage 15 shows 100 + 15 × 100 =
// 1600.
constexpr DpiScale kOther{0x1234, 100, 160, 100};
// Sensor 0x3325 has a second slope. Up to stage 48 each step adds 100, so stage 48 shows 4900.
// Past it each stage adds 200, so stage 49 shows 5100 and stage 100 shows 4900 + 52 × 200 = 15300.
constexpr DpiScale kTwoSlope{0x3325, 100, 100, 100};

// Builds a stage with only its enable flag and X value set, for the enable and select tests.
DpiStageRecord Stage(uint8_t enabled, uint16_t x = 0) {
    DpiStageRecord r;
    r.enabled = enabled;
    r.SetDpiX(x);
    return r;
}

TEST(MouseDpi, ScaleComesFromTheDeviceInfo) {
    const uint8_t info[34] = {0x01, 0x02, 0,    0,    0,    0x0B, 0x08, 0,
                              0,    0x25, 0x33, 0x32, 0x08, 0x02, 0x64, 0x00};
    EXPECT_EQ(DpiScaleFromInfo(info), (DpiScale{0x3325, 50, 520, 100}));
    // A span of 15 bytes yields the default DpiScale, so the info must reach at least 16 bytes.
    EXPECT_EQ(DpiScaleFromInfo(std::span<const uint8_t>(info, 15)), DpiScale{});
}

TEST(MouseDpi, StageValueShownAsDpi) {
    struct Case {
        DpiScale scale;
        int stage;
        int dpi;
    };
    for (const Case& c : {Case{kOther, 15, 1600}, Case{kOther, 0, 100}, Case{kOther, 60, 6100},
                          Case{kTwoSlope, 50, 5300}, Case{kTwoSlope, 48, 4900},
                          Case{kTwoSlope, 49, 5100}, Case{kTwoSlope, 10, 1100}}) {
        EXPECT_EQ(StageToDpi(c.scale, c.stage), c.dpi) << c.scale.sensor << " " << c.stage;
    }
}

TEST(MouseDpi, TypedDpiSnapsToTheGridWithinTheStageRange) {
    struct Case {
        const char* name;
        DpiScale scale;
        const char* text;
        int stage;
        int shown;
    };
    // Typed text is parsed, clamped to the stage range and snapped down to a stage. 1650 lands on
    // stage 15 (1600), and 5000 lands on stage 48 (4900) because the next stage is 5100. Empty,
    // non-numeric, negative and overflowing text, and a zero step, all give stage 0.
    const Case cases[] = {
        {"between two stages", kOther, "1650", 15, 1600},
        {"below the base", kOther, "50", 0, 100},
        {"empty", kOther, "", 0, 100},
        {"not a number", kOther, "12ab", 0, 100},
        {"negative", kOther, "-300", 0, 100},
        {"past the largest stage", kOther, "99999", 160, 16100},
        {"too long for an int", kOther, "99999999999", 0, 100},
        {"on the knee", kTwoSlope, "4900", 48, 4900},
        {"just under the knee", kTwoSlope, "4899", 47, 4800},
        {"above 5000, second slope", kTwoSlope, "5300", 50, 5300},
        {"between knee and 5000", kTwoSlope, "5000", 48, 4900},
        {"just under a step", kTwoSlope, "5299", 49, 5100},
        {"past the largest stage", kTwoSlope, "30000", 100, 15300},
        {"a mouse without a step", DpiScale{0x1234, 0, 10, 100}, "900", 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stage = DpiToStage(c.scale, TypedDpi(c.text));
        EXPECT_EQ(stage, c.stage);
        EXPECT_EQ(StageToDpi(c.scale, stage), c.shown);
    }
}

TEST(MouseDpi, TypingTheShownDpiGivesBackItsStageOnBothSlopes) {
    for (const DpiScale& scale : {kOther, kTwoSlope, DpiScale{0x3325, 50, 520, 100}}) {
        // Every stage from 0 to maxStage must survive the round trip through its shown DPI, which
        // pins the knee at stage 48 from both directions.
        for (int v = 0; v <= scale.maxStage; ++v) {
            ASSERT_EQ(DpiToStage(scale, StageToDpi(scale, v)), v) << scale.sensor << " " << v;
        }
    }
}

TEST(MouseDpi, EditAcceptsUpToTheDpiOfTheLargestStage) {
    // 16100 is 100 + 160 × 100. 15300 is the two-slope value of stage 100.
    EXPECT_EQ(MaxEditDpi(kOther), 16100);
    EXPECT_EQ(MaxEditDpi(kTwoSlope), 15300);
}

TEST(MouseDpi, EnableChecksKeepTheActiveAndTheLastStageOn) {
    struct Case {
        const char* name;
        std::vector<DpiStageRecord> stages;
        int active;
        std::array<bool, 5> available;
    };
    // The active stage's check is never available, and neither is the only stage still on. Slots
    // past the end of the list stay available, as in the three-stage case where slots 3 and 4 are
    // true.
    const Case cases[] = {
        {"all on",
         {Stage(1), Stage(1), Stage(1), Stage(1), Stage(1)},
         0,
         {false, true, true, true, true}},
        {"two on",
         {Stage(0), Stage(1), Stage(0), Stage(1), Stage(0)},
         1,
         {true, false, true, true, true}},
        {"the last one on is the active one",
         {Stage(0), Stage(0), Stage(0), Stage(1)},
         3,
         {true, true, true, false, true}},
        {"the last one on is not the active one",
         {Stage(0), Stage(0), Stage(1)},
         0,
         {false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnableCheckAvailable(c.stages, c.active), c.available);
    }
}

TEST(MouseDpi, SwitchingStagesOnAndOff) {
    std::vector<DpiStageRecord> stages = {Stage(1), Stage(0), Stage(1), Stage(1)};
    // SetStageEnabled refuses to switch off the active stage, and refuses indices outside 0 to 4.
    // After stages 3 and 2 go off, only stage 0 is on.
    EXPECT_FALSE(SetStageEnabled(stages, 0, 0, false)) << "the active stage stays on";
    EXPECT_TRUE(SetStageEnabled(stages, 0, 3, false));
    EXPECT_TRUE(SetStageEnabled(stages, 0, 2, false));
    EXPECT_EQ(stages[2].enabled, 0);
    // Stage 0 is the last one on now; switching another on frees every check but the active.
    EXPECT_EQ(EnableCheckAvailable(stages, 0),
              (std::array<bool, 5>{false, true, true, true, true}));
    EXPECT_TRUE(SetStageEnabled(stages, 0, 4, true));
    ASSERT_EQ(stages.size(), 5u) << "a short list grows to the stage switched";
    EXPECT_EQ(stages[4].enabled, 1);
    EXPECT_FALSE(SetStageEnabled(stages, 0, 5, true));
    EXPECT_FALSE(SetStageEnabled(stages, 0, -1, true));
}

TEST(MouseDpi, SelectingAStageRestoresEverySliderValue) {
    DpiStageRecord kept = Stage(1, 7);
    kept.separateXY = 1;
    kept.SetDpiY(33);
    kept.red = 9;
    std::vector<DpiStageRecord> stages = {kept, Stage(1, 8)};
    int active = 0;
    // SelectStage takes the five slider values as the X DPI of every stage, grows the list to five
    // and switches the chosen stage on. Other fields of the existing stages are left as they were.
    ASSERT_TRUE(SelectStage(stages, active, 3, {11, 12, 13, 14, 15}));
    EXPECT_EQ(active, 3);
    ASSERT_EQ(stages.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stages[i].DpiX(), 11 + i);
    EXPECT_EQ(stages[3].enabled, 1) << "the mouse never switches to a stage that is off";
    EXPECT_EQ(stages[0].separateXY, 1);
    EXPECT_EQ(stages[0].DpiY(), 33);
    EXPECT_EQ(stages[0].red, 9);
    // Index 5 is refused, and active keeps its value.
    EXPECT_FALSE(SelectStage(stages, active, 5, {}));
    EXPECT_EQ(active, 3);
}

TEST(MouseDpi, ReportRateOptionAndCorrectionBytes) {
    // Report rate options 0 to 4 pass through; anything else shows as option 0.
    for (auto [option, shown] : {std::pair{-1, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 0}, {300, 0}}) {
        EXPECT_EQ(ReportRateOption(option), shown) << option;
    }
    const CorrectionEntry off{8, 2, 0, "1mm"};
    const CorrectionEntry on{16, 4, 1, "2mm"};
    const CorrectionEntry alsoOn{24, 6, 2, "3mm"};
    using Pair = std::array<uint8_t, 2>;
    EXPECT_EQ(CorrectionBytes({}), (Pair{0, 0}));
    EXPECT_EQ(CorrectionBytes(std::vector{off}), (Pair{0, 0}));
    // The first entry switched on decides the pair: its second value, then its first, so on gives
    // {4, 16} and the later alsoOn is not used. With no entry on, the pair is {0, 0}.
    EXPECT_EQ(CorrectionBytes(std::vector{off, on, alsoOn}), (Pair{4, 16}));
}

}  // namespace
