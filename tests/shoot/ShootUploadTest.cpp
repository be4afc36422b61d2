// The fire-key image reaches the emulated mouse over the cable and through the receiver: the
// same 56-byte chunks either way, the region holding exactly what was built, and every refusal
// on the way returned to the page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "channel/ChannelRig.h"
#include "device/ReportCommands.h"
#include "device/ReportFrame.h"
#include "device/ReportResult.h"
#include "mouse/shoot/ShootImage.h"
#include "mouse/shoot/ShootUpload.h"
#include "support/TempDir.h"
#include "vdev/FirmwareCommands.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Thirty bullets on every gun, each event distinct so a misplaced chunk shows.
Bytes FullImage() {
    ShootGunEvents guns;
    for (int gun = 0; gun < kShootGunCount; ++gun) {
        Json::Value file;
        for (int k = 0; k < kShootBulletCount; ++k)
            StoreShootBullet(file, k, {k + gun, k % 2 == 0, 30 - k, gun % 2 == 0, 60 + 7 * k});
        guns[static_cast<size_t>(gun)] = ShootDeviceEvents(file);
    }
    return BuildShootImage(guns);
}

std::vector<Bytes> FramesOf(const ChannelRig& rig, uint8_t command) {
    std::vector<Bytes> out;
    for (const Bytes& f : rig.Sent())
        if (f.size() == report::kFrameSize && f[report::kCommandByte] == command) out.push_back(f);
    return out;
}

class ShootUpload : public ::testing::TestWithParam<int> {};

TEST_P(ShootUpload, WholeImageInFiftyThreeChunksOfFiftySix) {
    ChannelRig rig(MouseModel(GetParam() == 2), GetParam());
    const Bytes image = FullImage();
    ASSERT_EQ(image.size(), 2920u);
    std::array<uint8_t, 34> info{};
    ASSERT_EQ(SendShootImage(rig.channel, image, &info), report::kOk);
    EXPECT_EQ(info[1], 0x02) << "the device info record was read again";

    // The region holds the image byte for byte.
    EXPECT_EQ(rig.firmware.FixedChunks(), image);
    const auto frames = FramesOf(rig, report::kCmdWriteFixedChunks);
    ASSERT_EQ(frames.size(), 53u);
    for (size_t i = 0; i < frames.size(); ++i) {
        const size_t offset = frames[i][5] | (frames[i][6] << 8);
        EXPECT_EQ(offset, 56 * i) << "chunk " << i;
        EXPECT_EQ(frames[i][report::kLengthByte], i + 1 < frames.size() ? 56 : 8) << i;
    }
    // The first report, as bytes: 0x55AA, 2920, four guns, gun 0 at 24 with 180 events, its
    // first event a 10 ms left click down.
    const Bytes head(frames[0].begin() + 3, frames[0].begin() + 40);
    EXPECT_EQ(head, (Bytes{0x17, 0x38, 0x00, 0x00, 0x00,                     // command .. status
                           0xAA, 0x55, 0x68, 0x0B, 0x04, 0x00, 0, 0, 0, 0,  // header
                           0, 0, 0, 0, 0, 0,                                 //
                           0x18, 0x00, 0xEC, 0x02, 0xC0, 0x05, 0x94, 0x08,  // gun offsets
                           0xB4, 0x00, 0x00, 0x00,                          // 180 events
                           0x0A, 0x00, 0x81, 0x01}));
    EXPECT_EQ(rig.firmware.BeginCount(), 1);
    EXPECT_EQ(rig.firmware.EndCount(), 1);
    // Bracketed: begin before the first chunk, end after the last.
    const auto sent = rig.Sent();
    size_t first = sent.size(), last = 0, begin = sent.size(), end = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        const uint8_t c = sent[i][report::kCommandByte];
        if (c == report::kCmdWriteFixedChunks) first = std::min(first, i), last = i;
        if (c == report::kCmdBegin) begin = i;
        if (c == report::kCmdEnd) end = i;
    }
    EXPECT_LT(begin, first);
    EXPECT_GT(end, last);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShootUpload, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 2 ? "Receiver" : "Direct"; });

TEST(ShootUploadFaults, RefusalsComeBackAsResults) {
    const Bytes image = FullImage();
    {
        // The mouse refuses chunk 10: the result says so and the transfer is still closed.
        ChannelRig rig(MouseModel(false), 1);
        FirmwareFault fault;
        fault.kind = FirmwareFaultKind::StatusRefused;
        fault.command = report::kCmdWriteFixedChunks;
        fault.skipFrames = 10;
        rig.firmware.InjectFault(fault);
        EXPECT_EQ(SendShootImage(rig.channel, image), report::kStatusRefusedResult);
        EXPECT_EQ(FramesOf(rig, report::kCmdWriteFixedChunks).size(), 11u);
        EXPECT_EQ(rig.firmware.EndCount(), 1);
        // The next upload goes through whole.
        EXPECT_EQ(SendShootImage(rig.channel, image), report::kOk);
        EXPECT_EQ(rig.firmware.FixedChunks(), image);
    }
    {
        // A refused begin sends no data.
        ChannelRig rig(MouseModel(false), 1);
        FirmwareFault fault;
        fault.kind = FirmwareFaultKind::StatusRejected;
        fault.command = report::kCmdBegin;
        rig.firmware.InjectFault(fault);
        EXPECT_EQ(SendShootImage(rig.channel, image), report::kStatusRejectedResult);
        EXPECT_TRUE(FramesOf(rig, report::kCmdWriteFixedChunks).empty());
    }
    {
        // An image larger than the mouse's region is refused by the mouse, not truncated.
        ChannelRig rig(MouseModel(false), 1);
        Bytes tooBig = image;
        tooBig.resize(image.size() + 1);
        EXPECT_EQ(SendShootImage(rig.channel, tooBig), report::kStatusRefusedResult);
    }
    {
        // The receiver's mouse is switched off: nothing is sent.
        ChannelRig rig(MouseModel(true), 2);
        rig.firmware.SetWirelessOnline(false);
        EXPECT_EQ(SendShootImage(rig.channel, image), report::kReceiverUnreachable);
        EXPECT_TRUE(FramesOf(rig, report::kCmdWriteFixedChunks).empty());
        EXPECT_EQ(rig.firmware.BeginCount(), 0);
    }
    {
        // No device: no traffic at all.
        ChannelRig rig(MouseModel(false), 1);
        rig.channel.SetOpen(false);
        EXPECT_EQ(SendShootImage(rig.channel, image), report::kNoReply);
        EXPECT_TRUE(rig.Sent().empty());
    }
}

TEST(ShootConsole, DumpsTheRegionAChunkALine) {
    ChannelRig rig(MouseModel(false), 1);
    const Bytes image = FullImage();
    ASSERT_EQ(SendShootImage(rig.channel, image), report::kOk);
    TempDir dir;
    std::string reply;
    ASSERT_TRUE(HandleFirmwareCommand(rig.firmware, {"shoot", "mouse", dir / "shoot.txt"}, &reply));
    EXPECT_EQ(reply, "fire-key region written to " + dir / "shoot.txt");
    std::ifstream in(dir / "shoot.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[0].substr(0, 3 * 28 - 1),
              "AA 55 68 0B 04 00 00 00 00 00 00 00 00 00 00 00 18 00 EC 02 C0 05 94 08 B4 00 00 00");
    EXPECT_EQ(lines[52].size(), 8u * 3 - 1);
    ASSERT_TRUE(HandleFirmwareCommand(rig.firmware, {"shoot", "mouse"}, &reply));
    EXPECT_EQ(reply, "usage: shoot DEVICE FILE");
}

}  // namespace
