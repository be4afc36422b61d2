// The factory data shipped beside the program: every device's default profile holds the
// sections its kind reads, and the other default files parse into what their readers expect.
#include <gtest/gtest.h>

#include "platform/sys/JsonFile.h"
#include "platform/sys/UserFolders.h"
#include "profile/CHs6533Profiledata.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/CMouseProfiledata.h"
#include "profile/LightConfigLists.h"
#include "profile/TempFolder.h"

namespace {

// Each test reads the shipped data: SetUp points the program folder at TARVIX_DATA_DIR, and
// TearDown sets the override back to an empty path so that it does not carry into later tests.
class DefaultData : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolderOverride(TARVIX_DATA_DIR); }
    void TearDown() override { SetProgramFolderOverride(""); }

    // A new user profile made from the device's default profile, as the first start does.
    void Load(CBasicProfiledata& p, const char* device) {
        // The user profile path is a fresh file in the temporary folder, so LoadDeviceSection has
        // to build it from the device's default profile.
        p.SetDefaultProfilePath(DefaultProfilePath(device));
        p.SetProfilePath(dir_ / "p.Json");
        // An ASSERT inside a void helper returns only from Load, so a failure here is reported but
        // the calling test keeps running.
        ASSERT_TRUE(p.LoadDeviceSection(p.GetProfilePath()).isObject()) << device;
    }

    // Each test object owns its own temporary folder for the profile it creates.
    TempFolder dir_;
};

TEST_F(DefaultData, KeyboardProfileHasEveryKeyAndSection) {
    CKeyboardProfiledata kb;
    Load(kb, "keyboard");
    std::vector<KeyListEntry> keys = kb.GetKeyList();
    // The default keyboard profile must hold exactly 170 keys; the indices checked below depend on
    // that order.
    ASSERT_EQ(keys.size(), 170u);
    EXPECT_EQ(keys[0].factory.Code(), 0x200029u);    // Esc
    EXPECT_EQ(keys[16].factory.Code(), 0xA01B00u);   // game mode
    EXPECT_EQ(keys[110].factory.Code(), 0xA00100u);  // FN
    EXPECT_EQ(keys[124].factory.Code(), 0xD0A205u);  // M5
    EXPECT_EQ(keys[169].factory.Code(), 0x200000u);  // no key
    // In a profile made from the defaults, every key's current assignment equals its factory
    // assignment.
    for (const KeyListEntry& k : keys) EXPECT_EQ(k.current, k.factory);
    EXPECT_EQ(kb.GetLightList().size(), 31u);
    EXPECT_NE(kb.GetLightInfo().brightness, 0);
    EXPECT_EQ(kb.GetAudioLightInfo().sevenColours, 1);
    EXPECT_EQ(kb.GetSystemStages()[1], 1);
    // Index 169 is the last of the 170 entries requested; that colour must be fully opaque.
    EXPECT_EQ(kb.GetCustomColours(0, 170)[169].alpha, 255);
}

TEST_F(DefaultData, MouseProfileHasElevenButtonsAndFiveStages) {
    CMouseProfiledata mouse;
    Load(mouse, "mouse");
    std::vector<KeyListEntry> buttons = mouse.GetKeyList();
    ASSERT_EQ(buttons.size(), 11u);
    EXPECT_EQ(buttons[0].factory.Code(), 0x100100u);
    EXPECT_EQ(buttons[10].factory.Code(), 0x147802u);
    std::vector<DpiStageRecord> stages = mouse.GetDpiStages();
    ASSERT_EQ(stages.size(), 5u);
    // Every one of the five default stages is enabled.
    for (const DpiStageRecord& s : stages) EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(mouse.GetActiveStage(), 1);
    EXPECT_EQ(mouse.GetSystemStages()[5], 3);
    ASSERT_FALSE(mouse.GetCorrections().empty());
    EXPECT_EQ(mouse.GetLightList().size(), 10u);
}

TEST_F(DefaultData, HeadsetAndMousepadProfiles) {
    CHs6533Profiledata hs;
    Load(hs, "HD");
    EXPECT_EQ(hs.GetSystemSetStages()[2], 1);
    // GetEqValues takes a preset number from 1 to 12 and gives that preset's ten values.
    EXPECT_EQ(hs.GetEqValues(1), (std::vector<int32_t>{7, 11, 2, -3, -1, 4, 9, 12, 9, 5}));
    EXPECT_EQ(hs.GetEqValues(12), (std::vector<int32_t>{2, 1, -2, -4, -8, 4, 12, 16, 18, 15}));
    // The comparison relies on GetEqValues adding a preset row when one is missing; an unchanged
    // section after reading all twelve presets shows that each row is already in the default file.
    Json::Value before = hs.DeviceSection();
    for (int t = 1; t <= 12; ++t) hs.GetEqValues(t);
    EXPECT_EQ(hs.DeviceSection(), before) << "every preset row is present";

    // The mousepad has no class of its own; the base class reads its light list.
    CBasicProfiledata pad;
    Load(pad, "MousePad");
    EXPECT_EQ(pad.GetLightList().size(), 9u);
}

TEST_F(DefaultData, LightModesFilesAndPatternsParse) {
    Json::Value lights = ReadJsonFile(DefaultDataFolder() + "default_light.json");
    // The mode counts for kinds 0 to 3; the first two match the keyboard and mouse light list
    // sizes checked above.
    const size_t modeCounts[] = {31, 10, 9, 9};
    for (int kind = 0; kind < 4; ++kind) {
        LightConfigLists lists;
        ReadBuiltinLightModes(lights, kind, lists);
        EXPECT_EQ(lists.effectNames.size(), modeCounts[kind]) << kind;
        EXPECT_EQ(lists.effectCodes.size(), modeCounts[kind]) << kind;
        EXPECT_FALSE(lists.areaNames.empty()) << kind;
    }
    Json::Value colours = ReadJsonFile(DefaultDataFolder() + "color_option_info.config");
    EXPECT_EQ(colours["coloroptioninfo"]["palletDialogcoloroption"].size(), 20u);
    EXPECT_EQ(colours["coloroptioninfo"]["palletDialogcollectcoloroption"].size(), 20u);
    Json::Value audio = ReadJsonFile(DefaultDataFolder() + "AudioFile.json");
    EXPECT_TRUE(audio["Device"]["AudioLightInfo"].isMember("nStyleB3"));
    // There is one shoot file for each gun index from 0 to 3, and each must hold 180 events.
    for (int gun = 0; gun < 4; ++gun) {
        Json::Value shoot =
            ReadJsonFile(DefaultDataFolder() + "ShootData_" + std::to_string(gun) + ".Shoot");
        EXPECT_EQ(shoot["Events"].size(), 180u) << gun;
    }
}

}  // namespace
