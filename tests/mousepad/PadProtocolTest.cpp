// The light block of the mousepad and the headset against their emulated firmware: where it
// is read and written, what is sent as read, and the device events.
#include <gtest/gtest.h>

#include "keyboard/CLightThread.h"
#include "mousepad/PadLightSource.h"
#include "mousepad/PadRig.h"

namespace {

LightInfo Light(uint8_t mode, uint8_t speed) {
    LightInfo l;
    l.mode = mode;
    l.brightness = 3;
    l.speed = speed;
    l.multiColor = 1;
    l.red = 200;
    l.green = 100;
    l.blue = 7;
    return l;
}

class PadProtocol : public ::testing::TestWithParam<const char*> {};

TEST_P(PadProtocol, IndexGoesOutAsItsCodeAndTheMirrorKeepsTheIndex) {
    PadRig rig(GetParam());
    ASSERT_TRUE(rig.opened);
    ASSERT_TRUE(rig.protocol.ConnectionRead());
    rig.protocol.LoadLightState(Light(2, 1));
    ASSERT_EQ(rig.protocol.WriteSettings(0), 1);
    ASSERT_EQ(rig.protocol.WriteSettings(0), 1);
    const auto writes = rig.Sent(0x06);
    ASSERT_EQ(writes.size(), 2u);
    for (const Bytes& w : writes) {
        EXPECT_EQ(w[4], 21);  // length
        EXPECT_EQ(PadRig::Offset(w), 0);
        EXPECT_EQ(w[8 + 1], 0x32);  // index 2 as its code, both times
        EXPECT_EQ(w[8 + 3], 3);     // 4 - speed
    }
    EXPECT_EQ(rig.protocol.Mirror()[1], 2);
    EXPECT_EQ(rig.protocol.Mirror()[3], 1);
    // Every write is bracketed by begin and end.
    EXPECT_EQ(rig.Sent(0x01).size(), 3u);  // the connection read's and the two writes'
    EXPECT_EQ(rig.Sent(0x02).size(), 3u);
    // What the device holds now reads back as the same index and speed.
    ASSERT_TRUE(rig.protocol.ReadSettings());
    EXPECT_EQ(rig.protocol.Mirror()[1], 2);
    EXPECT_EQ(rig.protocol.Mirror()[3], 1);
}

TEST_P(PadProtocol, ProfileOneIsReadAt29AndWrittenAt0WithTheDevicesBytesAsRead) {
    PadRig rig(GetParam());
    rig.Firmware().RaiseEvent(0x1001);  // the device switched to profile 1 on its own
    const Bytes before = rig.Firmware().Settings();
    ASSERT_TRUE(rig.protocol.ConnectionRead());
    EXPECT_EQ(rig.protocol.DeviceProfileIndex(), 1);
    const auto reads = rig.Sent(0x05);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0][4], 1);
    EXPECT_EQ(PadRig::Offset(reads[0]), 0);
    EXPECT_EQ(reads[1][4], 30);
    EXPECT_EQ(PadRig::Offset(reads[1]), 29);

    rig.protocol.LoadLightState(Light(4, 0));
    ASSERT_EQ(rig.protocol.WriteSettings(0), 1);  // the program always writes profile 0
    const auto writes = rig.Sent(0x06);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(PadRig::Offset(writes[0]), 0);
    const Bytes sent = PadRig::Payload(writes[0], 21);
    EXPECT_EQ(sent[4], before[29 + 4]);
    for (size_t i = 9; i <= 20; ++i) EXPECT_EQ(sent[i], before[29 + i]) << "byte " << i;
    EXPECT_EQ(sent[1], 0x34);
    EXPECT_EQ(sent[3], 4);
    EXPECT_EQ(sent[6], 200);
}

TEST_P(PadProtocol, AWriteBeforeAnyReadReadsFirstAndNeverWipesTheDevicesBytes) {
    PadRig rig(GetParam());
    const Bytes before = rig.Firmware().Settings();
    rig.protocol.LoadLightState(Light(3, 2));  // a light change before anything was read
    ASSERT_EQ(rig.protocol.WriteSettings(0), 1);
    const Bytes after = rig.Firmware().Settings();
    EXPECT_EQ(after[4], before[4]);
    for (size_t i = 9; i <= 20; ++i) EXPECT_EQ(after[i], before[i]) << "byte " << i;
    EXPECT_EQ(after[1], 0x33);  // the page's light, not the one read

    // A device that cannot be read is not written at all.
    PadRig refused(GetParam());
    FirmwareFault fault{FirmwareFaultKind::StatusRefused};
    fault.command = 0x05;
    fault.count = 100;
    refused.Firmware().InjectFault(fault);
    refused.protocol.LoadLightState(Light(3, 2));
    EXPECT_EQ(refused.protocol.WriteSettings(0), CPadDeviceProtocol::kNotRead);
    EXPECT_TRUE(refused.Sent(0x06).empty());
    EXPECT_FALSE(refused.protocol.BlockRead());
}

TEST_P(PadProtocol, ReadKeepsThePreviousMirrorAndUnknownCodesKeepTheIndex) {
    PadRig rig(GetParam());
    ASSERT_TRUE(rig.protocol.ConnectionRead());
    const PadBlock first = rig.protocol.Mirror();
    EXPECT_EQ(first[1], 0);  // the device's code 1 is not in the list: the index stays
    // The device's own settings changed to a listed code and an out-of-range speed byte.
    const Bytes code = {0x35, 4, 9};
    ASSERT_EQ(report::WriteBlock(rig.core.CommandChannel(), 1, code.data(), code.size()), report::kOk);
    rig.core.CommandChannel().SetSynchronised(true);
    ASSERT_TRUE(rig.protocol.ReadSettings());
    EXPECT_FALSE(rig.core.CommandChannel().IsSynchronised());
    EXPECT_EQ(rig.protocol.PreviousMirror(), first);
    EXPECT_EQ(rig.protocol.Mirror()[1], 5);
    EXPECT_EQ(rig.protocol.Mirror()[3], 0);  // past the slowest reads as the slowest
}

TEST_P(PadProtocol, SyncEventAsksForASyncHalfASecondLaterOthersAreIgnored) {
    PadRig rig(GetParam());
    VhidRig& v = rig.vhid;
    ASSERT_TRUE(rig.core.StartInputThread(ChannelSide::Direct, v.ConsumerPath(),
                                          rig.protocol.UsageHandler(), "MS设备同步线程设定退出"));
    ASSERT_TRUE(v.WaitForConnections(2));
    rig.Firmware().RaiseEvent(0x0404);
    rig.Firmware().RaiseEvent(0x0401);
    ASSERT_TRUE(PadRig::WaitFor([&] { return rig.syncs.load() >= 1; }));
    EXPECT_EQ(rig.syncs.load(), 1);
    EXPECT_EQ(rig.syncDelay.load(), 500);
}

INSTANTIATE_TEST_SUITE_P(LightBlockDevices, PadProtocol, ::testing::Values("mousepad", "headset"));

}  // namespace

namespace {

// The light thread previews the strip from the mirror: the device's effect index through the
// strip's table, paced by the strip's periods.
TEST(PadLightThread, PreviewsTheMirrorsEffect) {
    PadRig rig("mousepad");
    rig.core.SetCounts(0, 15);
    CPadLightSource source(rig.protocol, false);
    CLightThread thread(rig.core, source, "MS灯光线程设定退出");
    LightInfo light = Light(3, 4);  // static
    light.multiColor = 0;
    light.brightness = 4;
    rig.protocol.LoadLightState(light);
    thread.Restart();
    thread.Tick(0);
    const uint32_t lit = rig.core.GetLedColour(7);
    EXPECT_EQ(lit & 0xFFFFFF, PackLedColour(200, 100, 7, 0));
    EXPECT_GT(lit >> 24, 0u);

    light.mode = 5;  // the effect sequence, empty: dark
    rig.protocol.LoadLightState(light);
    thread.Restart();
    for (uint32_t t = 1; t < 5; ++t) thread.Tick(16 * t);
    EXPECT_EQ(rig.core.GetLedColour(7) >> 24, 0u);
}

}  // namespace
