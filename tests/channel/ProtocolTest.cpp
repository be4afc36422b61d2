// The report channel against emulated products over vhid: what reaches the device, each result
// code from a real condition, faults, unplugging, and many threads on one channel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "VhidRig.h"
#include "device/CDeviceCore.h"
#include "device/ReportBuilders.h"
#include "device/ReportFrame.h"
#include "device/ReportResult.h"
#include "platform/sys/Trace.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Deterministic bytes (seed + 13·i, wrapping at 256), so blocks built from different seeds can be
// told apart in the device's memory.
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 13);
    return b;
}

// A host's command channel on a served product.
struct Host {
    // A constructor cannot use ASSERT, so the outcome of opening the command channel is kept in
    // opened for the test to check.
    Host(const std::string& product, int mode) : rig(product) {
        opened = rig.OpenCommand(channel, mode);
    }
    // Frames the firmware received with report ID 0x04, in order.
    std::vector<Bytes> Sent() const { return rig.firmware->Log().Received(0x04); }
    VhidRig rig;
    CReportChannel channel;
    bool opened = false;
};

// blob is the blob size set on the channel, reports the expected frame count, and lastLength the
// length byte of the final frame.
struct ChunkCase {
    const char* product;
    int mode;
    uint16_t blob;
    bool write;
    size_t reports;
    int lastLength;
};

TEST(ChannelOverVhid, ChunkCountsAndSizes) {
    // Direct chunks are 56 bytes and receiver chunks 24. 240 = 4·56 + 16 gives 5 frames, and 240 =
    // 10·24 gives 10. 512 = 9·56 + 8 gives 10, and 512 = 21·24 + 8 gives 22.
    for (const ChunkCase& c : {ChunkCase{"keyboard", 1, 240, false, 5, 16},
                               ChunkCase{"keyboard-rx", 2, 240, false, 10, 24},
                               ChunkCase{"keyboard", 1, 512, true, 10, 8},
                               ChunkCase{"keyboard-rx", 2, 512, true, 22, 8}}) {
        SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.blob));
        Host host(c.product, c.mode);
        ASSERT_TRUE(host.opened);
        // The blob size bounds the transfer even though the buffer holds 512 bytes.
        ASSERT_TRUE(host.channel.SetBlobSize(c.blob));
        Bytes table = Pattern(512, 7);
        const int result = c.write ? report::WriteKeyTable(host.channel, table.data(), 512, 0)
                                   : report::ReadKeyTable(host.channel, table.data(), 512);
        ASSERT_EQ(result, report::kOk);
        const auto sent = host.Sent();
        ASSERT_EQ(sent.size(), c.reports);
        EXPECT_EQ(sent.back()[4], c.lastLength);
        const Bytes device = host.rig.firmware->KeyTable();
        // Only the first blob bytes are compared: for reads the buffer received them, for writes
        // the device did.
        EXPECT_TRUE(std::equal(table.begin(), table.begin() + c.blob, device.begin()));
    }
    // The 34-byte info takes one direct frame, or two in receiver mode (24 + 10). Bytes 9 and 10
    // are read as a little-endian value.
    for (int mode : {1, 2}) {
        Host host(mode == 1 ? "mouse" : "mouse-rx", mode);
        uint8_t info[34];
        ASSERT_EQ(report::ReadDeviceInfo(host.channel, info, sizeof info), report::kOk);
        EXPECT_EQ(host.Sent().size(), mode == 1 ? 1u : 2u);
        EXPECT_EQ(info[9] | info[10] << 8, 0x3325);
    }
}

TEST(ChannelOverVhid, ResultCodesFromRealConditions) {
    uint8_t buffer[64] = {};
    {
        Host host("keyboard", 1);
        ASSERT_EQ(report::SendBegin(host.channel), report::kOk);
        // An address past the device's settings space: the device refuses it.
        EXPECT_EQ(report::ReadBlock(host.channel, 250, buffer, 20), report::kStatusRefusedResult);
        // The injected rejection applies to the reply of the next transaction, SendEnd.
        host.rig.firmware->InjectFault({FirmwareFaultKind::StatusRejected});
        EXPECT_EQ(report::SendEnd(host.channel), report::kStatusRejectedResult);
        // Bank 2 is refused as kBadBank.
        EXPECT_EQ(report::WriteKeyTable(host.channel, buffer, 512, 2), report::kBadBank);
        const size_t before = host.Sent().size();
        // A closed channel answers kNoReply, the same code as a silent device.
        host.channel.SetOpen(false);
        EXPECT_EQ(report::WriteBlock(host.channel, 0, buffer, 10), report::kNoReply);
        EXPECT_EQ(host.Sent().size(), before);  // nothing went out
        host.channel.SetOpen(true);
        // Once the server unplugs the device, writing the request fails, giving kWriteFailed
        // rather than kNoReply.
        host.rig.server->Unplug();
        EXPECT_EQ(report::SendBegin(host.channel), report::kWriteFailed);
    }
    {
        Host host("mouse-rx", 2);
        // In receiver mode IsOnline asks the device, so it follows the emulated wireless state.
        EXPECT_TRUE(host.channel.IsOnline());
        host.rig.firmware->SetWirelessOnline(false);
        EXPECT_FALSE(host.channel.IsOnline());
        // While the wireless link is down the read fails as kReceiverUnreachable, and it succeeds
        // again once the link is back.
        EXPECT_EQ(report::ReadShort(host.channel, 0, buffer, 6), report::kReceiverUnreachable);
        host.rig.firmware->SetWirelessOnline(true);
        EXPECT_EQ(report::ReadShort(host.channel, 0, buffer, 6), report::kOk);
        EXPECT_EQ(buffer[0], 80);
    }
    {
        Host host("keyboard", 1);
        EXPECT_TRUE(host.channel.IsOnline());
        EXPECT_TRUE(host.Sent().empty());  // direct mode: no query on the wire
    }
}

// Counts frames the firmware logged toward the host. A change in this count shows that a delayed
// reply has actually gone out.
size_t RepliesSent(const Host& host) {
    size_t n = 0;
    for (const LoggedFrame& f : host.rig.firmware->Log().Snapshot())
        if (f.direction == LoggedFrame::Direction::ToHost) ++n;
    return n;
}

// Each fault gives its result, costs at most the two reads' time-outs, and the next transfer
// works. A reply later than the first time-out but within the second read is taken.
TEST(ChannelOverVhid, FaultsFailCleanlyAndTheChannelRecovers) {
    struct Case {
        FirmwareFaultKind kind;
        int delayMs;
        int result;
    };
    Host host("keyboard", 1);
    const Bytes block = Pattern(30, 40);
    // A known block is written first so every successful read can be compared with it.
    ASSERT_EQ(report::WriteBlock(host.channel, 0, block.data(), block.size()), report::kOk);
    // A reply 1200 ms late is taken by the second read, but one 2300 ms late misses both and gives
    // kNoReply. A reply with a different command byte is not taken either, so it also gives
    // kNoReply.
    for (const Case& c : {Case{FirmwareFaultKind::NoReply, 0, report::kNoReply},
                          Case{FirmwareFaultKind::LateReply, 1200, report::kOk},
                          Case{FirmwareFaultKind::LateReply, 2300, report::kNoReply},
                          Case{FirmwareFaultKind::WrongCommand, 0, report::kNoReply},
                          Case{FirmwareFaultKind::StatusRefused, 0, report::kStatusRefusedResult},
                          Case{FirmwareFaultKind::StatusRejected, 0, report::kStatusRejectedResult}}) {
        SCOPED_TRACE(std::string(FaultKindName(c.kind)) + " " + std::to_string(c.delayMs));
        FirmwareFault fault{c.kind};
        fault.delayMs = c.delayMs;
        const size_t replies = RepliesSent(host);
        host.rig.firmware->InjectFault(fault);
        Bytes got(30);
        EXPECT_EQ(report::ReadBlock(host.channel, 0, got.data(), got.size()), c.result);
        if (c.result == report::kOk) {
            EXPECT_EQ(got, block);
        }
        if (c.kind == FirmwareFaultKind::LateReply) {
            // The reply that came too late has landed before the next transfer starts.
            for (int i = 0; i < 200 && RepliesSent(host) == replies; ++i)
                std::this_thread::sleep_for(10ms);
            ASSERT_GT(RepliesSent(host), replies);
        }
        // For LateReply cases the stale reply is already on the wire. Reading the right block here
        // shows it was not taken for this transaction.
        ASSERT_EQ(report::ReadBlock(host.channel, 0, got.data(), got.size()), report::kOk);
        EXPECT_EQ(got, block);
    }
}

TEST(ChannelOverVhid, UnplugInMidTransferEndsItWithAFailure) {
    Host host("keyboard", 1);
    // After three frames of command 0x09 pass, the device unplugs on the fourth. That transfer
    // fails and sends nothing more, so four frames are logged.
    FirmwareFault fault{FirmwareFaultKind::UnplugMidTransfer};
    fault.command = 0x09;
    fault.skipFrames = 3;
    host.rig.firmware->InjectFault(fault);
    const Bytes table = Pattern(512, 1);
    const int result = report::WriteKeyTable(host.channel, table.data(), 512, 0);
    EXPECT_TRUE(result == report::kNoReply || result == report::kWriteFailed) << result;
    EXPECT_EQ(host.Sent().size(), 4u);
    // Until the device is replugged, every further request fails at the write.
    EXPECT_EQ(report::SendBegin(host.channel), report::kWriteFailed);

    // Plugged in again and reopened, the same channel carries on.
    ASSERT_TRUE(host.rig.Replug());
    // Replugging alone is not enough: the direct interface must be reopened on the command path
    // before the channel works again.
    ASSERT_TRUE(host.channel.OpenInterface(ChannelSide::Direct, host.rig.CommandPath()));
    EXPECT_EQ(report::WriteKeyTable(host.channel, table.data(), 512, 0), report::kOk);
    EXPECT_EQ(host.rig.firmware->KeyTable(), table);
}

TEST(ChannelOverVhid, StreamChunkIsDroppedWhileAnotherTransactionIsInFlight) {
    std::vector<std::string> lines;
    std::mutex linesLock;
    // The sink captures local variables by reference and is removed before the test returns. The
    // mutex is there because the reader thread traces too.
    SetTraceSink([&](std::string_view line) {
        std::lock_guard<std::mutex> lock(linesLock);
        lines.emplace_back(line);
    });
    Host host("keyboard", 1);
    // A 300 ms late reply keeps the reader's transaction in flight long enough for the stream to
    // overlap it.
    FirmwareFault slow{FirmwareFaultKind::LateReply};
    slow.delayMs = 300;
    host.rig.firmware->InjectFault(slow);
    std::thread reader([&] {
        uint8_t b[8];
        EXPECT_EQ(report::ReadBlock(host.channel, 0, b, sizeof b), report::kOk);
    });
    while (!host.channel.IsBusy()) std::this_thread::yield();
    const Bytes leds = Pattern(48, 9);
    // The stream reports kOk even though its chunk is dropped.
    EXPECT_EQ(report::StreamLeds(host.channel, leds.data(), leds.size()), report::kOk);
    reader.join();
    SetTraceSink({});
    // No frame with the stream command 0x12 reached the device, and the drop was traced.
    for (const auto& frame : host.Sent()) EXPECT_NE(frame[3], 0x12);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "放弃灯光数据"), lines.end());
    // Once the channel is free the stream goes out.
    EXPECT_EQ(report::StreamLeds(host.channel, leds.data(), leds.size()), report::kOk);
    EXPECT_EQ(host.rig.firmware->LedStream()[47], leds[47]);
}

// Configuration writers on the command lock and a light writer on the light lock share the
// channel. With every reply a little late, any overlap of two transactions would show in the
// device's log as two requests in a row.
TEST(ChannelOverVhid, ConcurrentBuildersNeverInterleaveOnTheWire) {
    Host host("keyboard", 1);
    FirmwareFault slow{FirmwareFaultKind::LateReply};
    // count -1 with a 1 ms delay makes every reply slightly late for the rest of the test.
    slow.count = -1;
    slow.delayMs = 1;
    host.rig.firmware->InjectFault(slow);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    std::vector<Bytes> blocks;
    // Each 56-byte block fits one direct chunk, so each WriteBlock is one request and one reply.
    // The blocks lie at offsets 0, 60 and 120.
    for (int t = 0; t < 3; ++t) blocks.push_back(Pattern(56, static_cast<uint8_t>(60 * t)));
    // 342 = 6·56 + 6, so each WritePage takes 7 requests.
    const Bytes page = Pattern(342, 200);
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 6; ++i) {
                if (report::WriteBlock(host.channel, static_cast<uint16_t>(60 * t),
                                       blocks[t].data(), blocks[t].size()) != report::kOk) {
                    ++failures;
                }
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 4; ++i) {
            if (report::WritePage(host.channel, 1, 512, page.data(), page.size()) != report::kOk) {
                ++failures;
            }
        }
    });
    for (auto& t : threads) t.join();
    // Clears the endless late-reply fault before the log is read.
    host.rig.firmware->InjectFault({FirmwareFaultKind::None});
    EXPECT_EQ(failures, 0);

    const auto log = host.rig.firmware->Log().Snapshot();
    // 3 threads × 6 one-frame writes plus 4 pages × 7 frames make 46 requests. Each request is
    // followed by its reply, giving 92 entries.
    ASSERT_EQ(log.size(), 2u * (3 * 6 + 4 * 7));
    // Strict request/reply alternation, with matching command bytes, is what shows that no two
    // transactions overlapped.
    for (size_t i = 0; i < log.size(); i += 2) {
        ASSERT_EQ(log[i].direction, LoggedFrame::Direction::FromHost) << i;
        ASSERT_EQ(log[i + 1].direction, LoggedFrame::Direction::ToHost) << i;
        EXPECT_EQ(log[i].bytes[3], log[i + 1].bytes[3]);
        EXPECT_TRUE(report::FrameChecksumValid(log[i].bytes.data()));
    }
    const Bytes settings = host.rig.firmware->Settings();
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(std::equal(blocks[t].begin(), blocks[t].end(), settings.begin() + 60 * t));
    }
    const Bytes pages = host.rig.firmware->ColourPages();
    // Page 1 of 512 bytes starts at offset 512.
    EXPECT_TRUE(std::equal(page.begin(), page.end(), pages.begin() + 512));
}

TEST(InputThreadOverVhid, HandsTheEventUsageToTheDevice) {
    for (const char* product : {"keyboard", "headset"}) {
        SCOPED_TRACE(product);
        VhidRig rig(product);
        CDeviceCore core;
        std::mutex lock;
        std::vector<uint16_t> usages;
        // Counted before the thread starts, so waiting for one more connection means the thread's
        // own connection is open before any event is raised.
        const size_t connections = rig.server->ConnectionCount();
        ASSERT_TRUE(core.StartInputThread(
            ChannelSide::Direct, rig.ConsumerPath(),
            [&](uint16_t usage) {
                std::lock_guard<std::mutex> l(lock);
                usages.push_back(usage);
            },
            "MS 设备同步线程设定退出"));
        // Events go to the connections open when they are raised.
        ASSERT_TRUE(rig.WaitForConnections(connections + 1));
        rig.firmware->RaiseEvent(0x401);
        rig.firmware->RaiseEvent(0x1123);
        // Polls up to 200 × 5 ms for both events to arrive.
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> l(lock);
                if (usages.size() >= 2) break;
            }
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(core.StopInputThread(ChannelSide::Direct), WorkerThread::StopOutcome::Ended);
        std::lock_guard<std::mutex> l(lock);
        // Both usages arrive in the order they were raised.
        EXPECT_EQ(usages, (std::vector<uint16_t>{0x401, 0x1123}));
    }
}

TEST(InputThreadOverVhid, ClosingTheChannelReleasesAWaitingThreadAndStopsComplete) {
    VhidRig direct("keyboard");
    VhidRig receiver("keyboard-rx");
    std::vector<std::string> lines;
    std::mutex linesLock;
    SetTraceSink([&](std::string_view line) {
        std::lock_guard<std::mutex> l(linesLock);
        lines.emplace_back(line);
    });
    {
        CDeviceCore core;
        // Empty callbacks: only starting, waiting and stopping are under test.
        ASSERT_TRUE(core.StartInputThread(ChannelSide::Direct, direct.ConsumerPath(), {},
                                          "MS 设备同步线程设定退出"));
        ASSERT_TRUE(core.StartInputThread(ChannelSide::Receiver, receiver.ConsumerPath(), {},
                                          "MS 设备同步线程设定退出"));
        // A light thread with an empty body on 16 ms ticks, stopped alongside the input threads.
        core.StartLightThread([] {}, 16, "KB灯光线程设定退出");
        ASSERT_TRUE(direct.WaitForConnections(1));
        ASSERT_TRUE(receiver.WaitForConnections(1));

        // Another thread closes the direct side while its thread waits without a time-out.
        core.InputChannel().CloseInterface(ChannelSide::Direct);
        EXPECT_TRUE(core.InputThreadRunning(ChannelSide::Direct));

        // Ended (not TimedOut): each stop completed within its time-out.
        EXPECT_EQ(core.StopInputThread(ChannelSide::Direct), WorkerThread::StopOutcome::Ended);
        EXPECT_EQ(core.StopInputThread(ChannelSide::Receiver), WorkerThread::StopOutcome::Ended);
        EXPECT_EQ(core.StopLightThread(), WorkerThread::StopOutcome::Ended);
        // Stopping the receiver's input thread also leaves that side of the input channel closed.
        EXPECT_FALSE(core.InputChannel().IsSideOpen(ChannelSide::Receiver));
    }
    SetTraceSink({});
    const auto count = [&](const std::string& text) {
        return std::count(lines.begin(), lines.end(), text);
    };
    // Each input thread traced its exit text once and the light thread once. The generic
    // ended-stop line appears three times, one per stop.
    EXPECT_EQ(count("MS 设备同步线程设定退出"), 2);
    EXPECT_EQ(count("KB灯光线程设定退出"), 1);
    EXPECT_EQ(count("线程退出：：对象处于激发状态\n"), 3);
}

}  // namespace
