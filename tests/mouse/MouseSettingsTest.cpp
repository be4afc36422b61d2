// The mouse's settings block: built from the profile, written at 128 x profile, read back after
// a device event; the commits of the performance page; the console's settings dump.
#include <gtest/gtest.h>

#include <fstream>

#include "MouseRig.h"
#include "vdev/FirmwareCommands.h"

namespace {

// Builds one StageDPIs element. ExpectedBlock shows each stage as nine bytes: active, X/Y flag, X
// and Y as 16-bit little-endian, then red, green and blue. So X 0x123 goes out as 0x23, 0x01.
Json::Value StageJson(int active, int xy, int x, int y, int r, int g, int b) {
    Json::Value e(Json::objectValue);
    e["StageActive"] = active;
    e["StageXY"] = xy;
    e["StageDPIX"] = x;
    e["StageDPIY"] = y;
    e["StageColorR"] = r;
    e["StageColorG"] = g;
    e["StageColorB"] = b;
    return e;
}

// Builds one CorrectInfo element. In the tests, a list with no CorrectSelect of 1 leaves the
// block's last two bytes at 0. A list whose first selected element is (16, 4) gives minSq 4 then
// pix 16, and the later selected (24, 6) does not show.
Json::Value Correction(int pix, int minSq, int select) {
    Json::Value e(Json::objectValue);
    e["CorrectPixThresh"] = pix;
    e["CorrectMinSq"] = minSq;
    e["CorrectSelect"] = select;
    e["CorrectName"] = "c";
    return e;
}

// Three stages (the others missing), the X/Y flag and Y values set, report rate 2, stage 1.
Json::Value SettingsProfile(const Json::Value& corrections) {
    // The light fields reach the block as ExpectedBlock traces. SelectItem 3 becomes code 100 + 3
    // = 0x67 through MouseEffectCodes, and Speed 1 goes out as 4 - 1 = 3. Light, Fx, MultiColor
    // and the colour pass unchanged.
    Json::Value s(Json::objectValue);
    Json::Value& light = s["LightInfo"];
    light["SelectItem"] = 3;
    light["Light"] = 4;
    light["Speed"] = 1;
    light["Fx"] = 2;
    light["MultiColor"] = 1;
    light["Red"] = 0x11;
    light["Green"] = 0x22;
    light["Blue"] = 0x33;
    s["ReportStages"]["StageActive"] = 2;
    s["SystemStages"]["MouseSpeed"] = 6;
    s["DPIStages"]["StageActive"] = 1;
    s["DPIStages"]["StageDPIs"].append(StageJson(1, 1, 6, 9, 0xFF, 0, 0));
    s["DPIStages"]["StageDPIs"].append(StageJson(1, 0, 0x123, 0x456, 0, 0xFF, 0));
    s["DPIStages"]["StageDPIs"].append(StageJson(0, 1, 300, 0x200, 1, 2, 3));
    s["CorrectInfo"] = corrections;
    return s;
}

// Covers the 66 bytes the program writes: the profile byte, eight light bytes, the report rate at
// 11 and the active stage at 12. Five nine-byte stages follow from 14 to 58 (14 + 5 x 9 = 59),
// then seven tail bytes from 59 to 65.
Bytes ExpectedBlock(uint8_t minSq, uint8_t pix) {
    // clang-format off
    Bytes b = {
        0x00,                                            // active on-board profile
        0x67, 0x04, 0x03, 0x02, 0x01, 0x11, 0x22, 0x33,  // effect 3's code, 4, 4 - 1, ...
        0x00, 0x00,                                      // always 0
        0x02, 0x01,                                      // report rate, active stage
        0x00,                                            // always 0
        0x01, 0x01, 0x06, 0x00, 0x09, 0x00, 0xFF, 0x00, 0x00,  // stage 0
        0x01, 0x00, 0x23, 0x01, 0x56, 0x04, 0x00, 0xFF, 0x00,  // stage 1
        0x00, 0x01, 0x2C, 0x01, 0x00, 0x02, 0x01, 0x02, 0x03,  // stage 2
    };
    // clang-format on
    b.resize(59, 0);  // stages 3 and 4: not in the profile
    // Width and height are 16-bit little-endian: 1920 = 0x0780 gives 0x80, 0x07, and 1080 = 0x0438
    // gives 0x38, 0x04.
    const Bytes tail = {0x01, 0x80, 0x07, 0x38, 0x04, minSq, pix};  // screen 1920 x 1080
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

TEST(MouseSettings, BlockBuiltFromTheProfileAlone) {
    struct Case {
        int mode;
        std::vector<FrameHead> heads;
    };
    // Each head is command, length and a little-endian offset, so the 0x06 frames start at 0x0100
    // = 256, which is block 2. Over the cable the lengths are 56 + 10; through the receiver they
    // are 24 + 24 + 18; both total 66 bytes. The writes sit between 0x01 and 0x02 frames, with
    // extra 0xAA frames on the receiver path.
    const Case cases[] = {
        {1, {{0x01, 0, 0, 0}, {0x06, 0x38, 0x00, 0x01}, {0x06, 0x0A, 0x38, 0x01}, {0x02, 0, 0, 0}}},
        {2,
         {{0xAA, 0, 0, 0},
          {0x01, 0, 0, 0},
          {0xAA, 0, 0, 0},
          {0x06, 0x18, 0x00, 0x01},
          {0x06, 0x18, 0x18, 0x01},
          {0x06, 0x12, 0x30, 0x01},
          {0xAA, 0, 0, 0},
          {0x02, 0, 0, 0}}},
    };
    Json::Value none(Json::arrayValue);
    none.append(Correction(8, 2, 0));
    Json::Value chosen = none;
    chosen.append(Correction(16, 4, 1));
    chosen.append(Correction(24, 6, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MouseRig rig(c.mode);
        // Taken before the write, so the bytes from 66 on can be compared afterwards.
        const Bytes before = rig.Block(2);
        rig.UseProfile(SettingsProfile(none));
        // Nothing is read first: the block comes from the profile.
        ASSERT_EQ(rig.protocol->WriteSettings(2, 0, 1, 1920, 1080), report::kOk);
        EXPECT_EQ(rig.Heads(), c.heads);
        Bytes block = rig.Block(2);
        EXPECT_EQ(Bytes(block.begin(), block.begin() + 66), ExpectedBlock(0, 0));
        EXPECT_EQ(Bytes(block.begin() + 66, block.end()), Bytes(before.begin() + 66, before.end()))
            << "bytes 66 onwards are the mouse's";
        EXPECT_EQ(rig.Block(0)[0], 0) << "only block 2 was written";

        rig.UseProfile(SettingsProfile(chosen));
        ASSERT_EQ(rig.protocol->WriteSettings(2, 0, 1, 1920, 1080), report::kOk);
        block = rig.Block(2);
        EXPECT_EQ(Bytes(block.begin(), block.begin() + 66), ExpectedBlock(4, 16));
    }
}

// With the channel closed, SetStages still saves the new stage and the active stage 0 to
// profile.Json. Written stays 0 and no frame reaches the mouse.
TEST(MouseSettings, ClosedChannelStoresTheProfileAndSendsNothing) {
    MouseRig rig;
    rig.UseProfile(SettingsProfile(Json::Value(Json::arrayValue)));
    rig.core.CommandChannel().SetOpen(false);
    std::vector<DpiStageRecord> stages = rig.protocol->Stages();
    stages[0].SetDpiX(40);
    const auto commit = rig.protocol->SetStages(stages, 0);
    EXPECT_TRUE(commit.saved);
    EXPECT_EQ(commit.written, 0);
    EXPECT_TRUE(rig.Heads().empty());
    CMouseProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    EXPECT_EQ(reread.GetDpiStages().at(0).DpiX(), 40);
    EXPECT_EQ(reread.GetActiveStage(), 0) << "was 1";
}

TEST(MouseSettings, CommitsOfThePerformancePage) {
    MouseRig rig;
    rig.UseProfile(SettingsProfile(Json::Value(Json::arrayValue)));
    rig.protocol->SetScreenSize(2560, 1440);

    // Pointer settings stay in the profile.
    ASSERT_TRUE(rig.protocol->SetPointerSettings({5, 10, 1, 0, 3}));
    EXPECT_TRUE(rig.Heads().empty());
    EXPECT_EQ(rig.protocol->ReportRate(), 2) << "the report rate is not a pointer setting";

    // A report rate the options do not have is option 0, and goes to the mouse.
    auto commit = rig.protocol->SetReportRate(7);
    EXPECT_TRUE(commit.saved);
    EXPECT_EQ(commit.written, report::kOk);
    // The write lands in block 0. Byte 11 holds the rate, and bytes 60 to 63 carry the screen size
    // set above, low byte first: 2560 = 0x0A00 and 1440 = 0x05A0.
    const Bytes written = rig.Block(0);
    EXPECT_EQ(written[11], 0);
    EXPECT_EQ(Bytes(written.begin() + 59, written.begin() + 64),
              (Bytes{0x01, 0x00, 0x0A, 0xA0, 0x05}));

    std::vector<DpiStageRecord> stages = rig.protocol->Stages();
    int active = rig.protocol->ActiveStage();
    ASSERT_TRUE(SelectStage(stages, active, 4, {1, 2, 3, 4, 5}));
    commit = rig.protocol->SetStages(stages, active);
    EXPECT_EQ(commit.written, report::kOk);
    // Stage 4's nine bytes start at 14 + 4 x 9 = 50. After SelectStage they show it active with X
    // 5 and everything else 0, and byte 12 holds the active stage 4.
    const Bytes block = rig.Block(0);
    EXPECT_EQ(block[12], 4);
    EXPECT_EQ(Bytes(block.begin() + 50, block.begin() + 59),
              (Bytes{0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    CMouseProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    // The pointer settings come back with a sixth value of 0, and the stage list now holds five
    // entries where the profile had three.
    EXPECT_EQ(reread.GetSystemStages(), (CMouseProfiledata::SystemStages{5, 10, 1, 0, 3, 0}));
    EXPECT_EQ(reread.GetDpiStages().size(), 5u);
    EXPECT_EQ(reread.GetActiveStage(), 4);
}

TEST(MouseSettings, SyncReadsTheActiveProfilesBlock) {
    struct Case {
        int mode;
        uint8_t code;   // byte 1 of block 2
        uint8_t stage;  // byte 12
        uint8_t wantEffect;
        int wantStage;
        std::vector<FrameHead> heads;
    };
    // Over the cable the reads fetch 0x38 + 0x0F = 71 bytes from 256; through the receiver they
    // fetch 24 + 24 + 23 = 71. A one-byte read of the profile index at address 0 comes first in
    // both cases.
    const std::vector<FrameHead> direct = {
        {0x05, 0x01, 0x00, 0x00}, {0x05, 0x38, 0x00, 0x01}, {0x05, 0x0F, 0x38, 0x01}};
    const std::vector<FrameHead> receiver = {{0xAA, 0, 0, 0},
                                             {0x05, 0x01, 0x00, 0x00},
                                             {0x05, 0x18, 0x00, 0x01},
                                             {0x05, 0x18, 0x18, 0x01},
                                             {0x05, 0x17, 0x30, 0x01}};
    const Case cases[] = {
        {1, 105, 3, 5, 3, direct},
        {2, 105, 3, 5, 3, receiver},
        {1, 0x77, 9, 0x77, 1, direct},  // an unknown code is kept; no stage 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        MouseRig rig(c.mode);
        rig.UseProfile(SettingsProfile(Json::Value(Json::arrayValue)));
        // Address 0 holds the device's profile index 2, and address 256 = 128 x 2 is block 2. The
        // block's byte 0 is 0xEE, yet the mirror's byte 0 comes out as the index 2.
        ASSERT_TRUE(rig.PutSettings(0, {2}));
        ASSERT_TRUE(rig.PutSettings(
            256, {0xEE, c.code, 0x02, 0x01, 0x07, 0x00, 0x0A, 0x0B, 0x0C, 0, 0, 0, c.stage}));
        rig.ClearLog();
        rig.core.CommandChannel().SetSynchronised(true);

        ASSERT_TRUE(rig.protocol->OnDeviceSync());
        EXPECT_EQ(rig.Heads(), c.heads);
        EXPECT_FALSE(rig.core.CommandChannel().IsSynchronised());
        // Code 105 maps back to index 5 (105 - 100) through MouseEffectCodes. The speed byte 0x01
        // reads as 4 - 1 = 3, and brightness 2 passes unchanged.
        const LightInfo light = rig.protocol->CurrentLight();
        EXPECT_EQ(light.mode, c.wantEffect);
        EXPECT_EQ(light.brightness, 2);
        EXPECT_EQ(light.speed, 3);
        EXPECT_EQ(light.direction, 2) << "kept from the profile";
        EXPECT_EQ(light.multiColor, 0);
        EXPECT_EQ(light.blue, 0x0C);
        EXPECT_EQ(rig.protocol->ActiveStage(), c.wantStage);
        EXPECT_EQ(rig.protocol->DeviceProfileIndex(), 2);
        const MouseSettingsMirror mirror = rig.protocol->SettingsMirror();
        EXPECT_EQ(mirror[0], 2);
        EXPECT_EQ(mirror[1], c.code);
        EXPECT_EQ(Bytes(mirror.begin() + 66, mirror.end()), (Bytes{0x80, 0x81, 0x82, 0x83, 0x84}));
        EXPECT_EQ(rig.page.restarts, 1);
        EXPECT_EQ(rig.page.refreshes, 1);

        CMouseProfiledata reread;
        reread.LoadDeviceSection(rig.folder + "profile.Json");
        EXPECT_EQ(reread.GetLightInfo().mode, c.wantEffect);
        EXPECT_EQ(reread.GetLightInfo().speed, 3);
        reread.GetDpiStages();
        EXPECT_EQ(reread.GetActiveStage(), c.wantStage);
    }
}

// With one frame skipped, the one-byte index read gets through and the block read is refused, so
// OnDeviceSync returns false. The light keeps the profile's SelectItem 3, the mirror stays all
// zero and no page restart is counted.
TEST(MouseSettings, AFailedSyncChangesNothing) {
    MouseRig rig;
    rig.UseProfile(SettingsProfile(Json::Value(Json::arrayValue)));
    FirmwareFault fault = Refused(0x05);
    fault.skipFrames = 1;  // the profile index comes, its block does not
    rig.Firmware().InjectFault(fault);
    EXPECT_FALSE(rig.protocol->OnDeviceSync());
    EXPECT_EQ(rig.protocol->CurrentLight().mode, 3);
    EXPECT_EQ(rig.protocol->SettingsMirror(), MouseSettingsMirror{});
    EXPECT_EQ(rig.page.restarts, 0);
    std::ifstream saved(rig.folder + "profile.Json");
    EXPECT_FALSE(saved.good()) << "nothing was saved";
}

// The dump is one line of 128 two-digit hex bytes separated by spaces, 128 x 3 - 1 = 383
// characters. Byte n starts at column 3n, so the first 68 characters are bytes 0 to 22 and column
// 198 is byte 66.
TEST(MouseFirmwareConsole, SettingsDumpOfOneProfile) {
    CommandSetFirmware mouse(MouseModel(false));
    const std::string path = ::testing::TempDir() + "mouse-settings.txt";
    std::remove(path.c_str());
    std::string reply;
    ASSERT_TRUE(HandleFirmwareCommand(mouse, {"settings", "mouse", path, "1"}, &reply));
    std::ifstream file(path);
    std::string line;
    ASSERT_TRUE(std::getline(file, line)) << reply;
    EXPECT_EQ(line.size(), 128u * 3 - 1);
    EXPECT_EQ(line.substr(0, 14 * 3 + 26),
              "00 01 04 02 00 00 00 99 FF 09 0A 03 01 0D 01 00 06 00 06 00 00 00 FF");
    EXPECT_EQ(line.substr(66 * 3, 14), "80 81 82 83 84");

    // The indices 4 and -1 and a non-number still make the call return true, but the reply holds a
    // usage text and no file is written.
    for (const char* bad : {"4", "-1", "x"}) {
        std::remove(path.c_str());
        ASSERT_TRUE(HandleFirmwareCommand(mouse, {"settings", "mouse", path, bad}, &reply));
        EXPECT_NE(reply.find("usage"), std::string::npos) << bad;
        EXPECT_FALSE(std::ifstream(path).good());
    }
}

}  // namespace
