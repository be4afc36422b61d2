// The macro editor's logic without widgets: names and identities of new macros, renaming,
// deleting with the keys of every profile renumbered, import and export, and the event rows
// (moves, delay fields, saving).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "macro/MacroEvent.h"
#include "macro/MacroEventList.h"
#include "macro/MacroKeyRenumbering.h"
#include "macro/MacroLibrary.h"
#include "platform/sys/JsonFile.h"
#include "profile/ProfileListFile.h"
#include "profile/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Builds a list from names alone; each guid is "g" plus the entry's position, read from the size
// before the push, so Named({"a", "b"}) gives guids g0 and g1.
std::vector<MacroListEntry> Named(std::vector<std::string> names) {
    std::vector<MacroListEntry> list;
    for (auto& n : names) list.push_back({n, "g" + std::to_string(list.size())});
    return list;
}

TEST(MacroLibrary, NewMacrosTakeTheFirstFreeName) {
    struct Case {
        std::vector<std::string> names;
        const char* next;
    } cases[] = {
        {{}, "macro_1"},
        {{"macro_1", "macro_3"}, "macro_2"},
        {{"MACRO_1", "Macro_2"}, "macro_3"},  // names compare without regard to case
        {{"macro_2"}, "macro_1"},
    };
    // The expected name is macro_ plus the smallest positive number not yet used, so it fills the
    // gap between macro_1 and macro_3, and starts at 1 when only macro_2 exists.
    for (const Case& c : cases) EXPECT_EQ(MacroLibrary::NextMacroName(Named(c.names)), c.next);
}

TEST(MacroLibrary, IdentitiesStayUniqueWithinOneMillisecond) {
    TempFolder dir;
    // The clock handed to the library always returns this one instant, so distinct identities can
    // only come from stepping past ones already in use.
    const auto frozen = std::chrono::system_clock::now();
    MacroLibrary library(dir.path(), [&] { return frozen; });
    // A stray macro file with the first free identity is not taken over either.
    std::ofstream(dir / (FormatTimestampId(frozen) + ".mac")) << "{}";
    std::vector<std::string> guids;
    for (int i = 0; i < 3; ++i) {
        const auto index = library.Add();
        ASSERT_TRUE(index);
        // Each Add must succeed and returns the index of the new entry in Macros().
        guids.push_back(library.Macros()[*index].guid);
    }
    // Because a file already holds the frozen instant's identity, the first new macro gets frozen
    // plus 1 ms, and each later one steps another millisecond past those taken before it.
    EXPECT_EQ(guids[0], FormatTimestampId(frozen + std::chrono::milliseconds(1)));
    EXPECT_EQ(guids[1], FormatTimestampId(frozen + std::chrono::milliseconds(2)));
    EXPECT_EQ(guids[2], FormatTimestampId(frozen + std::chrono::milliseconds(3)));
    // Names are chosen apart from identities: the third macro in an empty list is macro_3.
    EXPECT_EQ(library.Macros()[2].name, "macro_3");
}

TEST(MacroLibrary, AddingStopsAtFifty) {
    TempFolder dir;
    MacroLibrary library(dir.path());
    // Add returns the new index, so the i-th call must return i for 0 through kMaxMacros - 1.
    for (size_t i = 0; i < kMaxMacros; ++i) ASSERT_EQ(library.Add(), i);
    // One more Add fails and writes nothing: the list on disk still holds exactly kMaxMacros
    // entries.
    EXPECT_FALSE(library.Add());
    EXPECT_EQ(ReadMacroList(dir.path()).size(), kMaxMacros);
}

TEST(MacroLibrary, RenameRefusesBlankAndTakenNames) {
    TempFolder dir;
    // Entries come from Named, so macro_1 has guid g0 and Jump has g1.
    ASSERT_TRUE(WriteMacroList(dir.path(), Named({"macro_1", "Jump"})));
    MacroLibrary library(dir.path());
    struct Case {
        size_t index;
        const char* name;
        MacroRenameResult result;
    } cases[] = {
        {0, "", MacroRenameResult::Refused},
        {0, " \t ", MacroRenameResult::Refused},
        {0, "JUMP", MacroRenameResult::Refused},  // another's name in other case
        {1, "jump", MacroRenameResult::Renamed},  // its own name in other case
        {0, "Crouch", MacroRenameResult::Renamed},
        {2, "Run", MacroRenameResult::Failed},
    };
    // Cases run in order on one library, so later ones see earlier renames: "JUMP" is refused
    // while entry 1 is still "Jump", entry 1 may then change only the case of its own name, and
    // index 2 is past the end, which gives Failed rather than Refused.
    for (const Case& c : cases)
        EXPECT_EQ(library.Rename(c.index, c.name), c.result) << c.name;
    // Only the two accepted renames reach the file, and each guid stays with its entry.
    EXPECT_EQ(ReadMacroList(dir.path()), (std::vector<MacroListEntry>{{"Crouch", "g0"}, {"jump", "g1"}}));
}

// A profile file whose first keys have these assignments (factory: 20 00 04 + key).
void WriteProfile(const std::string& path, std::vector<uint32_t> codes) {
    // Writes just the fields the renumbering reads: each key's Assignment and DefaultAssignment
    // under the first device, plus a profile name.
    Json::Value file(Json::objectValue);
    Json::Value& keys = file["Device"][0]["KeyList"];
    for (size_t i = 0; i < codes.size(); ++i) {
        keys[static_cast<Json::ArrayIndex>(i)]["Assignment"] = Json::Int(codes[i]);
        // Key i's factory code is 0x200004 + i, so key 1 falls back to 0x200005.
        keys[static_cast<Json::ArrayIndex>(i)]["DefaultAssignment"] = Json::Int(0x200004 + i);
    }
    file["profilename"] = "p";
    ASSERT_TRUE(WriteJsonFile(path, file));
}
// Reads back the Assignment of every key of the first device, in file order.
std::vector<uint32_t> Codes(const std::string& path) {
    std::vector<uint32_t> codes;
    const Json::Value file = ReadJsonFile(path);
    for (const Json::Value& k : file["Device"][0]["KeyList"])
        codes.push_back(k["Assignment"].asUInt());
    return codes;
}

struct ThreeMacrosTwoProfiles : ::testing::Test {
    void SetUp() override {
        // Three macros m0 to m2 with guids g0 to g2, each given an empty event file so a deletion
        // has a file to remove.
        ASSERT_TRUE(WriteMacroList(dir.path(), Named({"m0", "m1", "m2"})));
        for (const char* g : {"g0", "g1", "g2"})
            ASSERT_TRUE(WriteMacroFile(dir.path(), g, g, Json::Value(Json::arrayValue)));
        // Two profiles whose files are p1.Json and p2.Json; p1 is the current one below.
        ASSERT_TRUE(WriteProfileList(dir.path(), {{{"one", "p1", 0, ""}, {"two", "p2", 0, ""}}, 0}));
        // The other profile: keys on macros 0, 1 (played) and 2 (repeated), and a plain key.
        WriteProfile(other, {0x700000, 0x700100, 0x710203, 0x200004});
        // The current profile on disk: key 0 on macro 1, key 1 a plain key code.
        WriteProfile(current, {0x700100, 0x200005});
    }
    // Snapshot, as raw text, of every file a deletion could change; a missing file reads as an
    // empty string, so a removed file shows up as a changed entry.
    std::vector<std::string> Files() {
        std::vector<std::string> texts;
        for (const char* name : {"macro.config", "g1.mac", "p1.Json", "p2.Json"}) {
            std::ifstream in(dir / name);
            texts.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return texts;
    }
    TempFolder dir;
    std::string current = dir / "p1.Json", other = dir / "p2.Json";
    // In-memory keys of the current profile, matching its file: key 0 runs macro 1 with factory
    // code 0x200004, key 1 holds plain 0x200005.
    std::vector<KeyListEntry> currentKeys = [] {
        std::vector<KeyListEntry> keys(2);
        keys[0].current.SetCode(0x700100);
        keys[0].factory.SetCode(0x200004);
        keys[1].current.SetCode(0x200005);
        return keys;
    }();
};

TEST_F(ThreeMacrosTwoProfiles, DeletingRenumbersTheKeysOfEveryProfile) {
    MacroLibrary library(dir.path());
    // Collects the ids of the confirmation questions in the order they are asked; answering true
    // to each lets the deletion go ahead.
    std::vector<std::string> asked;
    const MacroDeletion done = DeleteMacroWithKeys(library, 1, currentKeys, current,
                                                   [&](const char* id) {
                                                       asked.emplace_back(id);
                                                       return true;
                                                   });
    EXPECT_TRUE(done.deleted);
    // Two questions are asked, message_text_4 first, because a key of the current profile runs the
    // deleted macro.
    EXPECT_EQ(asked, (std::vector<std::string>{"message_text_4", "message_text_2"}));
    EXPECT_EQ(ReadMacroList(dir.path()), (std::vector<MacroListEntry>{{"m0", "g0"}, {"m2", "g2"}}));
    EXPECT_FALSE(fs::exists(dir / "g1.mac"));
    // Macro 2 is now 1; the key on the deleted macro is back to its factory code.
    EXPECT_EQ(Codes(other), (std::vector<uint32_t>{0x700000, 0x200005, 0x710103, 0x200004}));
    // The current profile's keys are the caller's to take; its file is not touched here.
    EXPECT_TRUE(done.currentKeysChanged);
    // Key 0 ran macro 1 and falls back to its factory code 0x200004, in memory only.
    EXPECT_EQ(currentKeys[0].current.Code(), 0x200004u);
    EXPECT_EQ(Codes(current), (std::vector<uint32_t>{0x700100, 0x200005}));
}

TEST_F(ThreeMacrosTwoProfiles, SayingNoChangesNoFile) {
    // Each pass refuses one of the two questions and accepts the other; either refusal must leave
    // every file as it was.
    for (const char* refused : {"message_text_4", "message_text_2"}) {
        // Taken inside the loop, so each pass compares against the state after the previous
        // refused pass, which must still be the setup.
        const std::vector<std::string> before = Files();
        MacroLibrary library(dir.path());
        const MacroDeletion done = DeleteMacroWithKeys(
            library, 1, currentKeys, current, [&](const char* id) { return std::string(id) != refused; });
        EXPECT_FALSE(done.deleted) << refused;
        EXPECT_EQ(Files(), before) << refused;
        // A refused deletion also leaves the caller's in-memory keys untouched.
        EXPECT_EQ(currentKeys[0].current.Code(), 0x700100u);
    }
    // A macro no current key runs is deleted after the first question alone.
    MacroLibrary library(dir.path());
    int questions = 0;
    // The files are still as set up, so macro 2 exists; no current key runs it (key 0 runs macro
    // 1, key 1 is plain), so only one question is asked.
    EXPECT_TRUE(DeleteMacroWithKeys(library, 2, currentKeys, current, [&](const char*) {
                    ++questions;
                    return true;
                }).deleted);
    EXPECT_EQ(questions, 1);
    // Index 5 is past the end of the list, now two entries, so nothing is deleted even with every
    // answer yes.
    EXPECT_FALSE(DeleteMacroWithKeys(library, 5, currentKeys, current, [](const char*) { return true; }).deleted);
}

TEST(MacroLibrary, ImportCopiesTheFileOrLeavesNoEntry) {
    TempFolder dir, outside;
    MacroLibrary library(dir.path());
    const std::string source = outside / "jump.mac";
    // The file names itself "Other"; the import must still copy its bytes unchanged.
    std::ofstream(source) << "{\"MacroName\": \"Other\", \"Events\": []}";
    // Import returns the index of the new entry, or nothing when it fails.
    const auto index = library.Import(source);
    ASSERT_TRUE(index);
    const MacroListEntry entry = library.Macros()[*index];
    EXPECT_EQ(entry.name, "macro_1");  // the list's name, not the file's
    // The copy is stored in the library folder under the new entry's guid plus .mac.
    std::ifstream copied(dir / (entry.guid + ".mac"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}),
              "{\"MacroName\": \"Other\", \"Events\": []}");

    // A missing source and an empty path both fail, and neither leaves an entry: the list still
    // holds only the first import.
    EXPECT_FALSE(library.Import(outside / "missing.mac"));
    EXPECT_FALSE(library.Import(""));
    EXPECT_EQ(ReadMacroList(dir.path()).size(), 1u);

    EXPECT_TRUE(library.Export(0, outside / "out.mac"));
    EXPECT_TRUE(fs::exists(outside / "out.mac"));
    // Index 1 does not exist, so the export fails.
    EXPECT_FALSE(library.Export(1, outside / "none.mac"));
}

// Three events whose delays 10, 20 and 30 double as row labels, so Delays shows the row order
// after a move.
Json::Value ThreeEvents() {
    Json::Value events(Json::arrayValue);
    events.append(MakeMacroEvent(true, 4, 10, kMacroEventKey));
    events.append(MakeMacroEvent(false, 4, 20, kMacroEventKey));
    events.append(MakeMacroEvent(true, 1, 30, kMacroEventMouseButton));
    return events;
}
// Joins each row's delay text with a trailing comma, giving for example "10,20,30,".
std::string Delays(const MacroEventList& list) {
    std::string d;
    for (const MacroRow& r : list.Rows()) d += r.delayText + ",";
    return d;
}

TEST(MacroEventList, MovesStopAtTheEnds) {
    struct Case {
        int selected;
        // Pointer to the member under test, so one table covers every move and DeleteSelected.
        bool (MacroEventList::*move)();
        bool moved;
        const char* order;
        int selectedAfter;
    } cases[] = {
        {0, &MacroEventList::MoveUp, false, "10,20,30,", 0},
        {0, &MacroEventList::MoveToTop, false, "10,20,30,", 0},
        {2, &MacroEventList::MoveDown, false, "10,20,30,", 2},
        {2, &MacroEventList::MoveToBottom, false, "10,20,30,", 2},
        {-1, &MacroEventList::MoveUp, false, "10,20,30,", -1},
        {1, &MacroEventList::MoveUp, true, "20,10,30,", 0},
        {0, &MacroEventList::MoveDown, true, "20,10,30,", 1},
        {2, &MacroEventList::MoveToTop, true, "30,10,20,", 0},
        {0, &MacroEventList::MoveToBottom, true, "20,30,10,", 2},
        {1, &MacroEventList::DeleteSelected, true, "10,30,", 1},
        {2, &MacroEventList::DeleteSelected, true, "10,20,", 1},
    };
    // Each case starts from a fresh three-row list. A move at the matching end, or with nothing
    // selected (-1), returns false and changes nothing; a successful move carries the selection
    // with the moved row, and a deletion keeps the same index when a row follows, else selects the
    // new last row (2 becomes 1).
    for (const Case& c : cases) {
        MacroEventList list;
        list.Load(ThreeEvents());
        list.Select(c.selected);
        EXPECT_EQ((list.*c.move)(), c.moved) << c.order;
        EXPECT_EQ(Delays(list), c.order);
        EXPECT_EQ(list.Selected(), c.selectedAfter) << c.order;
    }
}

TEST(MacroEventList, SavingTakesTheDelayFieldsAndSkipsRowsThatDoNotParse) {
    Json::Value events = ThreeEvents();
    // A value that is not an object still becomes a row, so Size is 4, but EventsForSave leaves it
    // out.
    events.append(5);  // not an event: shown, never saved
    MacroEventList list;
    list.Load(events);
    ASSERT_EQ(list.Size(), 4u);
    // An empty field saves as "0".
    list.SetDelayText(0, "");
    // Values above 65535 are capped at 65535, not wrapped.
    list.SetDelayText(1, "99999");
    list.SetDelayText(2, "4a2b9x1234567");  // what typing keeps: digits, six at most
    // Non-digits are dropped and only the first six digits kept: "4a2b9x1234567" gives 4291234567,
    // cut to 429123.
    EXPECT_EQ(list.Rows()[2].delayText, "429123");
    const Json::Value saved = list.EventsForSave();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]["Delay"], "0");
    EXPECT_EQ(saved[1]["Delay"], "65535");
    // 429123 is above 65535, so it is capped as well; delays are written as strings.
    EXPECT_EQ(saved[2]["Delay"], "65535");
    // After saving, every row's field shows the saved value, and the row that is not an event
    // shows "0".
    EXPECT_EQ(Delays(list), "0,65535,65535,0,");
    EXPECT_EQ(list.Event(1)["Delay"], "65535");  // the row's text follows what was saved
}

TEST(MacroEventList, InsertedActionsGoAfterTheSelection) {
    MacroEventList list;
    // With an empty list and no selection, the action becomes row 0 and is selected.
    list.InsertAfterSelection(MakeMacroEvent(true, 2, 0, kMacroEventMouseButton));
    EXPECT_EQ(list.Selected(), 0);
    // Load replaces the list, dropping the row inserted above.
    list.Load(ThreeEvents());
    list.Select(0);
    list.InsertAfterSelection(MakeMacroEvent(true, 2, 0, kMacroEventMouseButton));
    list.InsertAfterSelection(MakeMacroEvent(false, 2, 0, kMacroEventMouseButton));
    // Each insert goes right after the selected row and becomes selected, so two inserts after row
    // 0 land at rows 1 and 2 in order, each with delay 0.
    EXPECT_EQ(Delays(list), "10,0,0,20,30,");
    EXPECT_EQ(list.Selected(), 2);
    // Row 2 is the second insert, the release.
    EXPECT_EQ(list.Event(2)["Action"], "up");
}

}  // namespace
