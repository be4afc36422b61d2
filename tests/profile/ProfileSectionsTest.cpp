// The section readers and writers of the profile data objects, on in-memory device elements:
// what every reader makes of missing, null and wrong-typed data, the read-as rules, the fill
// rule of the per-group and per-row tables, and that writers and readers agree.
#include <gtest/gtest.h>

#include "platform/sys/JsonFile.h"
#include "profile/CHs6533Profiledata.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/CMouseProfiledata.h"

namespace {

// Parses with ParseJsonText and records a non-fatal failure naming the text if it does not parse.
// The value is returned either way.
Json::Value Parse(const char* text) {
    bool ok = false;
    Json::Value v = ParseJsonText(text, &ok);
    EXPECT_TRUE(ok) << text;
    return v;
}

// Every reader of every kind on device elements that hold nothing usable: each returns its
// zero default and none of them throws.
TEST(ProfileSections, ReadersFallBackToDefaultsOnUnusableSections) {
    // The elements cover non-object values, an empty object, every section null, and every section
    // holding the wrong type.
    const char* elements[] = {
        "null",
        "5",
        "\"text\"",
        "[1, 2]",
        "{}",
        R"({"LightInfo": null, "LightList": null, "AudioLightInfo": null, "KeyList": null,
            "SystemStages": null, "CustomLightMode": null, "DPIStages": null,
            "ReportStages": null, "CorrectInfo": null, "SystemSetStages": null,
            "CustomEQNameInfo": null})",
        R"({"LightInfo": "x", "LightList": 7, "AudioLightInfo": [], "KeyList": {},
            "SystemStages": 3, "CustomLightMode": "x", "DPIStages": {"StageDPIs": "x"},
            "CorrectInfo": {}, "SystemSetStages": [], "CustomEQNameInfo": 1})",
    };
    for (const char* text : elements) {
        SCOPED_TRACE(text);
        CKeyboardProfiledata kb;
        kb.SetDeviceSection(Parse(text));
        EXPECT_EQ(kb.GetLightInfo(), LightInfo{});
        EXPECT_EQ(kb.GetAudioLightInfo(), AudioLightInfo{});
        EXPECT_TRUE(kb.GetLightList().empty());
        EXPECT_TRUE(kb.GetKeyList().empty());
        EXPECT_EQ(kb.GetSystemStages(), CKeyboardProfiledata::SystemStages{});
        EXPECT_EQ(kb.GetCustomGroupIndex(), 0);
        // Even with no CustomLightMode, group 0 gives three zero colours rather than an empty
        // list.
        EXPECT_EQ(kb.GetCustomColours(0, 3), std::vector<RgbaColour>(3));

        CMouseProfiledata mouse;
        mouse.SetDeviceSection(Parse(text));
        EXPECT_TRUE(mouse.GetDpiStages().empty());
        EXPECT_EQ(mouse.GetActiveStage(), 0);
        EXPECT_EQ(mouse.GetSystemStages(), CMouseProfiledata::SystemStages{});
        EXPECT_TRUE(mouse.GetCorrections().empty());

        CHs6533Profiledata hs;
        hs.SetDeviceSection(Parse(text));
        EXPECT_EQ(hs.GetSystemSetStages(), CHs6533Profiledata::SystemSetStages{});
        EXPECT_TRUE(hs.GetCustomEqNames().empty());
        // The equaliser readers give ten zero bands when nothing usable is stored, for both preset
        // and custom rows.
        EXPECT_EQ(hs.GetEqValues(3), std::vector<int32_t>(10, 0));
        EXPECT_EQ(hs.GetCustomEqValues(0), std::vector<int32_t>(10, 0));
    }
}

TEST(ProfileSections, ByteFlagAndWordMembersKeepTheirLowBits) {
    CKeyboardProfiledata kb;
    kb.SetDeviceSection(Parse(R"({
        "LightInfo": {"SelectItem": 261, "Light": 3.9, "Speed": "fast", "Fx": -1,
                      "MultiColor": 2, "Red": 255, "Green": 256, "Blue": true,
                      "ZZCCLedMode": 4294967297, "OldLedmode": 1e300},
        "AudioLightInfo": {"AudioMode": 2, "7ColorFlags": 2, "ColorTypeFlags": true,
                           "BkColorR": 300},
        "SystemStages": {"Repeat": 65537, "RepeatDelay": 500, "WheelMode": "x"}})"));
    LightInfo li = kb.GetLightInfo();
    // SelectItem 261 keeps its low byte: 261 - 256 = 5.
    EXPECT_EQ(li.mode, 5);
    // The double 3.9 is truncated to 3.
    EXPECT_EQ(li.brightness, 3);
    EXPECT_EQ(li.speed, 0) << "a text where a number belongs reads as 0";
    // -1 keeps its low byte, 255.
    EXPECT_EQ(li.direction, 255);
    EXPECT_EQ(li.multiColor, 1) << "flags stored as 2 read as 1";
    EXPECT_EQ(li.red, 255);
    // 256 keeps its low byte, 0. The boolean true reads as 1.
    EXPECT_EQ(li.green, 0);
    EXPECT_EQ(li.blue, 1);
    // 4294967297 is 2^32 + 1, so its low bits are 1.
    EXPECT_EQ(li.zzccLedMode, 1);
    // customGroup is absent from the section and reads as 0.
    EXPECT_EQ(li.customGroup, 0);
    EXPECT_EQ(li.oldLedMode, 255) << "huge doubles clamp instead of overflowing";
    AudioLightInfo a = kb.GetAudioLightInfo();
    EXPECT_EQ(a.audioMode, 2);
    EXPECT_EQ(a.sevenColours, 1);
    EXPECT_EQ(a.colourTypeFlag, 1);
    // BkColorR 300 keeps its low byte: 300 - 256 = 44.
    EXPECT_EQ(a.backRed, 44);
    auto stages = kb.GetSystemStages();
    // Repeat is kept as a 16-bit word: 65537 - 65536 = 1.
    EXPECT_EQ(stages[0], 1);
    EXPECT_EQ(stages[1], 500);
    EXPECT_EQ(stages[6], 0);
}

TEST(ProfileSections, LightListMarksNullElementsAsAbsent) {
    // The light list is read through the base profile class, with no device-specific subclass.
    CBasicProfiledata p;
    p.SetDeviceSection(Parse(R"({"LightList": [
        {"LEDREGMode": 6, "LEDBrightness": 4, "LEDDirection": 5, "LEDMultiColor": 2,
         "red": 257, "green": 2, "blue": 3, "LEDSpeed": 1},
        null, 7]})"));
    std::vector<LightInfo> list = p.GetLightList();
    ASSERT_EQ(list.size(), 3u);
    // The first element shows the read rules: "red" 257 keeps its low byte, 1, and LEDMultiColor 2
    // reads as the flag value 1.
    LightInfo first{6, 4, 1, 1, 1, 1, 2, 3, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(list[0], first);
    // A null element keeps its slot in the list and reads as a default LightInfo.
    EXPECT_EQ(list[1], LightInfo{});
    // A number element also keeps its slot and is marked as not present.
    EXPECT_EQ(list[2].present, 0);
}

TEST(ProfileSections, KeyListSaveExtendsAShortListAndKeepsFactoryCodes) {
    CKeyboardProfiledata kb;
    kb.SetDeviceSection(Parse(R"({"KeyList": [
        {"Assignment": 2097193, "DefaultAssignment": 2097193},
        {"Assignment": "x", "DefaultAssignment": 2097210},
        {"Assignment": 16777217}]})"));
    std::vector<KeyListEntry> keys = kb.GetKeyList();
    ASSERT_EQ(keys.size(), 3u);
    // 2097193 is 0x200029.
    EXPECT_EQ(keys[0].current.Code(), 0x200029u);
    // A text Assignment reads as 0, while the factory code in the same entry is still read.
    EXPECT_EQ(keys[1].current.Code(), 0u);
    EXPECT_EQ(keys[1].factory.Code(), 0x20003Au);
    // 16777217 is 0x1000001; keeping only the low 24 bits leaves 1.
    EXPECT_EQ(keys[2].current.Code(), 0x000001u) << "only 24 bits are a key code";
    // The entry has no DefaultAssignment, yet its factory key index is still set from its
    // position.
    EXPECT_EQ(keys[2].factory.keyIndex, 2);

    // Grows the list from 3 to 170 entries and gives each a distinct current code.
    keys.resize(170);
    for (uint16_t i = 0; i < 170; ++i) keys[i].current.SetCode(0x100000u + i);
    kb.SetKeyList(keys);
    const Json::Value& list = kb.DeviceSection()["KeyList"];
    ASSERT_EQ(list.size(), 170u);
    // Entry 1's stored factory code survives the save, although its current code changed.
    EXPECT_EQ(list[1]["DefaultAssignment"].asInt(), 0x20003A);
    // Entries beyond the stored list are written with only an Assignment member.
    EXPECT_EQ(list[169].getMemberNames(), std::vector<std::string>{"Assignment"});
    EXPECT_EQ(list[169]["Assignment"].asInt(), 0x100000 + 169);
    std::vector<KeyListEntry> expected = keys;
    // On read, both key indices equal the entry's position, which the resized entries did not
    // carry.
    for (uint16_t i = 0; i < 170; ++i)
        expected[i].current.keyIndex = expected[i].factory.keyIndex = i;
    EXPECT_EQ(kb.GetKeyList(), expected);
}

TEST(ProfileSections, CustomColourGroupIsFilledOnRead) {
    CKeyboardProfiledata kb;
    kb.SetDeviceSection(Parse(R"({"CustomLightMode": {"CustomLightModeGroupIndex": 1,
        "LightColorInfo": [
            [{"Red": 1, "Green": 2, "Blue": 3, "Alpha": 4}],
            [{"Red": 9}, null, {"Red": 511}]]}})"));
    EXPECT_EQ(kb.GetCustomGroupIndex(), 1);

    // Group 2 lies past the two stored groups. Reading it returns 20 zero colours and also writes
    // the group into the section, as 20 objects with all four channels set to 0.
    std::vector<RgbaColour> g2 = kb.GetCustomColours(2, 20);
    EXPECT_EQ(g2, std::vector<RgbaColour>(20));
    const Json::Value& groups = kb.DeviceSection()["CustomLightMode"]["LightColorInfo"];
    ASSERT_EQ(groups[2].size(), 20u);
    EXPECT_EQ(groups[2][19], Parse(R"({"Red": 0, "Green": 0, "Blue": 0, "Alpha": 0})"));

    std::vector<RgbaColour> g1 = kb.GetCustomColours(1, 4);
    // 511 reads as 255. The null element and the missing fourth slot read as zero colours.
    EXPECT_EQ(g1, (std::vector<RgbaColour>{{9, 0, 0, 0}, {}, {255, 0, 0, 0}, {}}));
    // The stored group grows to the requested count of 4.
    EXPECT_EQ(groups[1].size(), 4u);
    EXPECT_TRUE(groups[1][1].isObject()) << "a null element is filled with zeros";
    EXPECT_EQ(groups[1][0], Parse(R"({"Red": 9})")) << "present elements are not rewritten";

    // Indices read from the profile itself must not size arrays without bound.
    EXPECT_EQ(kb.GetCustomColours(1 << 30, 2), std::vector<RgbaColour>(2));
    // A count of 2^40 gives an empty result. The unchanged group count shows that neither huge
    // request grew the array.
    EXPECT_EQ(kb.GetCustomColours(0, size_t{1} << 40).size(), 0u);
    EXPECT_EQ(groups.size(), 3u);
}

TEST(ProfileSections, EqualiserTypesMapToRowsAndFillMissingRows) {
    CHs6533Profiledata hs;
    Json::Value row1(Json::arrayValue);
    for (int b = 0; b < 10; ++b) row1[b]["value"] = b + 1;
    Json::Value section;
    section["EQHzValueInfo"][1] = row1;
    section["EQHzValueInfo"][3][0]["value"] = 7;  // a short row: missing bands read as 0
    hs.SetDeviceSection(section);

    std::vector<int32_t> expected1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Type 0 reads row 1.
    EXPECT_EQ(hs.GetEqValues(0), expected1);
    // Type 14 also reads row 1.
    EXPECT_EQ(hs.GetEqValues(14), expected1);
    EXPECT_EQ(hs.GetEqValues(-1), expected1) << "types above 13 as unsigned use row 1";
    EXPECT_EQ(hs.GetEqValues(3), (std::vector<int32_t>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hs.DeviceSection()["EQHzValueInfo"][3].size(), 1u) << "bands are not filled";

    // Snapshot taken to show that type 13 neither reads nor writes anything.
    Json::Value before = hs.DeviceSection();
    EXPECT_TRUE(hs.GetEqValues(13).empty());
    hs.SetEqValues(13, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(hs.DeviceSection(), before) << "type 13 has no row";

    // Row 12 has no stored data, so reading it adds a row of ten zero bands.
    EXPECT_EQ(hs.GetEqValues(12), std::vector<int32_t>(10, 0));
    EXPECT_EQ(hs.DeviceSection()["EQHzValueInfo"][12].size(), 10u) << "missing rows are filled";

    // Negative band values round trip unchanged.
    hs.SetEqValues(5, {-5, 4, 3, 2, 1, 0, -1, -2, -3, -4});
    EXPECT_EQ(hs.GetEqValues(5), (std::vector<int32_t>{-5, 4, 3, 2, 1, 0, -1, -2, -3, -4}));
    // Custom rows are indexed directly. Writing row 2 leaves row 1 missing until it is read, and
    // the read fills it with ten bands.
    hs.SetCustomEqValues(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(hs.GetCustomEqValues(2), expected1);
    EXPECT_EQ(hs.GetCustomEqValues(1), std::vector<int32_t>(10, 0));
    EXPECT_EQ(hs.DeviceSection()["CustomEQHzValueInfo"][1].size(), 10u);
    // A row index of a billion reads as zeros without growing the custom table past its three
    // rows.
    EXPECT_EQ(hs.GetCustomEqValues(1000000000), std::vector<int32_t>(10, 0));
    EXPECT_EQ(hs.DeviceSection()["CustomEQHzValueInfo"].size(), 3u);
}

TEST(ProfileSections, DpiStagesMergeIntoTheStoredList) {
    CMouseProfiledata mouse;
    std::vector<DpiStageRecord> five(5);
    for (uint8_t i = 0; i < 5; ++i) {
        five[i].enabled = 1;
        five[i].SetDpiX(static_cast<uint16_t>(100 * (i + 1)));
        five[i].red = i;
    }
    mouse.SetDpiStages(five);
    mouse.SetActiveStage(4);
    ASSERT_EQ(mouse.GetDpiStages(), five);
    EXPECT_EQ(mouse.GetActiveStage(), 4);

    // The new section lists only three stages. They replace the first three stored stages, and
    // stages 3 and 4 are kept from before, so the object holds stages across SetDeviceSection
    // calls.
    mouse.SetDeviceSection(Parse(R"({"DPIStages": {"StageActive": 1, "StageDPIs": [
        {"StageActive": 0, "StageDPIX": 70000, "StageDPIY": 20, "StageXY": 2},
        {"StageColorG": 300}, null]}})"));
    std::vector<DpiStageRecord> merged = mouse.GetDpiStages();
    ASSERT_EQ(merged.size(), 5u);
    // 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(merged[0].DpiX(), 70000 - 65536);
    EXPECT_EQ(merged[0].DpiY(), 20);
    EXPECT_EQ(merged[0].separateXY, 2);
    // StageColorG 300 keeps its low byte, 44.
    EXPECT_EQ(merged[1].green, 44);
    // A null stage replaces the stored stage with a default record.
    EXPECT_EQ(merged[2], DpiStageRecord{});
    EXPECT_EQ(merged[3], five[3]);
    EXPECT_EQ(merged[4], five[4]);
    // The active stage is taken from the section because a stage list is present.
    EXPECT_EQ(mouse.GetActiveStage(), 1);

    // Without a stage list nothing changes, not even the active stage.
    mouse.SetDeviceSection(Parse(R"({"DPIStages": {"StageActive": 3}})"));
    EXPECT_EQ(mouse.GetDpiStages(), merged);
    EXPECT_EQ(mouse.GetActiveStage(), 1);
}

TEST(ProfileSections, MousePointerSettingsNeedTheirSection) {
    CMouseProfiledata mouse;
    mouse.SetDeviceSection(Parse(R"({"ReportStages": {"StageActive": 3}})"));
    EXPECT_EQ(mouse.GetSystemStages(), CMouseProfiledata::SystemStages{})
        << "the report rate is not consulted without the pointer settings";
    mouse.SetDeviceSection(Parse(R"({"SystemStages": {"MouseSpeed": 10, "ScorllPage": 1}})"));
    // MouseSpeed lands at index 1 and ScorllPage at index 3; the other values are 0.
    EXPECT_EQ(mouse.GetSystemStages(), (CMouseProfiledata::SystemStages{0, 10, 0, 1, 0, 0}));
    mouse.SetSystemStages({1, 2, 3, 4, 5, 6});
    // SetSystemStages stores the last of its six values as the report section's StageActive.
    EXPECT_EQ(mouse.DeviceSection()["ReportStages"]["StageActive"].asInt(), 6);
    EXPECT_EQ(mouse.GetSystemStages(), (CMouseProfiledata::SystemStages{1, 2, 3, 4, 5, 6}));

    mouse.SetDeviceSection(Parse(R"({"CorrectInfo": [
        {"CorrectPixThresh": 3, "CorrectMinSq": 258, "CorrectSelect": 1, "CorrectName": "a"},
        {"CorrectName": 5}]})"));
    std::vector<CorrectionEntry> c = mouse.GetCorrections();
    ASSERT_EQ(c.size(), 2u);
    // CorrectMinSq 258 keeps its low byte, 2.
    EXPECT_EQ(c[0], (CorrectionEntry{3, 2, 1, "a"}));
    // The second entry has only a non-text name, and it reads as a default entry.
    EXPECT_EQ(c[1], CorrectionEntry{});
}

// What a writer stores, the reader gives back (with flags normalised to 0 or 1).
TEST(ProfileSections, WritersAndReadersAgree) {
    CKeyboardProfiledata kb;
    LightInfo li{3, 4, 2, 1, 2, 10, 20, 30, 9, 9, 1, 5, 6, 7};
    kb.SetLightInfo(li);
    LightInfo back = li;
    // A multiColor of 2 is stored and comes back as the flag value 1.
    back.multiColor = 1;
    // unused8, unused9 and present are not stored, so they come back as 0.
    back.unused8 = back.unused9 = back.present = 0;
    EXPECT_EQ(kb.GetLightInfo(), back);
    AudioLightInfo a{1, 2, 3, 4, 5, 6, 7, 3, 1};
    kb.SetAudioLightInfo(a);
    // The sevenColours flag stored as 3 comes back as 1.
    a.sevenColours = 1;
    EXPECT_EQ(kb.GetAudioLightInfo(), a);
    // 65535, the largest 16-bit value, round trips unchanged.
    kb.SetSystemStages({1, 2, 3, 4, 5, 6, 65535});
    EXPECT_EQ(kb.GetSystemStages(), (CKeyboardProfiledata::SystemStages{1, 2, 3, 4, 5, 6, 65535}));
    kb.SetCustomColours(1, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    EXPECT_EQ(kb.GetCustomColours(1, 2), (std::vector<RgbaColour>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    kb.SetCustomGroupIndex(2);
    EXPECT_EQ(kb.GetCustomGroupIndex(), 2);

    CHs6533Profiledata hs;
    hs.SetSystemSetStages({1, -2, 3, 4, 5, 6, 7, -8});
    EXPECT_EQ(hs.GetSystemSetStages(),
              (CHs6533Profiledata::SystemSetStages{1, -2, 3, 4, 5, 6, 7, -8}));
    hs.SetCustomEqNames({"Rock", "Live"});
    EXPECT_EQ(hs.GetCustomEqNames(), (std::vector<std::string>{"Rock", "Live"}));
    // A shorter name list replaces the longer one entirely, leaving no old names at the end.
    hs.SetCustomEqNames({"Solo"});
    EXPECT_EQ(hs.GetCustomEqNames(), (std::vector<std::string>{"Solo"}));
}

}  // namespace
