// Events, worker threads and the device core's machinery that needs no device interface.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/CDeviceCore.h"
#include "platform/sys/SyncEvent.h"
#include "platform/sys/Trace.h"
#include "platform/sys/WorkerThread.h"
#include "vdev/firmware/CommandSetFirmware.h"
#include "vdev/firmware/LoopbackPort.h"

namespace {

using namespace std::chrono_literals;

// Installs a trace sink for its lifetime that stores each line under a mutex, because worker
// threads trace from their own threads. The destructor removes the sink so nothing writes into a
// destroyed capture.
struct TraceCapture {
    TraceCapture() {
        SetTraceSink([this](std::string_view line) {
            std::lock_guard<std::mutex> lock(m);
            lines.emplace_back(line);
        });
    }
    ~TraceCapture() { SetTraceSink({}); }
    // Matches whole lines exactly, including any trailing newline.
    bool Has(const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    std::mutex m;
    std::vector<std::string> lines;
};

// A manual event stays set across waits until Clear. An auto event is consumed by the first wait
// that sees it.
TEST(SyncEvent, ManualStaysSetAutoReleasesOne) {
    SyncEvent manual(SyncEvent::Reset::Manual);
    SyncEvent automatic(SyncEvent::Reset::Auto);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Clear();
    EXPECT_FALSE(manual.Wait(10));

    automatic.Set();
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));
}

TEST(SyncEvent, WaitAnyWakesOnTheEventSetFromAnotherThread) {
    SyncEvent a(SyncEvent::Reset::Manual), b(SyncEvent::Reset::Auto);
    // With neither event set, the 20 ms wait times out and returns -1. Otherwise it returns the
    // index of the event that woke it.
    EXPECT_EQ(SyncEvent::WaitAny({&a, &b}, 20), -1);
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        b.Set();
    });
    // A time-out of -1 waits without limit, and the result 1 is b's index in the list.
    EXPECT_EQ(SyncEvent::WaitAny({&a, &b}, -1), 1);
    setter.join();
    EXPECT_FALSE(b.IsSet());  // consumed by the wait
    a.Set();
    b.Set();
    // With both set, the result here is 0, the first event in the list.
    EXPECT_EQ(SyncEvent::WaitAny({&a, &b}, 0), 0);
}

TEST(WorkerThread, StopRightAfterStartIsNotLost) {
    // The stop event is cleared before the thread runs, so a stop that comes before the
    // body's first line still ends it.
    for (int i = 0; i < 50; ++i) {
        WorkerThread worker;
        worker.Start([](SyncEvent& stop) { stop.Wait(-1); });
        EXPECT_EQ(worker.Stop(1000), WorkerThread::StopOutcome::Ended);
    }
}

TEST(WorkerThread, OutcomesAreTraced) {
    TraceCapture trace;
    WorkerThread worker;
    // Stopping a worker that was never started reports NotRunning.
    EXPECT_EQ(worker.Stop(100), WorkerThread::StopOutcome::NotRunning);
    worker.Start([](SyncEvent& stop) { stop.Wait(-1); });
    EXPECT_EQ(worker.Stop(500), WorkerThread::StopOutcome::Ended);
    EXPECT_TRUE(trace.Has("线程退出：：对象处于激发状态\n"));

    // A body that ends late is reported as a time-out and still waited for, never abandoned.
    std::atomic<bool> finished{false};
    // This body ignores the stop event and sleeps 150 ms, far past the 20 ms stop time-out.
    worker.Start([&](SyncEvent&) {
        std::this_thread::sleep_for(150ms);
        finished = true;
    });
    EXPECT_EQ(worker.Stop(20), WorkerThread::StopOutcome::TimedOut);
    // finished is already true when Stop returns, so Stop waited for the body even though it
    // reported TimedOut.
    EXPECT_TRUE(finished);
    EXPECT_TRUE(trace.Has("线程退出：：对象处于非激发状态，超时\n"));
}

TEST(WorkerThread, CancelReleasesABlockingWait) {
    SyncEvent io(SyncEvent::Reset::Manual);
    WorkerThread worker;
    // The body waits on io, not on the stop event, so setting stop alone cannot end it. The
    // callable passed to Stop sets io, which lets the body finish within the time-out.
    worker.Start([&](SyncEvent&) { io.Wait(-1); });  // blind to the stop event
    EXPECT_EQ(worker.Stop(500, [&] { io.Set(); }), WorkerThread::StopOutcome::Ended);
}

TEST(DeviceCore, LedColoursIgnoreIndicesOutsideTheList) {
    CDeviceCore core;
    // With 15 as the second count, indices 15 and -1 are ignored. Index 14 is in range and reads
    // back 0 because it was never set.
    core.SetCounts(170, 15);
    core.SetLedColour(3, PackLedColour(1, 2, 3, 4));
    core.SetLedColour(15, 0xFFFFFFFF);
    core.SetLedColour(-1, 0xFFFFFFFF);
    // PackLedColour puts its first argument in the low byte: (1, 2, 3, 4) reads back as
    // 0x04030201.
    EXPECT_EQ(core.GetLedColour(3), 0x04030201u);
    EXPECT_EQ(core.GetLedColour(15), 0u);
    EXPECT_EQ(core.GetLedColour(-1), 0u);
    EXPECT_EQ(core.GetLedColour(14), 0u);
}

TEST(DeviceCore, LightInfoTakesTheFirstFourteenBytesOfItsWords) {
    CDeviceCore core;
    // Each word is taken low byte first, so 0x04030201 gives 1, 2, 3, 4. Of the 16 bytes, the last
    // two (0x0F, 0x10) are dropped.
    core.SetLightInfo(0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D);
    const auto info = core.GetLightInfo();
    for (int i = 0; i < 14; ++i) EXPECT_EQ(info[i], i + 1);
    core.SetLightOptions(2, 5, 1);
    int a = 0, b = 0, c = 0;
    core.GetLightOptions(&a, &b, &c);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 1);
}

TEST(DeviceCore, LightingControlIsSentOnlyByADirectKeyboard) {
    struct Case {
        uint16_t type;
        bool open;
        bool on;
        bool sent;
    };
    // Only type 1 on an open channel turning control on sends the command. Turning it off, a
    // closed channel, and types 9 and 2 all send nothing, while LightingControl still reports the
    // value set.
    for (const Case& c :
         {Case{1, true, true, true}, Case{1, true, false, false}, Case{1, false, true, false},
          Case{9, true, true, false}, Case{2, true, true, false}}) {
        // Fresh firmware for each case, so LightingControlTaken reflects only this case's traffic.
        CommandSetFirmware firmware(KeyboardModel(false));
        LoopbackPort port(firmware, 0x04);
        CDeviceCore core;
        core.CommandChannel().AttachPort(ChannelSide::Direct, &port);
        core.CommandChannel().SetMode(1);
        core.CommandChannel().SetOpen(c.open);
        core.SetIdentity(c.type, 0);
        core.SetLightingControl(c.on);
        EXPECT_EQ(core.LightingControl(), c.on);
        EXPECT_EQ(firmware.LightingControlTaken(), c.sent) << c.type << c.open << c.on;
        // The port is detached at the end of each case, as ChannelRig's destructor does.
        core.CommandChannel().AttachPort(ChannelSide::Direct, nullptr);
    }
}

TEST(DeviceCore, LightThreadTicksUntilStoppedAndSaysSo) {
    TraceCapture trace;
    CDeviceCore core;
    std::atomic<int> ticks{0};
    // The body runs every 2 ms tick. The text is traced when the thread exits.
    core.StartLightThread([&] { ++ticks; }, 2, "KB灯光线程设定退出");
    while (ticks < 5) std::this_thread::sleep_for(1ms);
    // Starting again replaces the running thread.
    core.StartLightThread([&] { ++ticks; }, 2, "KB灯光线程设定退出");
    // The stop ends the replacing thread, clears the running flag, and the exit text appears in
    // the trace.
    EXPECT_EQ(core.StopLightThread(), WorkerThread::StopOutcome::Ended);
    EXPECT_FALSE(core.LightThreadRunning());
    EXPECT_TRUE(trace.Has("KB灯光线程设定退出"));
}

TEST(DeviceCore, LightThreadSleepsTheTicksItAsksForUntilAWake) {
    CDeviceCore core;
    std::mutex lock;
    std::vector<int> elapsed;
    // This form of body is given the ticks that passed and returns how many ticks to sleep before
    // its next call. The first call is given 1.
    core.StartLightThread(
        [&](int ticks) {
            std::lock_guard<std::mutex> guard(lock);
            elapsed.push_back(ticks);
            return 1000;  // two seconds of 2 ms ticks
        },
        2, "KB灯光线程设定退出");
    auto calls = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return elapsed.size();
    };
    while (calls() < 1) std::this_thread::sleep_for(1ms);
    // 100 ms is about 50 ticks of 2 ms, well short of the 1000 asked, so no second call should
    // come.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls(), 1u) << "no call while the ticks asked for run";
    // Waking cuts the 1000-tick sleep short and brings on the second call.
    core.WakeLightThread();
    for (int i = 0; i < 1000 && calls() < 2; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(calls(), 2u);
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(elapsed[0], 1);
    // Woken early: only the whole ticks that passed are counted.
    EXPECT_GE(elapsed[1], 40);
    // About 50 ticks passed before the wake, so the count lies between 40 and the 1000 asked.
    EXPECT_LT(elapsed[1], 1000);
}

}  // namespace
