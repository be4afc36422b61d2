// Loading and saving profile files: the bytes written (compared with golden files), the
// read-modify-write of saves, completion from the default profile, and damaged files.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sys/JsonFile.h"
#include "profile/CHs6533Profiledata.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/CMouseProfiledata.h"
#include "profile/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Golden files live in the folder named by the TARVIX_GOLDEN_DIR macro.
std::string Golden(const std::string& name) {
    return std::string(TARVIX_GOLDEN_DIR) + "/" + name;
}

// Compares a written file with its golden file; TARVIX_UPDATE_GOLDEN=1 rewrites the golden
// file instead (look at the diff before committing it).
void ExpectGolden(const std::string& written, const std::string& name) {
    // When the variable is set, the golden file is overwritten before the comparison, so the
    // comparison below passes and only normal runs check anything.
    if (getenv("TARVIX_UPDATE_GOLDEN"))
        fs::copy_file(written, Golden(name), fs::copy_options::overwrite_existing);
    EXPECT_EQ(ReadText(written), ReadText(Golden(name))) << name;
}

// Adds one element for each file whose name starts with base plus ".bad-"; callers use only size()
// as the count of copies kept aside.
std::vector<int> KeptAside(const TempFolder& dir, const std::string& base) {
    std::vector<int> found;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(base + ".bad-", 0) == 0) found.push_back(1);
    return found;
}

// The starting file has a non-ASCII profile name and a single key, so the golden bytes also cover
// how a save writes that text.
TEST(ProfileFile, KeyboardSaveWritesTheDesignedBytes) {
    TempFolder dir;
    std::string path = dir / "2026_01_02_03_04_05_006.Json";
    WriteText(path, R"({"profilename": "游戏 Game", "profileUUID": "2026_01_02_03_04_05_006",
                        "Device": [{"KeyList": [{"Assignment": 2097193, "DefaultAssignment": 2097193}]}]})");
    CKeyboardProfiledata kb;
    kb.SetProfilePath(path);
    kb.LoadDeviceSection(path);
    kb.SetLightInfo({6, 4, 2, 0, 1, 255, 0, 128, 0, 0, 0, 0, 1, 5});
    kb.SetAudioLightInfo({1, 0, 0, 255, 255, 255, 0, 1, 0});
    std::vector<KeyListEntry> keys = kb.GetKeyList();
    // keys is cut or padded to exactly three entries, so the saved KeyList length does not depend
    // on how many keys the file held.
    keys.resize(3);
    keys[0].current.SetCode(0x300000 | 0xE900);  // volume up on the first key
    keys[2].current.SetCode(0x200005);
    kb.SetKeyList(keys);
    kb.SetSystemStages({1, 2, 0, 3, 0, 1, 0});
    kb.SetCustomColours(0, {{255, 0, 0, 255}, {0, 255, 0, 255}});
    kb.SetCustomGroupIndex(0);
    ASSERT_TRUE(kb.SaveCurrent());
    ExpectGolden(path, "keyboard_saved.Json");
}

TEST(ProfileFile, MouseAndHeadsetSavesWriteTheDesignedBytes) {
    TempFolder dir;
    CMouseProfiledata mouse;
    mouse.SetProfilePath(dir / "m.Json");
    // Stage 0 is enabled with red 255, while stage 1 only has blue set, so both stages reach the
    // golden file with different fields.
    std::vector<DpiStageRecord> stages(2);
    stages[0].enabled = 1;
    stages[0].SetDpiX(15);
    stages[0].SetDpiY(15);
    stages[0].red = 255;
    stages[1].SetDpiX(31);
    stages[1].SetDpiY(31);
    stages[1].blue = 255;
    mouse.SetDpiStages(stages);
    mouse.SetActiveStage(0);
    mouse.SetSystemStages({10, 10, 1, 0, 3, 2});
    ASSERT_TRUE(mouse.SaveCurrent());
    ExpectGolden(dir / "m.Json", "mouse_saved.Json");

    CHs6533Profiledata hs;
    hs.SetProfilePath(dir / "h.Json");
    hs.SetSystemSetStages({1, 2, 3, 0, 1, 80, 0, 50});
    // EQ preset 2, one custom EQ name and custom slot 0 are written together into the same headset
    // file.
    hs.SetEqValues(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    hs.SetCustomEqNames({"Mine"});
    hs.SetCustomEqValues(0, {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10});
    ASSERT_TRUE(hs.SaveCurrent());
    ExpectGolden(dir / "h.Json", "headset_saved.Json");
}

// Only element 0 of Device belongs to this profile object; the second element and the other
// top-level members must come from the file as it is at save time.
TEST(ProfileFile, SaveReplacesOnlyTheDeviceElement) {
    TempFolder dir;
    std::string path = dir / "p.Json";
    WriteText(path, R"({"profilename": "old", "profileUUID": "u", "Extra": [1],
                        "Device": [{"LightInfo": {"Speed": 1}}, {"keep": true}]})");
    CBasicProfiledata p;
    p.SetProfilePath(path);
    p.LoadDeviceSection(path);
    // A rename by the profile code between load and save must survive the save.
    Json::Value renamed = ReadJsonFile(path);
    renamed["profilename"] = "new";
    ASSERT_TRUE(WriteJsonFile(path, renamed));
    // The designated initializer sets only speed; every other field keeps its default.
    p.SetLightInfo(LightInfo{.speed = 4});
    ASSERT_TRUE(p.SaveCurrent());
    Json::Value file = ReadJsonFile(path);
    EXPECT_EQ(file["profilename"].asString(), "new");
    EXPECT_EQ(file["profileUUID"].asString(), "u");
    EXPECT_EQ(file["Extra"][0].asInt(), 1);
    EXPECT_TRUE(file["Device"][1]["keep"].asBool());
    EXPECT_EQ(file["Device"][0]["LightInfo"]["Speed"].asInt(), 4);
}

// The file has no Device, so LoadDeviceSection takes element 0 from the default profile and writes
// it into the file while keeping profilename; GetLightInfo then reads SelectItem 6 as mode.
TEST(ProfileFile, MissingDeviceElementIsCompletedFromTheDefaultProfile) {
    TempFolder dir;
    WriteText(dir / "default.Json", R"({"Device": [{"LightInfo": {"SelectItem": 6}}]})");
    std::string path = dir / "p.Json";
    WriteText(path, R"({"profilename": "Mine", "profileUUID": "x"})");
    CBasicProfiledata p;
    p.SetDefaultProfilePath(dir / "default.Json");
    Json::Value section = p.LoadDeviceSection(path);
    EXPECT_EQ(section["LightInfo"]["SelectItem"].asInt(), 6);
    EXPECT_EQ(p.GetLightInfo().mode, 6);
    Json::Value file = ReadJsonFile(path);
    EXPECT_EQ(file["profilename"].asString(), "Mine");
    EXPECT_EQ(file["Device"][0], section);

    // A missing file is created the same way.
    EXPECT_EQ(p.LoadDeviceSection(dir / "new.Json"), section);
    EXPECT_EQ(ReadJsonFile(dir / "new.Json")["Device"][0], section);
}

TEST(ProfileFile, CorruptProfileIsKeptAsideAndDefaultsLoad) {
    // There are two kinds of damage: text cut off inside an object, and valid JSON that is an
    // array rather than an object; both are treated as unusable.
    for (const char* damaged : {"{\"Device\": [{\"LightInfo\": ", "[1, 2, 3]"}) {
        SCOPED_TRACE(damaged);
        TempFolder dir;
        WriteText(dir / "default.Json", R"({"Device": [{"LightInfo": {"SelectItem": 6}}]})");
        std::string path = dir / "p.Json";
        WriteText(path, damaged);
        CBasicProfiledata p;
        p.SetDefaultProfilePath(dir / "default.Json");
        p.SetProfilePath(path);
        EXPECT_EQ(p.LoadDeviceSection(path)["LightInfo"]["SelectItem"].asInt(), 6);
        EXPECT_EQ(ReadJsonFile(path)["Device"][0]["LightInfo"]["SelectItem"].asInt(), 6);
        // Exactly one copy is kept aside and holds the damaged text unchanged, while the profile
        // path itself gets the defaults.
        ASSERT_EQ(KeptAside(dir, "p.Json").size(), 1u);
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().rfind("p.Json.bad-", 0) == 0) {
                EXPECT_EQ(ReadText(e.path().string()), damaged);
            }
        }
    }
}

// No default profile is set and the old text cannot be parsed, so the saved file holds only Device
// and the garbage is kept aside.
TEST(ProfileFile, SaveOverADamagedFileKeepsItAside) {
    TempFolder dir;
    std::string path = dir / "p.Json";
    WriteText(path, "garbage");
    CBasicProfiledata p;
    p.SetProfilePath(path);
    p.SetLightInfo(LightInfo{.mode = 2});
    ASSERT_TRUE(p.SaveCurrent());
    Json::Value file = ReadJsonFile(path);
    EXPECT_EQ(file.getMemberNames(), std::vector<std::string>{"Device"});
    EXPECT_EQ(file["Device"][0]["LightInfo"]["SelectItem"].asInt(), 2);
    EXPECT_EQ(KeptAside(dir, "p.Json").size(), 1u);
}

// With the default profile absent, LoadDeviceSection gives null and GetLightInfo gives a default
// LightInfo; SaveCurrent still succeeds and writes a Device array whose only element is null.
TEST(ProfileFile, WithoutADefaultProfileReadersGiveDefaultsAndSavesReportFailure) {
    TempFolder dir;
    CKeyboardProfiledata kb;
    kb.SetDefaultProfilePath(dir / "absent.Json");
    EXPECT_TRUE(kb.LoadDeviceSection(dir / "p.Json").isNull());
    EXPECT_EQ(kb.GetLightInfo(), LightInfo{});
    kb.SetProfilePath(dir / "p.Json");
    ASSERT_TRUE(kb.SaveCurrent());
    EXPECT_EQ(ReadText(dir / "p.Json"), "{\n   \"Device\" : [ null ]\n}\n\n");

    // A path inside a folder that does not exist makes the write fail, and SaveCurrent passes that
    // failure on.
    kb.SetProfilePath(dir / "no/such/folder.Json");
    EXPECT_FALSE(kb.SaveCurrent()) << "a failed write is not a success";
    CBasicProfiledata none;
    // SetProfilePath was never called on none.
    EXPECT_FALSE(none.SaveCurrent()) << "no profile path yet";
}

// The other-section calls read and write b.Json through a separate copy, so the section loaded
// from a.Json keeps Assignment 1, as the last check shows.
TEST(ProfileFile, OtherSectionEditsAnotherProfileWithoutTouchingTheCurrentOne) {
    TempFolder dir;
    WriteText(dir / "a.Json", R"({"Device": [{"KeyList": [{"Assignment": 1}]}]})");
    WriteText(
        dir / "b.Json",
        R"({"profilename": "b", "Device": [{"KeyList": [{"Assignment": 7, "DefaultAssignment": 9}]}]})");
    CBasicProfiledata p;
    p.SetProfilePath(dir / "a.Json");
    p.LoadDeviceSection(dir / "a.Json");
    p.LoadOtherSection(dir / "b.Json");
    std::vector<KeyListEntry> other = p.GetOtherKeyList();
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].current.Code(), 7u);
    // Setting the current code back to the factory code makes Assignment 9, the DefaultAssignment
    // from b.Json.
    other[0].current.SetCode(other[0].factory.Code());
    p.SetOtherKeyList(other);
    ASSERT_TRUE(p.SaveOtherSection(dir / "b.Json"));
    EXPECT_EQ(ReadJsonFile(dir / "b.Json")["Device"][0]["KeyList"][0]["Assignment"].asInt(), 9);
    EXPECT_EQ(ReadJsonFile(dir / "b.Json")["profilename"].asString(), "b");
    EXPECT_EQ(p.GetKeyList()[0].current.Code(), 1u);
}

// ReadLightConfig must run before LoadCustomLightSteps; the selected mode indexes the names in the
// first row of brivo_light.config, and that entry's Guid names the .light file holding the steps.
TEST(ProfileFile, CustomLightStepsFollowTheSelectedMode) {
    TempFolder dir;
    WriteText(dir / "brivo_light.config", R"({"LightInfo": [[
        {"LightName": "a", "Guid": "g0"}, {"LightName": "b", "Guid": "g1"}]]})");
    WriteText(dir / "g1.light", R"({"LEDEffectList": [
        {"LEDREGMode": 2, "LEDBrightness": 4, "LEDSpeed": 3, "LEDDirection": 1,
         "LEDMultiColor": 0, "red": 256, "green": 5, "blue": 6, "Time": 1500, "Cyle": -1},
        {"LEDREGMode": 5}]})");
    CBasicProfiledata p;
    p.SetLightConfigPath(dir / "brivo_light.config");
    // No light configuration read yet: steps stay (empty).
    EXPECT_TRUE(p.LoadCustomLightSteps().empty());
    p.ReadLightConfig(p.GetLightConfigPath());
    p.SetLightInfo(LightInfo{.mode = 1});
    std::vector<LedEffectStep> steps = p.LoadCustomLightSteps();
    ASSERT_EQ(steps.size(), 2u);
    // red 256 in the file comes back as 0 in the step, green and blue come back as given, and Time
    // and Cyle carry over as 1500 and -1.
    EXPECT_EQ(steps[0], (LedEffectStep{{2, 4, 3, 1, 0, 0, 5, 6}, 1500, -1}));
    // An entry with only LEDREGMode still counts as a step.
    EXPECT_EQ(steps[1].light.mode, 5);
    // Mode 0 names g0, which has no file: the steps stay as they were.
    p.SetLightInfo(LightInfo{.mode = 0});
    EXPECT_EQ(p.LoadCustomLightSteps(), steps);
}

}  // namespace
