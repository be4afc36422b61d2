// The synchronisation thread's passes on device cores with the test's clock: idle while no
// synchronised device is connected, then one step per threshold, painting every synchronised
// device (connected or not) and no other; and the real thread starting, waking and stopping.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/SyncLightingThread.h"

namespace {

struct Devices {
    Devices() {
        for (auto* d : {&keyboard, &mouse, &pad}) d->SetCounts(0, 3);
        keyboard.CommandChannel().SetOpen(true);
        mouse.CommandChannel().SetOpen(true);
    }
    CSyncLightingThread::Lists Lists() { return {{{&keyboard}, {&mouse}, {&pad}, {}}}; }
    CDeviceCore keyboard, mouse, pad;
};

LightInfo Static(int speed) {
    LightInfo l;
    l.mode = 6;
    l.speed = static_cast<uint8_t>(speed);
    l.brightness = 4;
    l.red = 1;
    l.green = 2;
    l.blue = 3;
    return l;
}

TEST(SyncThreadPass, IdleUntilASynchronisedDeviceIsConnectedThenStepsOnItsTicks) {
    Devices d;
    CSyncLightingThread sync;
    sync.SetLists(d.Lists());
    ASSERT_TRUE(sync.Take(1, Static(4)));
    EXPECT_EQ(sync.Pass(1000), CSyncLightingThread::kIdleTestMs);
    d.pad.CommandChannel().SetSynchronised(true);  // synchronised but gone: not a reason to run
    EXPECT_EQ(sync.Pass(2000), CSyncLightingThread::kIdleTestMs);

    d.keyboard.CommandChannel().SetSynchronised(true);
    EXPECT_EQ(sync.Pass(3000), 7 * 16) << "counting starts; the first step is 7 ticks away";
    EXPECT_EQ(sync.Frames(), 0u);
    EXPECT_EQ(sync.Pass(3000 + 50), 7 * 16 - 50) << "woken early: back to sleep to the same tick";
    EXPECT_EQ(sync.Pass(3000 + 7 * 16), 7 * 16);
    EXPECT_EQ(sync.Frames(), 1u);
    const uint32_t lit = PackLedColour(1, 2, 3, 255);
    for (int led = 0; led < 3; ++led) {
        EXPECT_EQ(d.keyboard.GetLedColour(led), lit);
        EXPECT_EQ(d.pad.GetLedColour(led), lit) << "records of a synchronised device that went";
        EXPECT_EQ(d.mouse.GetLedColour(led), 0u) << "not synchronised: its own thread paints";
    }

    // Idle time is not counted: back after a long pause, the next step is a full count away.
    d.keyboard.CommandChannel().SetSynchronised(false);
    EXPECT_EQ(sync.Pass(10000), CSyncLightingThread::kIdleTestMs);
    d.keyboard.CommandChannel().SetSynchronised(true);
    EXPECT_EQ(sync.Pass(60000), 7 * 16);
    EXPECT_EQ(sync.Frames(), 1u);
}

TEST(SyncThreadPass, TheThreadWakesForASynchronisationAndStops) {
    Devices d;
    CSyncLightingThread sync;
    sync.SetLists(d.Lists());
    sync.Start();
    d.keyboard.CommandChannel().SetSynchronised(true);
    ASSERT_TRUE(sync.Take(1, Static(5)));  // every tick; the wake ends the idle second at once
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sync.Frames() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(sync.Frames(), 3u);
    EXPECT_EQ(sync.Stop(), WorkerThread::StopOutcome::Ended);
}

}  // namespace
