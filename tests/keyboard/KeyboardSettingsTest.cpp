// The settings block on the keyboard: what a light or system setting change writes, what a
// read sets, and the bytes that must survive.
#include <gtest/gtest.h>

#include "KeyboardRig.h"
#include "device/ReportResult.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A block 0 as another program left it: every byte its own value, so kept bytes show.
Bytes MarkedBlock() {
    Bytes b(30);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xC0 + i);
    b[0] = 0;    // profile 0
    b[1] = 105;  // effect index 5
    b[3] = 1;    // speed 3
    b[19] = 1;   // W flag
    b[20] = 0;   // six-key flag
    b[21] = 1;   // Win lock
    b[28] = 2;   // wheel mode
    return b;
}

struct Connected : KeyboardRig {
    explicit Connected(const Bytes& block = MarkedBlock()) {
        EXPECT_TRUE(PutSettings(0, block));
        EXPECT_TRUE(protocol->OnConnected());
    }
    Bytes Block0() const {
        const Bytes s = vhid.firmware->Settings();
        return Bytes(s.begin(), s.begin() + 30);
    }
};

TEST(KeyboardSettings, ReadSetsLightAndFlags) {
    Connected rig;
    const LightInfo light = rig.protocol->CurrentLight();
    EXPECT_EQ(light.mode, 5);
    EXPECT_EQ(light.speed, 3);
    EXPECT_EQ(light.brightness, 0xC2);
    EXPECT_EQ(light.zzccLedMode, 0xC0 + 18);
    EXPECT_EQ(light.customGroup, 0xC0 + 25);
    const KeyboardSystemStages s = rig.protocol->GetSystemStages();
    EXPECT_EQ(s.wFlag, 1);
    EXPECT_EQ(s.winFlag, 1);
    EXPECT_EQ(s.sixKeyFlag, 0);
    EXPECT_EQ(s.wheelMode, 2);
    EXPECT_EQ(rig.protocol->SettingsCopy()[16], 0);
    // Stored in the profile file as well.
    CKeyboardProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    EXPECT_EQ(reread.GetSystemStages()[4], 1);  // "WFlag"
    EXPECT_EQ(reread.GetLightInfo().speed, 3);
}

TEST(KeyboardSettings, LightChangeWritesItsBytesAndKeepsTheRest) {
    Connected rig;
    LightInfo light = rig.protocol->CurrentLight();
    light.mode = 7;
    light.brightness = 3;
    light.speed = 1;
    light.direction = 2;
    light.multiColor = 1;
    light.red = 10;
    light.green = 20;
    light.blue = 30;
    light.zzccLedMode = 4;
    light.customGroup = 2;
    rig.protocol->SetCurrentLight(light);
    ASSERT_EQ(rig.protocol->WriteSettings(0, 0), report::kOk);

    Bytes want = MarkedBlock();
    const Bytes changed = {0, 107, 3, 3, 2, 1, 10, 20, 30};
    std::copy(changed.begin(), changed.end(), want.begin());
    want[16] = 0;
    want[18] = 4;
    want[22] = 0;  // the profile's polling rate: the keyboard's is never read back
    want[25] = 2;
    EXPECT_EQ(rig.Block0(), want);  // 9-15, 17, 23, 24, 26-29 as the keyboard had them
}

TEST(KeyboardSettings, EncodedValues) {
    struct Case {
        const char* name;
        uint8_t effect, speed;
        uint16_t wheelMode;
        size_t byte;
        uint8_t value;
    };
    const Case cases[] = {
        {"speed 0 is written as 4", 5, 0, 2, 3, 4},
        {"speed 4 is written as 0", 5, 4, 2, 3, 0},
        {"speed past 4 is the slowest", 5, 9, 2, 3, 0},
        {"host effect 29", 29, 2, 2, 1, 0xFE},
        {"host effect 30", 30, 2, 2, 1, 0xFE},
        {"custom effect by its code", 19, 2, 2, 1, 119},
        {"wheel mode 0 clears byte 26", 5, 2, 0, 26, 0},
        {"wheel mode 0 clears byte 28", 5, 2, 0, 28, 0},
        {"other wheel modes keep byte 26", 5, 2, 2, 26, 0xC0 + 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connected rig;
        LightInfo light = rig.protocol->CurrentLight();
        light.mode = c.effect;
        light.speed = c.speed;
        rig.protocol->SetCurrentLight(light);
        KeyboardSystemStages s = rig.protocol->GetSystemStages();
        s.wheelMode = c.wheelMode;
        const auto w = s.Words();
        rig.protocol->SetSystemStages(w[0], w[1], w[2], w[3]);
        ASSERT_EQ(rig.protocol->WriteSettings(0, 0), report::kOk);
        EXPECT_EQ(rig.Block0()[c.byte], c.value);
    }
}

TEST(KeyboardSettings, HostEffectReadBackKeepsTheEffect) {
    for (uint8_t effect : {29, 30}) {
        Connected rig;
        LightInfo light = rig.protocol->CurrentLight();
        light.mode = effect;
        rig.protocol->SetCurrentLight(light);
        ASSERT_EQ(rig.protocol->WriteSettings(0, 0), report::kOk);
        ASSERT_TRUE(rig.protocol->ReadSettings());
        EXPECT_EQ(rig.protocol->CurrentLight().mode, effect);
    }
    // Speed byte 4 reads as speed 0.
    Bytes block = MarkedBlock();
    block[3] = 4;
    Connected rig(block);
    EXPECT_EQ(rig.protocol->CurrentLight().speed, 0);
}

TEST(KeyboardSettings, SystemSettingsStoredAndSent) {
    Connected rig;
    // A profile holding polling rate 7: the page shows option 0, the keyboard gets 7 as soon
    // as any setting is written.
    KeyboardSystemStages stored = rig.protocol->GetSystemStages();
    stored.pollingRate = 7;
    rig.profile.SetSystemStages(stored.ToProfile());
    rig.protocol->LoadFromProfile();
    EXPECT_EQ(rig.protocol->GetSystemStages().ShownPollingOption(), 0);
    ASSERT_EQ(rig.protocol->SetWinLock(false), report::kOk);
    EXPECT_EQ(rig.Block0()[22], 7);
    EXPECT_EQ(rig.Block0()[21], 0);

    ASSERT_EQ(rig.protocol->SetPollingRate(2), report::kOk);
    ASSERT_EQ(rig.protocol->SetSixKeyFlag(true), report::kOk);
    ASSERT_EQ(rig.protocol->SetWFlag(false), report::kOk);
    const Bytes block = rig.Block0();
    EXPECT_EQ(block[22], 2);
    EXPECT_EQ(block[20], 1);
    EXPECT_EQ(block[19], 0);

    // Repeat settings stay on this side.
    const size_t writes = rig.Sent(0x06).size();
    EXPECT_TRUE(rig.protocol->SetRepeatDelay(2));
    EXPECT_TRUE(rig.protocol->SetRepeatRate(40));
    EXPECT_EQ(rig.Sent(0x06).size(), writes);
    EXPECT_EQ(rig.protocol->GetSystemStages().ShownDelayMs(), 750);

    CKeyboardProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    EXPECT_EQ(KeyboardSystemStages::FromProfile(reread.GetSystemStages()),
              rig.protocol->GetSystemStages());
}

TEST(KeyboardSettings, StagesWordsRoundTrip) {
    const KeyboardSystemStages s =
        KeyboardSystemStages::FromWords(40 | 3u << 16, 1 | 2u << 16, 0 | 1u << 16, 5);
    EXPECT_EQ(s.repeatRate, 40);
    EXPECT_EQ(s.repeatDelay, 3);
    EXPECT_EQ(s.sixKeyFlag, 1);
    EXPECT_EQ(s.pollingRate, 2);
    EXPECT_EQ(s.wFlag, 0);
    EXPECT_EQ(s.winFlag, 1);
    EXPECT_EQ(s.wheelMode, 5);
    const auto w = s.Words();
    EXPECT_EQ(KeyboardSystemStages::FromWords(w[0], w[1], w[2], w[3]), s);
    KeyboardSystemStages odd;
    odd.repeatDelay = 9;
    EXPECT_EQ(odd.ShownDelayOption(), 0);
    EXPECT_EQ(odd.ShownDelayMs(), 250);
}

// Without a block read from the keyboard its kept bytes are unknown: nothing is written. A
// read that fails changes nothing either, instead of saving zeros as the profile's light.
TEST(KeyboardSettings, NoWriteBeforeARead_NoDecodeOfAFailedRead) {
    KeyboardRig fresh;
    EXPECT_EQ(fresh.protocol->WriteSettings(0, 0), 0);
    EXPECT_TRUE(fresh.Sent(0x06).empty());

    Connected rig;
    const LightInfo before = rig.protocol->CurrentLight();
    FirmwareFault fault;
    fault.kind = FirmwareFaultKind::StatusRefused;
    fault.command = 0x05;
    fault.skipFrames = 1;  // the index read works, the block read fails
    fault.count = 1;
    rig.Firmware().InjectFault(fault);
    EXPECT_FALSE(rig.protocol->ReadSettings());
    EXPECT_EQ(rig.protocol->CurrentLight(), before);
    EXPECT_EQ(rig.profile.GetLightInfo().brightness, before.brightness);
}

}  // namespace
