// The headset's LED frames: the values, the twelve reports in their order, the reused buffer's
// byte 10, and a report that fails in the middle of a frame.
#include <gtest/gtest.h>

#include "device/CDeviceCore.h"
#include "headset/HeadsetLedFrame.h"
#include "mousepad/PadRig.h"

namespace {

// Each value is scaled as value x brightness / 256, rounded down, then capped. For example, 200 x
// 135 / 256 = 105.5 gives 105, 255 x 255 / 256 = 254 is cut to 247, and 1 x 255 / 256 gives 0.
TEST(HeadsetLedFrame, ValuesAreScaledByBrightnessAndCappedAt247) {
    struct Case {
        uint8_t r, g, b, brightness;
        std::array<uint8_t, 3> sent;
    };
    const Case cases[] = {
        {255, 255, 255, 255, {247, 247, 247}},
        {200, 100, 0, 135, {105, 52, 0}},
        {255, 0, 10, 0, {0, 0, 0}},
        {250, 248, 1, 255, {247, 247, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LedValues(PackLedColour(c.r, c.g, c.b, c.brightness)), c.sent)
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " at " << int(c.brightness);
}

TEST(HeadsetLedFrame, TwelveReportsInOrderWithByteTenFromTheReportBefore) {
    std::array<uint32_t, kHeadsetLedCount> records{};
    // LED i: red 10 + i, green 40 + i, blue 80 + i, at full brightness (255 scales x 255/256).
    for (int i = 0; i < kHeadsetLedCount; ++i)
        records[static_cast<size_t>(i)] = PackLedColour(static_cast<uint8_t>(10 + i),
                                                         static_cast<uint8_t>(40 + i),
                                                         static_cast<uint8_t>(80 + i), 255);
    const LedFrame frame = BuildHeadsetLedFrame(records);
    // Each colour (column 2: red, green, blue) is sent in four reports, under 0x22 and under 0x44,
    // as a first half and a second half. Byte 2 values 0xAA to 0xAC carry LEDs 0 to 6 in bytes 4
    // to 10; 0xAD to 0xAF carry LEDs 7 to 12 in bytes 4 to 9.
    const uint8_t heads[12][3] = {{0x22, 0xAA, 0}, {0x22, 0xAD, 0}, {0x44, 0xAA, 0}, {0x44, 0xAD, 0},
                                  {0x22, 0xAB, 1}, {0x22, 0xAE, 1}, {0x44, 0xAB, 1}, {0x44, 0xAE, 1},
                                  {0x22, 0xAC, 2}, {0x22, 0xAF, 2}, {0x44, 0xAC, 2}, {0x44, 0xAF, 2}};
    for (size_t n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        const LedReport& r = frame[n];
        EXPECT_EQ(r[0], 0xFF);
        EXPECT_EQ(r[1], heads[n][0]);
        EXPECT_EQ(r[2], heads[n][1]);
        EXPECT_EQ(r[3], 0);
        const int colour = heads[n][2];
        const bool second = heads[n][1] >= 0xAD;
        const int first = second ? 7 : 0, count = second ? 6 : 7;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(r[4 + static_cast<size_t>(i)],
                      LedValues(records[static_cast<size_t>(first + i)])[static_cast<size_t>(colour)]);
        // A six-LED report still carries the seventh value of the report before it.
        if (second) {
            EXPECT_EQ(r[10], frame[n - 1][10]);
        }
        for (size_t b = 11; b < kLedReportSize; ++b) EXPECT_EQ(r[b], 0);
    }
    // frame[1] is the second red report, so its byte 10 is LED 6's red value taken from frame[0].
    EXPECT_EQ(frame[1][10], LedValues(records[6])[0]);
}

TEST(HeadsetLedFrame, FramesReachTheHeadsetAndAFailedReportDoesNotEndTheFrame) {
    PadRig rig("headset");
    ASSERT_TRUE(rig.opened);
    CHidInterface& hid = rig.core.CommandChannel().Interface(ChannelSide::Direct);
    std::array<uint32_t, kHeadsetLedCount> records{};
    records.fill(PackLedColour(200, 100, 0, 135));
    records[12] = PackLedColour(255, 255, 255, 255);
    const LedFrame frame = BuildHeadsetLedFrame(records);

    int n = 0;
    // The sender calls the writer for every report even after one fails, and returns how many
    // failed.
    const int failed = SendHeadsetLedFrame(frame, [&](const uint8_t* d, size_t len) {
        if (n++ == 5) return false;  // the sixth report is lost
        size_t written = 0;
        return hid.Write(d, len, &written, 100);
    });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(n, 12);
    // The headset counts 11 reports arrived, no complete frame and one report out of order.
    ASSERT_TRUE(PadRig::WaitFor([&] { return rig.Firmware().LedCheck().reports == 11; }));
    EXPECT_EQ(rig.Firmware().LedCheck().frames, 0);
    EXPECT_EQ(rig.Firmware().LedCheck().outOfOrder, 1);
    // The reports after the lost one still lit their LEDs: blue came through.
    EXPECT_EQ(rig.Firmware().HeadsetLed(1, 12)[2], 247);

    // The next frame arrives whole.
    EXPECT_EQ(SendHeadsetLedFrame(frame, [&](const uint8_t* d, size_t len) {
                  size_t written = 0;
                  return hid.Write(d, len, &written, 100);
              }),
              0);
    ASSERT_TRUE(PadRig::WaitFor([&] { return rig.Firmware().LedCheck().frames == 1; }));
    const auto check = rig.Firmware().LedCheck();
    EXPECT_EQ(check.overLimit, 0);
    EXPECT_EQ(check.badLength, 0);
    // LED 3 at 200, 100, 0 with brightness 135 scales to 105, 52, 0 as in the first test. The
    // white LED 12 is capped at 247.
    EXPECT_EQ(rig.Firmware().HeadsetLed(0, 3), (std::array<uint8_t, 3>{105, 52, 0}));
    EXPECT_EQ(rig.Firmware().HeadsetLed(1, 12), (std::array<uint8_t, 3>{247, 247, 247}));
}

}  // namespace
