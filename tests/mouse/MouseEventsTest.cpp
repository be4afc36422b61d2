// Device events from the mouse's input interfaces.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "MouseRig.h"

namespace {

using namespace std::chrono_literals;

// Polls up to 300 times with 10 ms sleeps, about three seconds, then checks once more, so a
// condition met during the final sleep still counts.
template <typename Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 300 && !pred(); ++i) std::this_thread::sleep_for(10ms);
    return pred();
}

TEST(MouseEvents, WhatEachEventChanges) {
    struct Case {
        const char* name;
        ChannelSide side;
        uint16_t usage;
        uint8_t effect;
        bool open;
        int profile;  // mirror byte 0 afterwards
        int stage;    // mirror byte 12 afterwards
        int refreshes, syncs, reactive;
    };
    const ChannelSide D = ChannelSide::Direct, R = ChannelSide::Receiver;
    // Usage 0x1125 gives profile 5 and stage 2, and 0x1137 gives profile 7 and stage 3. 0x10F1
    // sets profile 1 and leaves the stage at 0. A closed command channel ignores even a valid
    // event.
    const Case cases[] = {
        {"profile and stage", D, 0x1125, 0, true, 5, 2, 1, 0, 0},
        {"profile and stage through the receiver", R, 0x1137, 0, true, 7, 3, 1, 0, 0},
        {"profile only: the high nibble is not a stage", D, 0x10F1, 0, true, 1, 0, 1, 0, 0},
        {"channel closed", D, 0x1125, 0, false, 0, 0, 0, 0, 0},
        {"sync request", D, 0x0401, 0, true, 0, 0, 0, 1, 0},
        {"sync request through the receiver", R, 0x0401, 0, true, 0, 0, 0, 1, 0},
        {"key press with the reactive effect", D, 0x0403, 6, true, 0, 0, 0, 0, 1},
        {"key press through the receiver", R, 0x0403, 6, true, 0, 0, 0, 0, 0},
        {"key press with another effect", D, 0x0403, 5, true, 0, 0, 0, 0, 0},
        {"unknown event", D, 0x0402, 6, true, 0, 0, 0, 0, 0},
        {"below the events", D, 0x00E9, 6, true, 0, 0, 0, 0, 0},
    };
    // The reactive count rises only for a key press on the direct side while effect 6 is current.
    // The same press through the receiver, a press under effect 5, and usages 0x0402 and 0x00E9
    // change nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps page counters and the mirror from carrying over between
        // cases.
        MouseRig rig;
        LightInfo light;
        light.mode = c.effect;
        rig.protocol->SetCurrentLight(light);
        rig.core.CommandChannel().SetOpen(c.open);
        rig.protocol->HandleDeviceUsage(c.side, c.usage);
        const MouseSettingsMirror mirror = rig.protocol->SettingsMirror();
        EXPECT_EQ(rig.protocol->DeviceProfileIndex(), c.profile);
        EXPECT_EQ(mirror[0], c.profile);
        EXPECT_EQ(mirror[12], c.stage);
        EXPECT_EQ(rig.page.refreshes, c.refreshes);
        EXPECT_EQ(rig.page.syncs, c.syncs);
        // A sync request asks the page for a sync with a syncDelay of 50.
        if (c.syncs) {
            EXPECT_EQ(rig.page.syncDelay, 50);
        }
        EXPECT_EQ(rig.page.reactive, c.reactive);
        EXPECT_TRUE(rig.Heads().empty()) << "events send nothing";
    }
}

TEST(MouseEvents, FromTheInputThreads) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        MouseRig rig(mode);
        // Mode 2 runs through the receiver, so its input thread listens on the receiver side.
        const ChannelSide side = mode == 2 ? ChannelSide::Receiver : ChannelSide::Direct;
        ASSERT_TRUE(rig.core.StartInputThread(side, rig.vhid.ConsumerPath(),
                                              rig.protocol->UsageHandler(side), "input ends"));
        // An event sent before the server took the consumer connection would reach nobody.
        ASSERT_TRUE(rig.vhid.WaitForConnections(2));
        ASSERT_TRUE(rig.Firmware().RaiseEvent(0x1125));
        // Events are handled on the input thread, so these checks poll instead of reading once.
        ASSERT_TRUE(WaitFor([&] { return rig.protocol->DeviceProfileIndex() == 5; }));
        EXPECT_TRUE(WaitFor([&] { return rig.protocol->SettingsMirror()[12] == 2; }));
        ASSERT_TRUE(rig.Firmware().RaiseEvent(0x0401));
        EXPECT_TRUE(WaitFor([&] { return rig.page.syncs == 1; }));
        // The emulated mouse switched too: a sync reads profile 5, which it does not have.
        EXPECT_FALSE(rig.protocol->OnDeviceSync());
    }
}

}  // namespace
