// Sound records from the recorder program: what is taken from them, the running band means
// over frame differences, and the level the keyboard's audio bars get.
#include <gtest/gtest.h>

#include <numeric>

#include "keyboard/light/AudioBandMeter.h"
#include "keyboard/light/AudioLightEdit.h"

namespace {

// Each value becomes four bytes, low byte first: -2 becomes FE FF FF FF. The cast to uint32_t
// first keeps the shift of a negative value well defined.
std::vector<uint8_t> Bytes(const std::vector<int32_t>& values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

}  // namespace

// The cases show that identifier 1 carries a frame of at most 500 values, with longer ones cut.
// Identifier 2 carries at most 6 level values. Any other identifier, an empty record, or a length
// that is not a multiple of four is refused.
TEST(RecorderRecord, OnlyWholeFramesAndLevelBlocksAreTaken) {
    const std::vector<int32_t> six = {1, -2, 3, 4, 5, 6};
    const struct {
        uint64_t id;
        std::vector<uint8_t> bytes;
        bool taken;
        size_t values;
    } cases[] = {
        {1, Bytes(std::vector<int32_t>(500, 7)), true, 500},
        {1, Bytes(std::vector<int32_t>(600, 7)), true, 500},  // more than a frame is cut
        {1, Bytes({9}), true, 1},                             // short frames are taken
        {2, Bytes(six), true, 6},
        {2, Bytes(std::vector<int32_t>(9, 1)), true, 6},
        {1, {}, false, 0},                                    // empty
        {1, {1, 2, 3}, false, 0},                             // not whole values
        {2, {1, 2, 3, 4, 5}, false, 0},
        {3, Bytes(six), false, 0},                            // another identifier
        {10, Bytes(std::vector<int32_t>(10, 0)), false, 0},
    };
    for (const auto& c : cases) {
        const auto record = ParseRecorderRecord(c.id, c.bytes);
        // ASSERT ends the test at the first case that is wrongly taken or refused, so values are
        // only checked on a record that exists.
        ASSERT_EQ(record.has_value(), c.taken) << c.id << " " << c.bytes.size();
        if (record) EXPECT_EQ(record->values.size(), c.values);
    }
    // Decoding -2 back checks the sign as well as the byte order.
    const auto levels = ParseRecorderRecord(2, Bytes(six));
    EXPECT_EQ(levels->values, six) << "little-endian, signed";
}

TEST(AudioBandMeter, MeansCarryOverAndTheKeyboardIsFedEveryThirdFrame) {
    AudioBandMeter meter;
    AudioBandMeter::Bands bands{};
    // Band 0 sees values 0..4; the fifth (index 4) takes no part.
    std::vector<int32_t> frame(500, 0);
    frame[0] = 100, frame[1] = 200, frame[2] = -300, frame[3] = 400, frame[4] = 1000000;
    EXPECT_FALSE(meter.TakeFrame(frame, bands));
    // Against the all-zero start, -300 counts as 300, so band 0 gets 1000 / 4 = 250.
    EXPECT_EQ(meter.Means()[0], (100u + 200 + 300 + 400) / 4);
    EXPECT_EQ(meter.Means()[1], 0u);
    // The same frame again: no differences, so each mean is divided by 4.
    EXPECT_FALSE(meter.TakeFrame(frame, bands));
    // With no differences the carried mean is divided by four in integer steps: 250 / 4 = 62.
    EXPECT_EQ(meter.Means()[0], 250u / 4);
    EXPECT_TRUE(meter.TakeFrame(frame, bands)) << "the third frame feeds the keyboard";
    // On the third frame the mean falls to 62 / 4 = 15, and that is the value the keyboard's bands
    // receive.
    EXPECT_EQ(bands[0], 62u / 4);
    int fed = 0;
    // Frames 4 to 12 feed at 6, 9 and 12, giving three.
    for (int i = 0; i < 9; ++i) fed += meter.TakeFrame(frame, bands) ? 1 : 0;
    EXPECT_EQ(fed, 3);
}

TEST(AudioBandMeter, ExtremeSamplesNeitherOverflowNorWrap) {
    AudioBandMeter meter;
    AudioBandMeter::Bands bands{};
    std::vector<int32_t> low(500, INT32_MIN), high(500, INT32_MAX);
    meter.TakeFrame(low, bands);
    // Each value swings by INT32_MAX - INT32_MIN = 4294967295, which only fits an unsigned 32-bit
    // or wider sum.
    meter.TakeFrame(high, bands);
    EXPECT_EQ(meter.Means()[3], 0xFFFFFFFFu) << "a full swing saturates, it does not wrap";
    std::vector<int32_t> mixed(500, INT32_MAX);
    mixed[15] = INT32_MIN;  // band 3: one value swings back fully, three stay
    meter.TakeFrame(mixed, bands);
    // At four values per band, band 3 covers indices 12 to 15, so index 15 is the one swinging
    // value.
    EXPECT_GT(meter.Deviations()[3], 0x40000000u) << "squares beyond 64 bits are not lost";
}

TEST(AudioBandMeter, LevelRisesWithTheBands) {
    const struct {
        uint32_t each;
        int level;
    } cases[] = {{0, 0}, {1000, 13}, {2000, 25}, {4001, 5}};
    for (const auto& c : cases) {
        AudioBandMeter::Bands bands;
        // Filling every band with the same value makes the level depend on a single number per
        // case.
        bands.fill(c.each);
        EXPECT_EQ(AudioLevelFromBands(bands), c.level) << c.each;
    }
}

TEST(AudioLightEdit, ColoursGoToTheChosenSide) {
    AudioLightInfo r;
    // Before any side is chosen, a preset colour 0x102030 is split into red 0x10, green 0x20 and
    // blue 0x30 on the background.
    r = ApplyAudioLightAction(r, AudioLightAction::PresetColour, 0x102030);
    EXPECT_EQ((std::array<int, 3>{r.backRed, r.backGreen, r.backBlue}), (std::array<int, 3>{0x10, 0x20, 0x30}));
    r = ApplyAudioLightAction(r, AudioLightAction::ChooseForeground, 0);
    r = ApplyAudioLightAction(r, AudioLightAction::Green, 300);
    r = ApplyAudioLightAction(r, AudioLightAction::Blue, -5);
    EXPECT_EQ(r.foreGreen, 255) << "typed values are limited to a byte";
    EXPECT_EQ(r.foreBlue, 0);
    EXPECT_EQ(r.backGreen, 0x20) << "the background keeps its colour";
    // The colour is packed as 0xRRGGBB from the chosen side: foreground red 0, green 255, blue 0
    // gives 0x00FF00.
    EXPECT_EQ(AudioTargetColour(r), 0x00FF00u);
    r = ApplyAudioLightAction(r, AudioLightAction::DarkBackground, 0);
    EXPECT_EQ(r.backRed | r.backGreen | r.backBlue, 0);
    EXPECT_EQ(r.foreGreen, 255);
    // A mode past the range is held at the last one.
    r = ApplyAudioLightAction(r, AudioLightAction::Mode, 9);
    EXPECT_EQ(r.audioMode, kAudioLightModes - 1);
    // Multicolour records a flag, 1, not the value 7 passed with it.
    r = ApplyAudioLightAction(r, AudioLightAction::Multicolour, 7);
    EXPECT_EQ(r.sevenColours, 1);
}
