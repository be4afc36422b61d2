// The configuration files beside the profiles: the profile list and the light name lists.
#include <gtest/gtest.h>

#include "platform/sys/JsonFile.h"
#include "profile/LightConfigLists.h"
#include "profile/ProfileListFile.h"
#include "profile/TempFolder.h"

namespace {

TEST(ProfileListFile, ReadsWritesAndSanitisesTheList) {
    TempFolder dir;
    ProfileList list;
    // ReadProfileList returns false when the folder has no ProfileList.ini.
    EXPECT_FALSE(ReadProfileList(dir.path(), list)) << "no file yet";
    WriteText(dir / "ProfileList.ini", "");
    EXPECT_FALSE(ReadProfileList(dir.path(), list)) << "an empty file reads as no list";

    // The first entry carries isLink 1 and linkName "x", yet the expected text below has 0 and ""
    // for both entries, so the writer does not carry these fields over.
    list.entries = {{"profile1", "2026_01_01_00_00_00_000", 1, "x"},
                    {"Game", "2026_01_01_00_00_00_001", 0, ""}};
    list.select = 1;
    ASSERT_TRUE(WriteProfileList(dir.path(), list));
    // The expected text pins the writer's exact format: three-space indents, members sorted by
    // name, a trailing blank line, and the member name profilelinkmame matched character for
    // character.
    EXPECT_EQ(ReadText(dir / "ProfileList.ini"),
              "{\n   \"profilelist\" : [\n      {\n"
              "         \"profileUUID\" : \"2026_01_01_00_00_00_000\",\n"
              "         \"profileislink\" : 0,\n         \"profilelinkmame\" : \"\",\n"
              "         \"profilename\" : \"profile1\"\n      },\n      {\n"
              "         \"profileUUID\" : \"2026_01_01_00_00_00_001\",\n"
              "         \"profileislink\" : 0,\n         \"profilelinkmame\" : \"\",\n"
              "         \"profilename\" : \"Game\"\n      }\n   ],\n"
              "   \"profileselect\" : 1\n}\n\n");
    ProfileList back;
    ASSERT_TRUE(ReadProfileList(dir.path(), back));
    EXPECT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].isLink, 0) << "the link fields are always written 0 and empty";
    EXPECT_EQ(back.entries[0].linkName, "");
    EXPECT_EQ(back.select, 1);

    // profileselect 7 lies beyond the list, and the first entry's UUID climbs out of the folder
    // with "..", so parsing drops that entry and resets the selection to 0.
    ProfileList odd = ParseProfileList(ParseJsonText(R"({"profileselect": 7, "profilelist": [
        {"profilename": "a", "profileUUID": "../../etc/x"}, {"profilename": "b", "profileUUID": "u"}]})"));
    ASSERT_EQ(odd.entries.size(), 1u) << "a UUID that leaves the folder is not used";
    EXPECT_EQ(odd.entries[0].name, "b");
    EXPECT_EQ(odd.select, 0) << "a selection outside the list picks the first profile";
}

TEST(LightConfigLists, RowsOfTheKindRefillTheListsAndMissingRowsKeepThem) {
    TempFolder user, defaults;
    // DefaultLightName and AreaLightName hold one row per device kind; kind 1 takes the second row
    // of each, giving m0, m1 and logo.
    WriteText(defaults / "default_light.json", R"({
        "DefaultLightName": [[{"LightName": "k0", "visible": 1, "value": 5}],
                             [{"LightName": "m0", "visible": true, "value": 2},
                              {"LightName": "m1", "visible": 0, "value": 3}]],
        "AreaLightName": [[], [{"LightName": "logo"}]]})");
    WriteText(user / "macro.config", R"({"MacroInfo": [{"MacroName": "a"}, {"MacroName": "b"}]})");
    // The custom light file is indexed by kind in the same way: row 1 gives the single name
    // "mine".
    WriteText(user / "brivo_light.config",
              R"({"LightInfo": [[], [{"LightName": "mine", "Guid": "g"}]]})");

    LightConfigLists lists;
    // The caller names the macro list file, so the same function can read either macro.config or
    // brivo_macro.config.
    LoadLightConfigLists(user.path(), defaults.path(), "macro.config", 1, lists);
    EXPECT_EQ(lists.macroNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(lists.effectNames, (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(lists.effectVisible, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(lists.effectCodes, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(lists.areaNames, (std::vector<std::string>{"logo"}));
    EXPECT_EQ(lists.customLightNames, (std::vector<std::string>{"mine"}));

    // Kind 3 has no rows: everything but the macro names stays; the macro names come from
    // the other list file, which does not exist, so they are empty.
    LoadLightConfigLists(user.path(), defaults.path(), "brivo_macro.config", 3, lists);
    EXPECT_TRUE(lists.macroNames.empty());
    EXPECT_EQ(lists.effectNames, (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(lists.customLightNames, (std::vector<std::string>{"mine"}));
}

}  // namespace
