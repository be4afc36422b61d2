// Macro list and macro files, and the device form of macro events.
#include <filesystem>

#include <gtest/gtest.h>

#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"
#include "platform/sys/JsonFile.h"
#include "profile/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Parses event text; "[1]" below parses to an array, not an object.
Json::Value Event(const char* text) {
    return ParseJsonText(text);
}

TEST(MacroEvent, DeviceFormTakesDelayTypeActionAndButton) {
    struct Case {
        const char* event;
        // The four device bytes: delay low byte, delay high byte, a type byte whose 0x80 bit is
        // set only when Action is exactly "down", and the button's low byte.
        MacroDeviceEvent bytes;
    } cases[] = {
        {R"({"Action": "down", "Button": 4, "Delay": "300", "Type": 9})", {0x2C, 0x01, 0x89, 0x04}},
        {R"({"Action": "up", "Button": 1, "Delay": 0, "Type": 1})", {0, 0, 0x01, 0x01}},
        {R"({"Action": "Down", "Button": 260, "Delay": "70000", "Type": 138})",
         {0x70, 0x11, 0x0A, 0x04}},  // 70000 keeps its low 16 bits (4464); other texts are "up"
        {R"({"Action": "down", "Button": "x", "Delay": "12ms", "Type": 10})", {12, 0, 0x8A, 0}},
        {R"({"Delay": "ms", "Type": null})", {0, 0, 0, 0}},
        {R"({"Delay": "99999999999999999999999"})", {0xFF, 0xFF, 0, 0}},  // low 16 bits of it
        {"[1]", {0, 0, 0, 0}},
    };
    // Traced: "300" is 0x012C, giving 0x2C then 0x01; 70000 keeps 4464 = 0x1170, giving 0x70,
    // 0x11; Button 260 is 0x104 and keeps 0x04; type 138 is 0x8A and comes out 0x0A because "Down"
    // is not a press. Delay takes leading digits ("12ms" gives 12, "ms" gives 0), and a text
    // button, null type, missing field or non-object gives 0.
    for (const Case& c : cases) EXPECT_EQ(MacroEventToDevice(Event(c.event)), c.bytes) << c.event;
    // 99999999999999999999999 mod 65536 = 65535.
    EXPECT_EQ(MacroEventToDevice(MakeMacroEvent(true, 4, 300, kMacroEventKey)),
              (MacroDeviceEvent{0x2C, 0x01, 0x89, 0x04}));
}

TEST(MacroFiles, ListEditsKeepOrderAndRemoveTheMacroFile) {
    TempFolder dir;
    // Five entries m0 to m4 with guids g0 to g4, each with its own file.
    for (int i = 0; i < 5; ++i) {
        std::string guid = "g" + std::to_string(i);
        ASSERT_TRUE(AddMacro(dir.path(), "m" + std::to_string(i), guid));
        ASSERT_TRUE(WriteMacroFile(dir.path(), guid, "m" + std::to_string(i),
                                   Json::Value(Json::arrayValue)));
    }
    // Removing index 2 drops m2, shifts the later entries down by one, and deletes only g2.mac.
    ASSERT_TRUE(RemoveMacro(dir.path(), 2));
    std::vector<MacroListEntry> list = ReadMacroList(dir.path());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], (MacroListEntry{"m3", "g3"}));
    EXPECT_EQ(list[3], (MacroListEntry{"m4", "g4"}));
    EXPECT_FALSE(fs::exists(dir / "g2.mac"));
    EXPECT_TRUE(fs::exists(dir / "g3.mac"));
    // Four entries remain, so index 4 is past the end and removal fails.
    EXPECT_FALSE(RemoveMacro(dir.path(), 4));

    ASSERT_TRUE(RenameMacro(dir.path(), 0, "First"));
    EXPECT_EQ(ReadMacroList(dir.path())[0].name, "First");
    // The exact text pins the layout: three-space indent, a MacroInfo array, Guid before MacroName
    // in each entry, and a blank line at the end.
    EXPECT_EQ(ReadText(dir / "macro.config"),
              "{\n   \"MacroInfo\" : [\n      {\n         \"Guid\" : \"g0\",\n"
              "         \"MacroName\" : \"First\"\n      },\n      {\n"
              "         \"Guid\" : \"g1\",\n         \"MacroName\" : \"m1\"\n      },\n"
              "      {\n         \"Guid\" : \"g3\",\n         \"MacroName\" : \"m3\"\n      },\n"
              "      {\n         \"Guid\" : \"g4\",\n         \"MacroName\" : \"m4\"\n      }\n"
              "   ]\n}\n\n");
}

TEST(MacroFiles, AddStopsAtFiftyAndRefusesGuidsThatLeaveTheFolder) {
    TempFolder dir;
    for (size_t i = 0; i < kMaxMacros; ++i)
        ASSERT_TRUE(AddMacro(dir.path(), "m", "g" + std::to_string(i)));
    // The entry past kMaxMacros is refused and the list keeps its size.
    EXPECT_FALSE(AddMacro(dir.path(), "m", "late"));
    EXPECT_EQ(ReadMacroList(dir.path()).size(), kMaxMacros);

    TempFolder other;
    // An empty guid, a parent reference and a guid holding a slash are all refused.
    for (const char* guid : {"", "..", "../x", "a/b"})
        EXPECT_FALSE(AddMacro(other.path(), "m", guid));
    // A hand-edited list naming a file outside the folder: removing the entry deletes nothing.
    WriteText(other / "outside.mac", "keep");
    fs::create_directory(other / "dev");
    WriteText(other / "dev/macro.config",
              R"({"MacroInfo": [{"MacroName": "x", "Guid": "../outside"}]})");
    // The entry is removed from the list, yet outside.mac, which the guid points at from dev/,
    // keeps its contents.
    ASSERT_TRUE(RemoveMacro(other / "dev/", 0));
    EXPECT_EQ(ReadText(other / "outside.mac"), "keep");
    // Reading events for such a guid gives an empty result instead of the outside file's.
    EXPECT_TRUE(ReadMacroEvents(other / "dev/", "../outside").empty());
}

TEST(MacroFiles, MacroFileRoundTripAndMissingFiles) {
    TempFolder dir;
    Json::Value events(Json::arrayValue);
    events.append(MakeMacroEvent(true, 4, 0, kMacroEventKey));
    events.append(MakeMacroEvent(false, 4, 120, kMacroEventKey));
    ASSERT_TRUE(WriteMacroFile(dir.path(), "2026_01_01_00_00_00_000", "Reload", events));
    Json::Value file = ReadJsonFile(dir / "2026_01_01_00_00_00_000.mac");
    // The file stores Version 64 and the name and guid alongside the events.
    EXPECT_EQ(file["Version"].asInt(), 64);
    EXPECT_EQ(file["MacroName"].asString(), "Reload");
    EXPECT_EQ(file["Guid"].asString(), "2026_01_01_00_00_00_000");
    EXPECT_EQ(ReadMacroEvents(dir.path(), "2026_01_01_00_00_00_000"), events);
    // A guid with no file reads as an empty array, not null.
    EXPECT_EQ(ReadMacroEvents(dir.path(), "absent"), Json::Value(Json::arrayValue));
    // Writing a macro file adds no list entry.
    EXPECT_TRUE(ReadMacroList(dir.path()).empty());
    // The target folder does not exist, so the write fails.
    EXPECT_FALSE(WriteMacroFile(dir / "missing/", "g", "n", events)) << "failures are reported";

    // Export and import copy bytes unchanged.
    ASSERT_TRUE(ExportMacroFile(dir.path(), "2026_01_01_00_00_00_000", dir / "out.mac"));
    ASSERT_TRUE(ImportMacroFile(dir.path(), "new", dir / "out.mac"));
    EXPECT_EQ(ReadText(dir / "new.mac"), ReadText(dir / "2026_01_01_00_00_00_000.mac"));
}

TEST(MacroFiles, DamagedListIsKeptAsideBeforeItIsRewritten) {
    TempFolder dir;
    WriteText(dir / "macro.config", "{ broken");
    // A list that is not valid JSON reads as empty.
    EXPECT_TRUE(ReadMacroList(dir.path()).empty());
    ASSERT_TRUE(AddMacro(dir.path(), "m", "g"));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        kept += e.path().filename().string().rfind("macro.config.bad-", 0) == 0;
    // Exactly one copy of the damaged list is set aside when AddMacro rewrites it, and the new
    // list holds just the added entry.
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(ReadMacroList(dir.path()).size(), 1u);
}

}  // namespace
