// The profile operations against real files in a temporary folder, with a clock the test sets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/JsonFile.h"
#include "profile/ProfileListModel.h"
#include "profile/TempFolder.h"

namespace {

using std::chrono::milliseconds;
using Time = std::chrono::system_clock::time_point;
using Names = std::vector<std::string>;

// 2026-03-01 some time in the day, whatever the time zone; .500 so a step stays in the second.
const Time kStart = Time(std::chrono::seconds(1772366400)) + milliseconds(500);

// Each test gets two fresh temporary folders. dir_ holds the list file and the profile files under
// test. defaults_ holds the default profile and any files to import or export, so those files sit
// outside the folder whose contents the tests count.
class ProfileListModelTest : public testing::Test {
protected:
    ProfileListModelTest() {
        // This is the default profile that new and reset profiles are built from. LightInfo [1, 2]
        // and the "factory" equaliser name are the markers later checks look for to tell that a
        // file came from it.
        WriteText(defaultPath_, R"({"profilename": "default", "profileUUID": "default",
            "Device": [{"LightInfo": [1, 2], "CustomEQNameInfo": ["factory"]}]})");
    }

    ProfileListModel Model(int kind = 1) {
        // The clock reads now_ each time the model asks, so a test moves time only by changing
        // now_. Until it does, every identity the model makes is based on kStart.
        return ProfileListModel(dir_.path(), defaultPath_, kind, [this] { return now_; });
    }

    // A list file with these profiles (UUIDs "u0", "u1", ...) and a profile file for each.
    void WriteList(const Names& names, int select = 0) {
        ProfileList list;
        for (size_t i = 0; i < names.size(); ++i) {
            // Identities are "u0", "u1" and so on by position, so checks can name a profile's file
            // without going through the model.
            const std::string uuid = "u" + std::to_string(i);
            list.entries.push_back({names[i], uuid, 0, {}});
            Json::Value file(Json::objectValue);
            file["profilename"] = names[i];
            file["profileUUID"] = uuid;
            // Each profile file carries Device[0].Mine equal to its position. This marker shows
            // which profile's settings a copy, rename or reset left in a file.
            file["Device"][0]["Mine"] = static_cast<int>(i);
            // A fatal assertion in this void helper returns only from the helper; the calling test
            // keeps running.
            ASSERT_TRUE(WriteJsonFile(dir_ / (uuid + ".Json"), file));
        }
        list.select = select;
        // The list entries are written with the given select index, so a test can start with any
        // profile selected.
        ASSERT_TRUE(WriteProfileList(dir_.path(), list));
    }

    // Reads the list back from disk, so checks see what a fresh start would load rather than what
    // the model holds in memory.
    ProfileList FileList() {
        ProfileList list;
        // This uses EXPECT_TRUE because gtest's fatal assertions need a void function. On failure
        // the list is still returned as ReadProfileList left it.
        EXPECT_TRUE(ReadProfileList(dir_.path(), list));
        return list;
    }

    Json::Value ProfileFile(const std::string& uuid) {
        // Reads a profile file by identity, using the same "<uuid>.Json" naming the model is
        // expected to use.
        return ReadJsonFile(dir_ / (uuid + ".Json"));
    }

    // Counts every entry directly inside dir_, the list file included. Comparing counts shows an
    // operation created or removed no file.
    size_t FilesInFolder() {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_.path()),
                                                 std::filesystem::directory_iterator()));
    }

    TempFolder dir_, defaults_;
    // defaultPath_ is declared after defaults_, so that folder is constructed before the path is
    // built from it. Reordering these members would build the path from an unconstructed folder.
    std::string defaultPath_ = defaults_ / "dev.Json";
    Time now_ = kStart;
};

// Every way of having no usable list leads to the same result: one profile named "profile1", built
// from the default profile and selected.
TEST_F(ProfileListModelTest, AMissingOrUnusableListIsRecreatedWithProfile1) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
    } cases[] = {{"no file", nullptr},
                 {"zero bytes", ""},
                 {"not JSON", "{\"profilelist\": ["},
                 {"no profiles", R"({"profilelist": [], "profileselect": 0})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder. Otherwise the list and profile written by the
        // previous case would be found and reused.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directory(dir_.path());
        if (c.content) WriteText(dir_ / "ProfileList.ini", c.content);

        ProfileListModel model = Model();
        ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
        EXPECT_EQ(model.Names(), Names{"profile1"});
        EXPECT_EQ(model.GetSelectedIndex(), 0);
        // The clock never moved, so the only identity made is the one formatted from kStart.
        const std::string uuid = FormatTimestampId(kStart);
        EXPECT_EQ(model.GetCurrentUuid(), uuid);
        EXPECT_EQ(model.CurrentProfilePath(), dir_ / (uuid + ".Json"));
        const Json::Value file = ProfileFile(uuid);
        EXPECT_EQ(file["profilename"], "profile1");
        EXPECT_EQ(file["profileUUID"], uuid);
        EXPECT_EQ(file["Device"][0]["LightInfo"][1], 2) << "made from the default profile";
        // The list on disk equals the model's entries, which shows the recreated list was written
        // back and not only held in memory.
        EXPECT_EQ(FileList().entries, model.Entries());
    }
}

TEST_F(ProfileListModelTest, InitFailsWithoutAFolderToWriteIn) {
    // The model's folder does not exist, so nothing can be written there. Init fails, leaves the
    // selection at -1 and gives an empty current path.
    ProfileListModel model(dir_ / "missing/", defaultPath_, 1, [this] { return now_; });
    EXPECT_EQ(model.InitProfileList(), ProfileOpResult::Failed);
    EXPECT_EQ(model.GetSelectedIndex(), -1);
    EXPECT_EQ(model.CurrentProfilePath(), "");
}

TEST_F(ProfileListModelTest, ASelectionOutsideTheListSelectsTheFirstAndIsWrittenBack) {
    struct Case {
        const char* select;
        int expected;
    } cases[] = {{"1", 1}, {"2", 0}, {"7", 0}, {"-1", 0}, {"\"1\"", 0}, {"null", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        WriteText(dir_ / "ProfileList.ini",
                  std::string(R"({"profilelist": [{"profilename": "a", "profileUUID": "u0"},
                                                  {"profilename": "b", "profileUUID": "u1"}],
                                  "profileselect": )") +
                      c.select + "}");
        ProfileListModel model = Model();
        ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
        EXPECT_EQ(model.GetSelectedIndex(), c.expected);
        EXPECT_EQ(model.GetCurrentUuid(), "u" + std::to_string(c.expected));
        EXPECT_EQ(FileList().select, c.expected);
        // This is also checked in the raw JSON, so the corrected selection is stored as the plain
        // integer and not only as something ReadProfileList accepts.
        EXPECT_EQ(ReadJsonFile(dir_ / "ProfileList.ini")["profileselect"], c.expected);
    }
}

TEST_F(ProfileListModelTest, SelectingMakesTheProfileCurrentAndRecordsIt) {
    WriteList({"a", "b", "c"});
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    // Selecting updates both the model's current profile and the profileselect stored on disk.
    EXPECT_EQ(model.SelectProfile(2), ProfileOpResult::Done);
    EXPECT_EQ(model.GetCurrentUuid(), "u2");
    EXPECT_EQ(FileList().select, 2);
    // Indices 3 and -1 are outside the three entries. Both return NothingToDo, and the selection
    // stays at 2.
    EXPECT_EQ(model.SelectProfile(3), ProfileOpResult::NothingToDo);
    EXPECT_EQ(model.SelectProfile(-1), ProfileOpResult::NothingToDo);
    EXPECT_EQ(model.GetSelectedIndex(), 2);
    EXPECT_EQ(model.ProfileCount(), 3u);
    EXPECT_EQ(model.ProfilePath(1), dir_ / "u1.Json");
    // ProfilePath gives an empty string for an index past the end, matching the out-of-range case
    // of SelectProfile.
    EXPECT_EQ(model.ProfilePath(3), "");
}

TEST_F(ProfileListModelTest, AddNamesTheProfileWithTheFirstFreeNumber) {
    struct Case {
        Names before;
        const char* added;
    } cases[] = {{{"profile1", "Profile2"}, "profile3"},
                 {{"Game"}, "profile1"},
                 {{"PROFILE1", "profile3"}, "profile2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        WriteList(c.before);
        ProfileListModel model = Model();
        ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
        ASSERT_EQ(model.AddProfile(), ProfileOpResult::Done);

        Names expected = c.before;
        expected.push_back(c.added);
        EXPECT_EQ(model.Names(), expected);
        const ProfileList file = FileList();
        EXPECT_EQ(file.entries, model.Entries());
        // Add stores the new entry's index as profileselect on disk, but the model's own selection
        // stays at 0.
        EXPECT_EQ(file.select, static_cast<int>(c.before.size())) << "chosen for the next start";
        EXPECT_EQ(model.GetSelectedIndex(), 0) << "the device keeps its profile";
        const Json::Value added = ProfileFile(file.entries.back().uuid);
        EXPECT_EQ(added["profilename"], c.added);
        // LightInfo[0] = 1 shows the new profile file was made from the default profile.
        EXPECT_EQ(added["Device"][0]["LightInfo"][0], 1);
    }
}

TEST_F(ProfileListModelTest, AddStopsAtFiftyButCopyAndImportDoNot) {
    Names names;
    // Fifty profiles, the count at which AddProfile stops.
    for (int i = 0; i < 50; ++i) names.push_back("p" + std::to_string(i));
    WriteList(names);
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    const size_t files = FilesInFolder();

    // The refused add also writes no file, as the unchanged folder count shows.
    EXPECT_EQ(model.AddProfile(), ProfileOpResult::NothingToDo);
    EXPECT_EQ(model.ProfileCount(), 50u);
    EXPECT_EQ(FilesInFolder(), files);

    EXPECT_EQ(model.CopyProfile(), ProfileOpResult::Done);
    WriteText(defaults_ / "x.json", R"({"profilename": "x", "profileUUID": "x"})");
    EXPECT_EQ(model.ImportProfile(defaults_ / "x.json"), ProfileOpResult::Done);
    // Copy and import each add one entry past the limit, reaching 52, while Add still refuses.
    EXPECT_EQ(model.ProfileCount(), 52u);
    EXPECT_EQ(model.AddProfile(), ProfileOpResult::NothingToDo);
}

TEST_F(ProfileListModelTest, TwoProfilesMadeInOneMillisecondGetTheirOwnIdentities) {
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    // All three calls see the clock at kStart. Init takes kStart, and the two adds step forward to
    // kStart+1ms and kStart+2ms, because those times are already used.
    ASSERT_EQ(model.AddProfile(), ProfileOpResult::Done);
    ASSERT_EQ(model.AddProfile(), ProfileOpResult::Done);
    // A file nobody lists still owns its name.
    WriteText(dir_ / (FormatTimestampId(kStart + milliseconds(3)) + ".Json"), "{}");
    // The copy finds a file for kStart+3ms and skips to kStart+4ms. The unlisted file keeps its
    // "{}" content.
    ASSERT_EQ(model.CopyProfile(), ProfileOpResult::Done);

    std::vector<std::string> uuids;
    for (const ProfileListEntry& e : model.Entries()) uuids.push_back(e.uuid);
    EXPECT_EQ(uuids, (Names{FormatTimestampId(kStart), FormatTimestampId(kStart + milliseconds(1)),
                            FormatTimestampId(kStart + milliseconds(2)),
                            FormatTimestampId(kStart + milliseconds(4))}));
    EXPECT_FALSE(ReadText(dir_ / (uuids[3] + ".Json")).empty());
    EXPECT_EQ(ReadText(dir_ / (FormatTimestampId(kStart + milliseconds(3)) + ".Json")), "{}");

    // now_ now lies past every identity used so far, so the next profile takes now_ unchanged.
    now_ += milliseconds(10);
    ASSERT_EQ(model.AddProfile(), ProfileOpResult::Done);
    EXPECT_EQ(model.Entries().back().uuid, FormatTimestampId(now_)) << "a later time is used as is";
}

TEST_F(ProfileListModelTest, CopyRepeatsTheSuffixUntilTheNameIsFree) {
    WriteList({"Game", "Other"}, 0);
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    ASSERT_EQ(model.CopyProfile(), ProfileOpResult::Done);
    // The second copy finds "Game copy" taken, so it appends " copy" once more. Both copies are of
    // the selected profile "Game".
    ASSERT_EQ(model.CopyProfile(), ProfileOpResult::Done);
    EXPECT_EQ(model.Names(), (Names{"Game", "Other", "Game copy", "Game copy copy"}));
    EXPECT_EQ(FileList().select, 0) << "a copy leaves \"profileselect\" as it was";
    EXPECT_EQ(model.GetCurrentUuid(), "u0");

    const Json::Value copy = ProfileFile(model.Entries()[3].uuid);
    EXPECT_EQ(copy["Device"][0]["Mine"], 0) << "the selected profile's settings";
    EXPECT_EQ(copy["profilename"], "Game copy copy");
    // The copy gets its own name and identity written into its file, not those of the profile it
    // came from.
    EXPECT_EQ(copy["profileUUID"], model.Entries()[3].uuid);
}

TEST_F(ProfileListModelTest, ImportTakesTheBaseNameAndAccumulatesSuffixes) {
    WriteList({"X y"});
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    const std::string path = defaults_ / "x.json";
    // The imported file names itself "elsewhere" and has a profileUUID made of parent-folder
    // steps. The checks below expect the name to come from the file name "x" and a fresh identity
    // to be assigned instead.
    WriteText(path, R"({"profilename": "elsewhere", "profileUUID": "../../evil",
                        "Device": [{"Mine": 42}]})");
    // A stray file named just ".Json" sits in the profile folder. After the imports the test
    // expects it to be gone.
    WriteText(dir_ / ".Json", "{}");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(model.ImportProfile(path), ProfileOpResult::Done);

    // On a clash, "(n)" is appended to the previous attempt. The second import finds "x" taken and
    // becomes "x(1)". The third finds "x" and "x(1)" taken and becomes "x(1)(2)".
    EXPECT_EQ(model.Names(), (Names{"X y", "x", "x(1)", "x(1)(2)"}));
    EXPECT_EQ(FileList().entries, model.Entries());
    const ProfileListEntry& last = model.Entries().back();
    const Json::Value file = ProfileFile(last.uuid);
    EXPECT_EQ(file["profilename"], "x(1)(2)");
    EXPECT_EQ(file["profileUUID"], last.uuid) << "the file's own identity is not used";
    EXPECT_EQ(file["Device"][0]["Mine"], 42);
    EXPECT_FALSE(std::filesystem::exists(dir_ / ".Json"));

    // The base name "X Y" clashes without case with "X y", so it becomes "X Y(1)". The empty name
    // and identity inside the file are not used.
    WriteText(defaults_ / "X Y.json", R"({"profilename": "", "profileUUID": ""})");
    ASSERT_EQ(model.ImportProfile(defaults_ / "X Y.json"), ProfileOpResult::Done);
    EXPECT_EQ(model.Names().back(), "X Y(1)");
}

TEST_F(ProfileListModelTest, ImportRefusesFilesThatAreNotProfiles) {
    WriteList({"a"});
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    // The padding alone is kMaxImportedProfileBytes long, so with the surrounding JSON the file
    // exceeds the limit while otherwise being a valid profile.
    const std::string tooLarge = R"({"profilename": "a", "profileUUID": "b", "pad": ")" +
                                 std::string(kMaxImportedProfileBytes, 'x') + "\"}";
    struct Case {
        const char* what;
        std::string content;
        ProfileOpResult result;
    } cases[] = {
        {"no profileUUID", R"({"profilename": "a", "Device": []})", ProfileOpResult::Rejected},
        {"no profilename", R"({"profileUUID": "a"})", ProfileOpResult::Rejected},
        {"an array", R"([{"profilename": "a", "profileUUID": "b"}])", ProfileOpResult::Rejected},
        {"a text", R"("profilename")", ProfileOpResult::Rejected},
        {"not JSON", R"({"profilename": "a", "profileUUID": )", ProfileOpResult::Rejected},
        {"empty", "", ProfileOpResult::Rejected},
        {"too large", tooLarge, ProfileOpResult::Rejected},
    };
    // Counted before the cases, because none of the refused imports may leave a file behind.
    const size_t files = FilesInFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(defaults_ / "in.json", c.content);
        EXPECT_EQ(model.ImportProfile(defaults_ / "in.json"), c.result);
    }
    // A missing file and a folder give Failed rather than Rejected. Neither can be read at all,
    // while every readable but unusable content above gives Rejected.
    EXPECT_EQ(model.ImportProfile(defaults_ / "none.json"), ProfileOpResult::Failed);
    EXPECT_EQ(model.ImportProfile(defaults_.path()), ProfileOpResult::Failed) << "a folder";
    EXPECT_EQ(model.Names(), Names{"a"});
    EXPECT_EQ(FileList().entries.size(), 1u);
    EXPECT_EQ(FilesInFolder(), files);
}

TEST_F(ProfileListModelTest, RenameRefusesBlankAndTakenNamesAndUpdatesTheProfileFile) {
    struct Case {
        const char* name;
        RenameResult result;
    } cases[] = {{"", RenameResult::Blank},
                 {"  ", RenameResult::Blank},
                 {"\t \xE3\x80\x80", RenameResult::Blank},  // an ideographic space
                 {"work", RenameResult::NameTaken},
                 {"WORK", RenameResult::NameTaken},
                 {"GAME", RenameResult::Renamed},
                 {"Play", RenameResult::Renamed},
                 {" Work ", RenameResult::Renamed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WriteList rewrites both profiles each time, so every case starts from "Game" and "Work".
        WriteList({"Game", "Work"});
        ProfileListModel model = Model();
        ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
        EXPECT_EQ(model.RenameProfile(c.name), c.result);
        const bool renamed = c.result == RenameResult::Renamed;
        const std::string name = renamed ? c.name : "Game";
        EXPECT_EQ(model.Names(), (Names{name, "Work"}));
        EXPECT_EQ(FileList().entries[0].name, name);
        EXPECT_EQ(ProfileFile("u0")["profilename"], name);
        // The Mine marker shows the rename touched only the name and kept the file's settings.
        EXPECT_EQ(ProfileFile("u0")["Device"][0]["Mine"], 0);
    }
}

TEST_F(ProfileListModelTest, DeleteSelectsTheProfileBeforeAndRemovesTheFile) {
    struct Case {
        int selected;
        Names after;
        int selectedAfter;
    } cases[] = {{0, {"b", "c"}, 0}, {1, {"a", "c"}, 0}, {2, {"a", "b"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        WriteList({"a", "b", "c"}, c.selected);
        ProfileListModel model = Model();
        ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
        ASSERT_EQ(model.DeleteProfile(), ProfileOpResult::Done);
        EXPECT_EQ(model.Names(), c.after);
        EXPECT_EQ(model.GetSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(model.GetCurrentUuid(), model.Entries()[c.selectedAfter].uuid)
            << "the current profile is one that still exists";
        EXPECT_EQ(FileList().select, c.selectedAfter);
        EXPECT_EQ(FileList().entries, model.Entries());
        EXPECT_FALSE(std::filesystem::exists(dir_ / ("u" + std::to_string(c.selected) + ".Json")));
        EXPECT_EQ(FilesInFolder(), 3u) << "two profiles and the list";
        // Empties the folder so the next case starts with no leftover files.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directory(dir_.path());
    }
}

TEST_F(ProfileListModelTest, TheLastProfileIsNotDeleted) {
    WriteList({"only"});
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    // Deleting the only profile returns NothingToDo, and both the entry and its file stay.
    EXPECT_EQ(model.DeleteProfile(), ProfileOpResult::NothingToDo);
    EXPECT_EQ(model.Names(), Names{"only"});
    EXPECT_TRUE(std::filesystem::exists(dir_ / "u0.Json"));
}

TEST_F(ProfileListModelTest, OperationsWorkOnTheListAsTheFileNowHasIt) {
    WriteList({"a", "b"}, 1);
    ProfileListModel model = Model();
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    // Another page of the device puts a profile in front meanwhile.
    WriteText(dir_ / "ProfileList.ini", R"({"profilelist": [
        {"profilename": "new", "profileUUID": "n"}, {"profilename": "a", "profileUUID": "u0"},
        {"profilename": "b", "profileUUID": "u1"}], "profileselect": 0})");
    // AddProfile first rereads the changed list file, so the new entry goes after "new", "a" and
    // "b".
    ASSERT_EQ(model.AddProfile(), ProfileOpResult::Done);
    EXPECT_EQ(model.Names(), (Names{"new", "a", "b", "profile1"}));
    // The selection follows the profile's identity u1, now at index 2, rather than keeping index
    // 1.
    EXPECT_EQ(model.GetSelectedIndex(), 2) << "still the profile b";
    // The delete removes profile b and its file u1.Json, not whatever sits at the old index 1.
    ASSERT_EQ(model.DeleteProfile(), ProfileOpResult::Done);
    EXPECT_EQ(model.Names(), (Names{"new", "a", "profile1"}));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "u0.Json"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "u1.Json"));

    // A list file gone meanwhile is written again from what the panel shows.
    std::filesystem::remove(dir_ / "ProfileList.ini");
    // With no list file to reread, Copy writes the list from the model's entries. The earlier
    // delete left "a" selected, so the copy is "a copy".
    ASSERT_EQ(model.CopyProfile(), ProfileOpResult::Done);
    EXPECT_EQ(FileList().entries, model.Entries());
    EXPECT_EQ(model.Names().back(), "a copy");
}

TEST_F(ProfileListModelTest, ResetKeepsTheIdentityAndOnAHeadsetTheCustomEqualisers) {
    // The code treats kind 7 as a headset and kind 1 as not.
    for (int kind : {1, 7}) {
        SCOPED_TRACE(kind);
        WriteList({"Mine"});
        Json::Value current = ProfileFile("u0");
        current["Device"][0]["CustomEQNameInfo"] = Json::Value(Json::arrayValue);
        current["Device"][0]["CustomEQNameInfo"].append("bass");
        // The profile gets its own custom equaliser name and a custom value table, both different
        // from the default profile.
        current["Device"][0]["CustomEQHzValueInfo"][0][0] = 3;
        ASSERT_TRUE(WriteJsonFile(dir_ / "u0.Json", current));

        ProfileListModel model = Model(kind);
        ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
        // Reset rebuilds the file from the default profile but keeps the name and identity, so the
        // Mine marker disappears.
        ASSERT_EQ(model.ResetProfile(), ProfileOpResult::Done);
        const Json::Value file = ProfileFile("u0");
        EXPECT_EQ(file["profilename"], "Mine");
        EXPECT_EQ(file["profileUUID"], "u0");
        EXPECT_EQ(file["Device"][0]["LightInfo"][1], 2);
        EXPECT_FALSE(file["Device"][0].isMember("Mine"));
        const bool headset = kind == 7;
        EXPECT_EQ(file["Device"][0]["CustomEQNameInfo"][0], headset ? "bass" : "factory");
        // For kind 1 the default's "factory" name returns and the custom values are dropped. For
        // kind 7 both custom members survive.
        EXPECT_EQ(file["Device"][0].isMember("CustomEQHzValueInfo"), headset);
    }
}

TEST_F(ProfileListModelTest, ExportWritesTheSelectedProfile) {
    WriteList({"a", "b"}, 1);
    ProfileListModel model = Model();
    // Before InitProfileList nothing is selected, so there is nothing to export.
    EXPECT_EQ(model.ExportProfile(defaults_ / "out.json"), ProfileOpResult::NothingToDo)
        << "nothing selected yet";
    ASSERT_EQ(model.InitProfileList(), ProfileOpResult::Done);
    ASSERT_EQ(model.ExportProfile(defaults_ / "out.json"), ProfileOpResult::Done);
    // The export is byte for byte the selected profile's file, u1.Json.
    EXPECT_EQ(ReadText(defaults_ / "out.json"), ReadText(dir_ / "u1.Json"));
    // An empty destination path returns NothingToDo rather than Failed.
    EXPECT_EQ(model.ExportProfile(""), ProfileOpResult::NothingToDo);

    std::filesystem::remove(dir_ / "u1.Json");
    // With the source file gone, export fails and creates no output file.
    EXPECT_EQ(model.ExportProfile(defaults_ / "out2.json"), ProfileOpResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(defaults_ / "out2.json"));
}

TEST(SameProfileName, FoldsCaseOfLettersThatHaveIt) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {{"Game", "gAME", true},
                 {"Game", "Games", false},
                 {"Éclair", "éCLAIR", true},
                 {"Ωμέγα", "ωΜέγα", true},
                 {"Профиль", "профиль", true},
                 {"Łódź", "łÓDŹ", true},
                 {"游戏", "游戏", true},
                 {"游戏", "游", false},
                 {"a\xFF", "A\xFF", true},
                 {"a\xFF", "a\xFE", false},
                 {"", "", true}};
    for (const Case& c : cases) {
        // Both argument orders are checked, so the comparison is symmetric for every case.
        EXPECT_EQ(SameProfileName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameProfileName(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

}  // namespace
