// Device events from the keyboard's input interface, custom colour pages, the LED stream and
// the power record.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "KeyboardRig.h"
#include "device/ReportResult.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

template <typename Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 300 && !pred(); ++i) std::this_thread::sleep_for(10ms);
    return pred();
}

struct EventRig : KeyboardRig {
    EventRig() {
        EXPECT_TRUE(protocol->OnConnected());
        EXPECT_TRUE(core.StartInputThread(ChannelSide::Direct, vhid.ConsumerPath(),
                                          protocol->UsageHandler(), "input thread ends"));
    }
};

TEST(KeyboardEvents, ProfileSwitchOnTheKeyboard) {
    EventRig rig;
    // Profile 1's block holds its own brightness.
    Bytes block1(30, 0);
    block1[2] = 2;
    ASSERT_TRUE(rig.PutSettings(29, block1));
    const int refreshes = rig.page.refreshes;

    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x1001));
    ASSERT_TRUE(WaitFor([&] { return rig.protocol->DeviceProfileIndex() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return rig.page.refreshes > refreshes; }));

    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x1131));
    ASSERT_TRUE(WaitFor([&] { return rig.protocol->SettingsCopy()[17] == 3; }));
    EXPECT_EQ(rig.protocol->DeviceProfileIndex(), 1);

    // "Settings changed" asks for a sync 50 ms later; the sync reads the block of the profile
    // the keyboard now has.
    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x401));
    ASSERT_TRUE(WaitFor([&] { return rig.page.syncs == 1; }));
    EXPECT_EQ(rig.page.syncDelay, 50);
    rig.protocol->OnDeviceSync();
    EXPECT_EQ(rig.protocol->CurrentLight().brightness, 2);
    EXPECT_EQ(rig.page.listReloads, 0);

    // "Profiles changed" makes the next sync reload the profile list, once.
    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x402));
    ASSERT_TRUE(WaitFor([&] { return rig.page.syncs == 2; }));
    EXPECT_TRUE(rig.protocol->ProfilesChangedPending());
    rig.protocol->OnDeviceSync();
    EXPECT_EQ(rig.page.listReloads, 1);
    EXPECT_FALSE(rig.protocol->ProfilesChangedPending());
    rig.protocol->OnDeviceSync();
    EXPECT_EQ(rig.page.listReloads, 1);

    // 0x404 and other usages change nothing: the events are handled in order, so once the
    // "settings changed" after them has asked for its sync, they have been passed over.
    const int syncs = rig.page.syncs;
    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x404));
    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x0E9));
    ASSERT_TRUE(rig.Firmware().RaiseEvent(0x401));
    ASSERT_TRUE(WaitFor([&] { return rig.page.syncs > syncs; }));
    EXPECT_EQ(rig.page.syncs, syncs + 1);
    EXPECT_EQ(rig.protocol->DeviceProfileIndex(), 1);
    EXPECT_FALSE(rig.protocol->ProfilesChangedPending());
}

// A cable keyboard and a receiver keyboard each keep their own "profiles changed".
TEST(KeyboardEvents, ProfilesChangedBelongsToTheKeyboardThatSaidIt) {
    EventRig told, other;
    ASSERT_TRUE(told.Firmware().RaiseEvent(0x402));
    ASSERT_TRUE(WaitFor([&] { return told.page.syncs == 1; }));
    other.protocol->OnDeviceSync();
    EXPECT_EQ(other.page.listReloads, 0);
    told.protocol->OnDeviceSync();
    EXPECT_EQ(told.page.listReloads, 1);
}

struct LitRig : KeyboardRig {
    explicit LitRig(uint8_t effect, uint8_t group = 1) {
        EXPECT_TRUE(protocol->OnConnected());
        LightInfo light = protocol->CurrentLight();
        light.mode = effect;
        light.customGroup = group;
        protocol->SetCurrentLight(light);
        for (int i = 0; i < 170; ++i) {
            core.SetLedColour(i, PackLedColour(static_cast<uint8_t>(i), 200, 100, 128));
        }
    }
    Bytes PageBytes(int group, size_t q) const {
        const Bytes pages = vhid.firmware->ColourPages();
        return Bytes(pages.begin() + 512 * group + 3 * q, pages.begin() + 512 * group + 3 * q + 3);
    }
};

TEST(KeyboardColours, CustomPageRawScaledAndRead) {
    LitRig rig(19);
    const uint8_t q = rig.protocol->Maps().ledPosition[64];  // A
    ASSERT_NE(q, kNoPosition);
    ASSERT_EQ(rig.protocol->UploadCustomPage(false), report::kOk);
    EXPECT_EQ(rig.PageBytes(1, q), (Bytes{64, 200, 100}));
    ASSERT_EQ(rig.protocol->UploadCustomPage(true), report::kOk);
    EXPECT_EQ(rig.PageBytes(1, q), (Bytes{32, 100, 50}));
    EXPECT_EQ(rig.Sent(0x0B).back()[4] + rig.Sent(0x0B).back()[5] + (rig.Sent(0x0B).back()[6] << 8),
              512 + 3 * static_cast<int>(rig.protocol->KeyPositions()));

    // One key set to the light record's colour.
    LightInfo light = rig.protocol->CurrentLight();
    light.red = 1, light.green = 2, light.blue = 3;
    rig.protocol->SetCurrentLight(light);
    ASSERT_EQ(rig.protocol->SetKeyColour(64), report::kOk);
    EXPECT_EQ(rig.PageBytes(1, q), (Bytes{1, 2, 3}));

    // Reading: the keyboard's page sets the LED colours and the profile's custom colours.
    Bytes page(3 * rig.protocol->KeyPositions(), 9);
    page[3 * q] = 250;
    ASSERT_EQ(report::WritePage(rig.core.CommandChannel(), 1, 512, page.data(), page.size()),
              report::kOk);
    ASSERT_TRUE(rig.protocol->ReadCustomPage());
    EXPECT_EQ(rig.core.GetLedColour(64), PackLedColour(250, 9, 9, 128));
    EXPECT_EQ(rig.profile.GetCustomColours(1, 170).at(64).red, 250);
    // A key the keyboard lacks keeps its colour.
    EXPECT_EQ(rig.core.GetLedColour(104), PackLedColour(104, 200, 100, 128));

    // A page that cannot be read leaves the colours as they were.
    FirmwareFault fault;
    fault.kind = FirmwareFaultKind::StatusRefused;
    fault.command = 0x0A;
    fault.count = 1;
    rig.Firmware().InjectFault(fault);
    EXPECT_FALSE(rig.protocol->ReadCustomPage());
    EXPECT_EQ(rig.core.GetLedColour(64), PackLedColour(250, 9, 9, 128));

    // Outside the custom effect nothing is exchanged.
    LitRig other(3);
    EXPECT_EQ(other.protocol->UploadCustomPage(false), 0);
    EXPECT_TRUE(other.Sent(0x0B).empty());
}

TEST(KeyboardColours, LedStreamOfHostEffects) {
    LitRig rig(29);
    const uint8_t q = rig.protocol->Maps().ledPosition[0];
    ASSERT_EQ(rig.protocol->StreamLeds(), report::kOk);
    const Bytes stream = rig.Firmware().LedStream();
    EXPECT_EQ(Bytes(stream.begin() + 3 * q, stream.begin() + 3 * q + 3), (Bytes{0, 100, 50}));

    rig.core.SetLightingControl(false);
    const size_t sent = rig.Sent(0x12).size();
    EXPECT_EQ(rig.protocol->StreamLeds(), 0);
    EXPECT_EQ(rig.Sent(0x12).size(), sent);

    LitRig stat(3);
    EXPECT_EQ(stat.protocol->StreamLeds(), 0);
    EXPECT_TRUE(stat.Sent(0x12).empty());
}

TEST(KeyboardPower, RecordAndOnlineState) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        KeyboardRig rig(mode);
        rig.Firmware().SetBattery(55, 1);
        EXPECT_FALSE(rig.protocol->ReadPowerStatus(true).has_value());
        const auto record = rig.protocol->ReadPowerStatus(false);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ((*record)[0], 55);
        EXPECT_EQ((*record)[1], 1);
        EXPECT_EQ((*record)[3], mode == 2 ? 1 : 0);
        EXPECT_EQ(rig.page.powers, 1);
        EXPECT_EQ(rig.protocol->IsConnected(), mode == 2);
        if (mode == 2) {
            rig.Firmware().SetWirelessOnline(false);
            EXPECT_FALSE(rig.protocol->IsConnected());
            EXPECT_FALSE(rig.protocol->ReadPowerStatus(false).has_value());
        }
    }
}

}  // namespace
