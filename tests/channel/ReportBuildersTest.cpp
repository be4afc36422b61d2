// The shared command set against the emulated firmware, in-process: exact frames, chunking,
// result codes and the channel's refusals.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "ChannelRig.h"
#include "device/ReportBuilders.h"
#include "device/ReportFrame.h"
#include "device/ReportResult.h"
#include "platform/sys/Trace.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Deterministic bytes (seed + 7·i, wrapping at 256).
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

TEST(ReportFrame, ChecksumCoversBytesThreeToEnd) {
    uint8_t frame[64];
    // The second and third arguments land in bytes 3 and 4, the command and length bytes checked
    // elsewhere. The offset is stored little-endian in bytes 5 and 6.
    report::StartFrame(frame, 0x06, 0x38, 0x1234);
    for (int i = 8; i < 64; ++i) frame[i] = 0xFF;  // 56 * 255 + 6 + 0x38 + 0x34 + 0x12
    report::SealFrame(frame);
    // 14280 + 6 + 56 + 52 + 18 = 14412 = 0x384C, so byte 1 is 0x4C and byte 2 is 0x38. The sum is
    // kept to 16 bits, low byte first.
    const unsigned expected = (56 * 255 + 0x06 + 0x38 + 0x34 + 0x12) & 0xFFFF;
    EXPECT_EQ(frame[1], expected & 0xFF);
    EXPECT_EQ(frame[2], expected >> 8);
    EXPECT_EQ(frame[0], 0x04);
    EXPECT_EQ(frame[5], 0x34);
    EXPECT_EQ(frame[6], 0x12);
    EXPECT_TRUE(report::FrameChecksumValid(frame));
    // Flipping a byte inside the summed range breaks the checksum.
    frame[63] ^= 1;
    EXPECT_FALSE(report::FrameChecksumValid(frame));
    frame[63] ^= 1;
    frame[0] = 0x99;  // the ID is not summed
    EXPECT_TRUE(report::FrameChecksumValid(frame));
}

// Each builder's frames: command, per-report lengths and offsets, and payload bytes.
struct FrameCase {
    const char* name;
    int mode;
    std::function<int(CReportChannel&)> run;
    uint8_t command;
    std::vector<int> lengths;
    std::vector<int> offsets;
};

class BuilderFrames : public ::testing::TestWithParam<FrameCase> {};

// Every frame must be 64 bytes, with ID 0x04, the case's command, the expected length and
// little-endian offset, byte 7 zero and a valid checksum.
TEST_P(BuilderFrames, SendsExactFrames) {
    const FrameCase& c = GetParam();
    // Receiver mode 2 uses the receiver variant of the keyboard model.
    ChannelRig rig(KeyboardModel(c.mode == 2), c.mode);
    ASSERT_EQ(c.run(rig.channel), report::kOk);
    const auto sent = rig.Sent();
    ASSERT_EQ(sent.size(), c.lengths.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sent[i].size(), 64u);
        EXPECT_EQ(sent[i][0], 0x04);
        EXPECT_EQ(sent[i][3], c.command);
        EXPECT_EQ(sent[i][4], c.lengths[i]);
        EXPECT_EQ(sent[i][5] | (sent[i][6] << 8), c.offsets[i]);
        EXPECT_EQ(sent[i][7], 0);
        EXPECT_TRUE(report::FrameChecksumValid(sent[i].data()));
    }
}

// Shared source bytes for all write cases. Only as many bytes as each case passes are sent.
const Bytes kData512 = Pattern(512, 3);

int ReadInfo(CReportChannel& ch) {
    uint8_t info[34];
    return report::ReadDeviceInfo(ch, info, sizeof info);
}
// The blob size is set first: it, not the 512-byte buffer, bounds the read, as keys240 shows.
int ReadTable(CReportChannel& ch, uint16_t blob) {
    ch.SetBlobSize(blob);
    uint8_t table[512];
    return report::ReadKeyTable(ch, table, sizeof table);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuilderFrames,
    ::testing::
        Values(
            FrameCase{"begin",
                      1,
                      [](CReportChannel& ch) { return report::SendBegin(ch); },
                      0x01,
                      {0},
                      {0}},
            FrameCase{
                "end", 1, [](CReportChannel& ch) { return report::SendEnd(ch); }, 0x02, {0}, {0}},
            FrameCase{"lighting",
                      1,
                      [](CReportChannel& ch) { return report::SendLightingControl(ch); },
                      0x1C,
                      {0},
                      {0}},
            FrameCase{"infoDirect", 1, ReadInfo, 0x03, {34}, {0}},
            FrameCase{"infoReceiver", 2, ReadInfo, 0x03, {24, 10}, {0, 24}},
            FrameCase{"keys240Direct",
                      1,
                      [](CReportChannel& ch) { return ReadTable(ch, 240); },
                      0x07,
                      {56, 56, 56, 56, 16},
                      {0, 56, 112, 168, 224}},
            FrameCase{"keys240Receiver",
                      2,
                      [](CReportChannel& ch) { return ReadTable(ch, 240); },
                      0x07,
                      {24, 24, 24, 24, 24, 24, 24, 24, 24, 24},
                      {0, 24, 48, 72, 96, 120, 144, 168, 192, 216}},
            FrameCase{"keys512Direct",
                      1,
                      [](CReportChannel& ch) {
                          // 512 = 9·56 + 8, giving ten frames at offsets that step by 56.
                          return report::WriteKeyTable(ch, kData512.data(), 512, 0);
                      },
                      0x09,
                      {56, 56, 56, 56, 56, 56, 56, 56, 56, 8},
                      {0, 56, 112, 168, 224, 280, 336, 392, 448, 504}},
            FrameCase{"keyMapDirect",
                      1,
                      [](CReportChannel& ch) {
                          // The frames total 56 + 56 + 2 = 114 bytes, the map's size.
                          ch.SetBlobSize(342);
                          uint8_t map[114];
                          return report::ReadKeyMap(ch, map, sizeof map);
                      },
                      0x1B,
                      {56, 56, 2},
                      {0, 56, 112}},
            FrameCase{"readBlockAt",
                      1,
                      [](CReportChannel& ch) {
                          // A 30-byte read is a single frame at its own offset, 58.
                          uint8_t b[30];
                          return report::ReadBlock(ch, 58, b, sizeof b);
                      },
                      0x05,
                      {30},
                      {58}},
            FrameCase{
                "writeBlockReceiver",
                2,
                [](CReportChannel& ch) { return report::WriteBlock(ch, 128, kData512.data(), 66); },
                0x06,
                {24, 24, 18},
                {128, 152, 176}},
            FrameCase{"readPage",
                      1,
                      [](CReportChannel& ch) {
                          uint8_t b[100];
                          // Page 2 of 512 bytes starts at 1024. 100 = 56 + 44, so the frames are
                          // at 1024 and 1080.
                          return report::ReadPage(ch, 2, 512, b, sizeof b);
                      },
                      0x0A,
                      {56, 44},
                      {1024, 1080}},
            FrameCase{"writePage",
                      2,
                      [](CReportChannel& ch) {
                          // Page 1 starts at 512, and 30 bytes in receiver mode make 24 + 6.
                          return report::WritePage(ch, 1, 512, kData512.data(), 30);
                      },
                      0x0B,
                      {24, 6},
                      {512, 536}},
            FrameCase{
                "stream",
                1,
                [](CReportChannel& ch) { return report::StreamLeds(ch, kData512.data(), 120); },
                0x12,
                {56, 56, 8},
                {0, 56, 112}},
            FrameCase{
                "macro",
                1,
                [](CReportChannel& ch) { return report::WriteMacroData(ch, kData512.data(), 60); },
                0x15,
                {56, 4},
                {0, 56}},
            FrameCase{"fixedChunksReceiver",
                      2,
                      [](CReportChannel& ch) {
                          // In receiver mode this builder still uses 56-byte chunks (56 + 56 + 8),
                          // unlike the mode-sized builders.
                          return report::WriteFixedChunks(ch, kData512.data(), 120);
                      },
                      0x17,
                      {56, 56, 8},
                      {0, 56, 112}},
            FrameCase{
                "readShort",
                1,
                [](CReportChannel& ch) {
                    // Six bytes take a single frame at offset 0.
                    uint8_t b[6];
                    return report::ReadShort(ch, 0, b, sizeof b);
                },
                0x1A,
                {6},
                {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportBuilders, ReceiverKeyTableOf512TakesTwentyTwoReports) {
    ChannelRig rig(KeyboardModel(true), 2);
    // 512 = 21·24 + 8, so a receiver key table takes 22 frames.
    ASSERT_EQ(report::WriteKeyTable(rig.channel, kData512.data(), 512, 0), report::kOk);
    EXPECT_EQ(rig.Sent().size(), 22u);
    EXPECT_EQ(rig.firmware.KeyTable(), kData512);
}

TEST(ReportBuilders, DataRoundTripsThroughFirmwareMemory) {
    // Each written region must read back unchanged in both modes: a block at 29, and 342 bytes at
    // page 3 (offset 1536).
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        ChannelRig rig(KeyboardModel(mode == 2), mode);
        const Bytes block = Pattern(30, 11);
        ASSERT_EQ(report::WriteBlock(rig.channel, 29, block.data(), block.size()), report::kOk);
        Bytes back(30);
        ASSERT_EQ(report::ReadBlock(rig.channel, 29, back.data(), back.size()), report::kOk);
        EXPECT_EQ(back, block);

        const Bytes page = Pattern(342, 5);
        ASSERT_EQ(report::WritePage(rig.channel, 3, 512, page.data(), page.size()), report::kOk);
        Bytes pageBack(342);
        ASSERT_EQ(report::ReadPage(rig.channel, 3, 512, pageBack.data(), pageBack.size()),
                  report::kOk);
        EXPECT_EQ(pageBack, page);

        uint8_t info[34];
        ASSERT_EQ(report::ReadDeviceInfo(rig.channel, info, sizeof info), report::kOk);
        // The device info read back must equal the model's own 34 bytes.
        EXPECT_TRUE(std::equal(info, info + 34, rig.firmware.Model().deviceInfo.begin()));
    }
}

TEST(ReportBuilders, ClosedChannelSendsNothing) {
    ChannelRig rig(KeyboardModel(false));
    rig.channel.SetOpen(false);
    uint8_t buffer[512] = {};
    const std::vector<std::function<int()>> builders = {
        [&] { return report::SendBegin(rig.channel); },
        [&] { return report::ReadDeviceInfo(rig.channel, buffer, 34); },
        [&] { return report::WriteBlock(rig.channel, 0, buffer, 30); },
        [&] { return report::ReadKeyTable(rig.channel, buffer, 512); },
        [&] { return report::WriteKeyTable(rig.channel, buffer, 512, 0); },
        [&] { return report::WritePage(rig.channel, 0, 512, buffer, 30); },
        [&] { return report::StreamLeds(rig.channel, buffer, 30); },
        [&] { return report::ReadShort(rig.channel, 0, buffer, 6); },
    };
    // Every builder answers kNoReply on a closed channel, and none puts a frame on the wire.
    for (const auto& b : builders) EXPECT_EQ(b(), report::kNoReply);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(ReportBuilders, TransfersPastTheOffsetRangeAreRefusedBeforeAnyIo) {
    ChannelRig rig(KeyboardModel(false));
    uint8_t buffer[600] = {};
    // Page 127 of 512 bytes ends exactly at 0x10000; one byte more would wrap to address 0.
    EXPECT_EQ(report::ReadPage(rig.channel, 128, 512, buffer, 1), report::kNoReply);
    // 0xFFF0 + 17 = 0x10001 runs past the 16-bit range, so it is refused before any frame goes
    // out.
    EXPECT_EQ(report::WriteBlock(rig.channel, 0xFFF0, buffer, 17), report::kNoReply);
    EXPECT_TRUE(rig.Sent().empty());
    // 0xFFF0 + 16 ends exactly at 0x10000 and passes the range check. The device then refuses the
    // address as outside its settings space.
    EXPECT_EQ(report::WriteBlock(rig.channel, 0xFFF0, buffer, 16), report::kStatusRefusedResult);
}

TEST(ReportBuilders, BlobSizeAbove512IsRefusedAndKept) {
    CReportChannel channel;
    EXPECT_EQ(channel.BlobSize(), 512);
    EXPECT_TRUE(channel.SetBlobSize(240));
    // The refused 513 leaves the earlier 240 in place.
    EXPECT_FALSE(channel.SetBlobSize(513));
    EXPECT_EQ(channel.BlobSize(), 240);
    EXPECT_TRUE(channel.SetBlobSize(512));
    EXPECT_EQ(channel.BlobSize(), 512);
}

TEST(ReportBuilders, ModeChoosesChunkSize) {
    CReportChannel channel;
    // Before any mode is set, the chunk size is the receiver's 24.
    EXPECT_EQ(channel.ChunkSize(), 24);  // before any mode
    channel.SetMode(1);
    EXPECT_EQ(channel.ChunkSize(), 56);
    EXPECT_FALSE(channel.InReceiverMode());
    channel.SetMode(2);
    EXPECT_EQ(channel.ChunkSize(), 24);
    EXPECT_TRUE(channel.InReceiverMode());
    channel.SetMode(7);
    // A mode other than 1 or 2, such as 7, still gives the direct chunk size.
    EXPECT_EQ(channel.ChunkSize(), 56);
}

// Result codes, each from a real condition of the device or the wire.
TEST(ReportBuilders, ResultCodes) {
    uint8_t buffer[64] = {};
    {
        ChannelRig rig(KeyboardModel(false));
        // Each injected fault applies to the next transaction only: WriteBlock is refused, then
        // SendBegin is rejected.
        rig.firmware.InjectFault({FirmwareFaultKind::StatusRefused});
        EXPECT_EQ(report::WriteBlock(rig.channel, 0, buffer, 10), report::kStatusRefusedResult);
        rig.firmware.InjectFault({FirmwareFaultKind::StatusRejected});
        EXPECT_EQ(report::SendBegin(rig.channel), report::kStatusRejectedResult);
        // A real refusal: an address past the settings space.
        EXPECT_EQ(report::ReadBlock(rig.channel, 250, buffer, 20), report::kStatusRefusedResult);
        // Bank 1 is refused here as well, and without sending, so only the three earlier requests
        // are logged.
        EXPECT_EQ(report::WriteKeyTable(rig.channel, buffer, 512, 1), report::kBadBank);
        EXPECT_EQ(rig.Sent().size(), 3u);  // the bank refusal sent nothing
    }
    {
        ChannelRig rig(KeyboardModel(true), 2);
        // With the wireless link down, each transaction sends one frame and stops at
        // kReceiverUnreachable.
        rig.firmware.SetWirelessOnline(false);
        EXPECT_EQ(report::SendBegin(rig.channel), report::kReceiverUnreachable);
        EXPECT_EQ(report::ReadDeviceInfo(rig.channel, buffer, 34), report::kReceiverUnreachable);
        EXPECT_EQ(rig.Sent().size(), 2u);  // the transfer stopped at its first chunk
    }
    {
        ChannelRig rig(KeyboardModel(false));
        // Unplugging the port makes the request's write fail.
        rig.port.Unplug();
        EXPECT_EQ(report::SendBegin(rig.channel), report::kWriteFailed);
    }
}

TEST(ReportBuilders, ChunkedTransferStopsAtFirstFailingChunk) {
    ChannelRig rig(KeyboardModel(false));
    FirmwareFault fault{FirmwareFaultKind::StatusRefused};
    // Two frames pass before the refusal, so the third of the ten frames fails and no more are
    // sent.
    fault.skipFrames = 2;
    rig.firmware.InjectFault(fault);
    EXPECT_EQ(report::WriteKeyTable(rig.channel, kData512.data(), 512, 0),
              report::kStatusRefusedResult);
    EXPECT_EQ(rig.Sent().size(), 3u);
    // What went before the failure stays written.
    const Bytes table = rig.firmware.KeyTable();
    // The two accepted 56-byte chunks, 112 bytes, remain in the device's table.
    EXPECT_TRUE(std::equal(kData512.begin(), kData512.begin() + 112, table.begin()));
}

TEST(ReportBuilders, OnlineQuery) {
    {
        ChannelRig rig(KeyboardModel(false), 1);
        EXPECT_TRUE(rig.channel.IsOnline());
        EXPECT_TRUE(rig.Sent().empty());  // direct mode asks nothing
    }
    // In receiver mode each IsOnline call sends one query with command 0xAA. A refused reply also
    // counts as offline.
    ChannelRig rig(MouseModel(true), 2);
    EXPECT_TRUE(rig.channel.IsOnline());
    rig.firmware.SetWirelessOnline(false);
    EXPECT_FALSE(rig.channel.IsOnline());
    rig.firmware.SetWirelessOnline(true);
    rig.firmware.InjectFault({FirmwareFaultKind::StatusRefused});
    EXPECT_FALSE(rig.channel.IsOnline());
    const auto sent = rig.Sent();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& frame : sent) EXPECT_EQ(frame[3], 0xAA);
}

TEST(ReportBuilders, TraceShowsRequestAndReplyButNotTheStream) {
    std::vector<std::string> lines;
    SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
    ChannelRig rig(KeyboardModel(false));
    ASSERT_EQ(report::SendBegin(rig.channel), report::kOk);
    uint8_t leds[30] = {};
    ASSERT_EQ(report::StreamLeds(rig.channel, leds, sizeof leds), report::kOk);
    SetTraceSink({});
    // The SendBegin transaction traces three lines per direction, each starting with a label, and
    // the stream adds none.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "命令");
    EXPECT_EQ(lines[1],
              "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
              "00 00 00 00  00 00 00 00");
    EXPECT_EQ(lines[3], "返回");
    EXPECT_EQ(lines[4].substr(0, 11), "04 01 00 01");
}

// The channel reads twice: a reply after the first time-out is still this transaction's; one
// after the second belongs to nobody and must not be taken for the next transaction's.
TEST(ReportBuilders, LateRepliesAreTakenByTheSecondReadOrDropped) {
    ChannelRig rig(KeyboardModel(false));
    const Bytes first = Pattern(10, 1), second = Pattern(10, 90);
    // Two known blocks, at 0 and at 100, so a stale reply carrying the first cannot pass for the
    // second.
    ASSERT_EQ(report::WriteBlock(rig.channel, 0, first.data(), 10), report::kOk);
    ASSERT_EQ(report::WriteBlock(rig.channel, 100, second.data(), 10), report::kOk);
    auto replies = [&] {
        size_t n = 0;
        for (const LoggedFrame& f : rig.firmware.Log().Snapshot())
            if (f.direction == LoggedFrame::Direction::ToHost) ++n;
        return n;
    };

    FirmwareFault late{FirmwareFaultKind::LateReply};
    late.delayMs = 1100;  // after the first read's time-out, within the second's
    rig.firmware.InjectFault(late);
    Bytes got(10);
    EXPECT_EQ(report::ReadBlock(rig.channel, 0, got.data(), 10), report::kOk);
    EXPECT_EQ(got, first);

    late.delayMs = 2100;  // after both
    rig.firmware.InjectFault(late);
    const size_t before = replies();
    EXPECT_EQ(report::ReadBlock(rig.channel, 0, got.data(), 10), report::kNoReply);
    // Polls up to 200 × 10 ms until the stale reply has been sent.
    for (int i = 0; i < 200 && replies() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(replies(), before);  // the stale reply has landed
    // This read must return the block at 100, not the stale reply to the earlier read at 0.
    ASSERT_EQ(report::ReadBlock(rig.channel, 100, got.data(), 10), report::kOk);
    EXPECT_EQ(got, second);
}

}  // namespace
