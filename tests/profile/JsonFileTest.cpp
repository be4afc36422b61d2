// The shared JSON file helpers: what reads as null, the exact bytes written, atomic replacement,
// reported failures, and keeping unusable files aside.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/JsonFile.h"
#include "profile/TempFolder.h"

namespace fs = std::filesystem;

namespace {

int CountFiles(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

TEST(ReadJsonFile, UnusableFilesReadAsNullWithTheirReason) {
    TempFolder dir;
    WriteText(dir / "empty.json", "");
    WriteText(dir / "broken.json", "{\"a\": ");
    WriteText(dir / "array.json", "[1, 2]");
    fs::create_directory(dir / "folder.json");
    mkfifo((dir / "pipe.json").c_str(), 0600);  // must not block
    // A sparse file one byte over the cap: refused without reading it.
    { std::ofstream(dir / "big.json"); }
    fs::resize_file(dir / "big.json", kMaxJsonFileSize + 1);

    struct Case {
        const char* name;
        JsonFileStatus status;
    } cases[] = {
        {"absent.json", JsonFileStatus::Missing},    {"empty.json", JsonFileStatus::Empty},
        {"broken.json", JsonFileStatus::Unparsable}, {"folder.json", JsonFileStatus::Unreadable},
        {"pipe.json", JsonFileStatus::Unreadable},   {"big.json", JsonFileStatus::TooLarge},
    };
    for (const Case& c : cases) {
        JsonFileResult r = ReadJsonFileWithStatus(dir / c.name);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(r.value.isNull()) << c.name;
    }
    EXPECT_EQ(ReadJsonFile(dir / "array.json").size(), 2u);
}

// A file that says it is bigger than what can be read from it (sysfs attributes report a
// size of a page and give a few bytes) reads as null rather than as half a document.
TEST(ReadJsonFile, FileShorterThanItsSizeReadsAsNull) {
    const char* path = "/sys/devices/system/cpu/online";
    struct stat st {};
    if (stat(path, &st) != 0 || st.st_size < 64) GTEST_SKIP() << "no sysfs attribute to read";
    EXPECT_EQ(ReadJsonFileWithStatus(path).status, JsonFileStatus::ShortRead);
}

TEST(ReadJsonFile, AcceptsCommentsAndSurvivesDeepNesting) {
    TempFolder dir;
    WriteText(dir / "c.json", "// made by hand\n{ \"a\": 1 /* one */ }\n");
    EXPECT_EQ(ReadJsonFile(dir / "c.json")["a"].asInt(), 1);
    // The parser throws past its depth limit; that must come back as a null value.
    WriteText(dir / "deep.json", std::string(100000, '['));
    EXPECT_EQ(ReadJsonFileWithStatus(dir / "deep.json").status, JsonFileStatus::Unparsable);
    // Well-formed text is refused beyond 64 levels, before the parser recurses into it;
    // brackets inside strings are text.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    bool ok = false;
    ParseJsonText(nested(64), &ok);
    EXPECT_TRUE(ok);
    ParseJsonText(nested(65), &ok);
    EXPECT_FALSE(ok);
    ParseJsonText("[\"" + std::string(200, '[') + "\\\"\"]", &ok);
    EXPECT_TRUE(ok);
}

TEST(WriteJsonFile, WritesStyledTextWithSortedMembersAndOneExtraLineBreak) {
    TempFolder dir;
    Json::Value v;
    v["profilename"] = "p";
    v["profileUUID"] = "u";
    v["Device"][0]["LightInfo"]["Speed"] = 3;
    ASSERT_TRUE(WriteJsonFile(dir / "p.Json", v));
    EXPECT_EQ(ReadText(dir / "p.Json"),
              "{\n"
              "   \"Device\" : [\n"
              "      {\n"
              "         \"LightInfo\" : {\n"
              "            \"Speed\" : 3\n"
              "         }\n"
              "      }\n"
              "   ],\n"
              "   \"profileUUID\" : \"u\",\n"
              "   \"profilename\" : \"p\"\n"
              "}\n"
              "\n");
    EXPECT_EQ(ReadJsonFile(dir / "p.Json"), v);
}

TEST(WriteJsonFile, KeepsTextAsPlainUtf8AndOtherEscapesAsTheyAre) {
    struct Case {
        std::string text;     // the string value
        std::string written;  // how it appears in the file, quotes included
    } cases[] = {
        {"配置一", "\"配置一\""},
        {"é and 😀", "\"é and 😀\""},
        {"tab\tquote\"", "\"tab\\tquote\\\"\""},
        {"\\u00e9", "\"\\\\u00e9\""},  // a backslash followed by u00e9 stays that text
        {std::string("\x01", 1), "\"\\u0001\""},
    };
    for (const Case& c : cases) {
        Json::Value v(Json::objectValue);
        v["n"] = c.text;
        std::string text = StyledJsonText(v);
        EXPECT_EQ(text, "{\n   \"n\" : " + c.written + "\n}\n\n") << c.written;
        EXPECT_EQ(ParseJsonText(text), v) << c.written;
    }
}

TEST(WriteJsonFile, ReplacesAtomicallyKeepsModeAndReportsFailure) {
    TempFolder dir;
    std::string path = dir / "a.Json";
    WriteText(path, "old");
    chmod(path.c_str(), 0640);
    Json::Value v(Json::objectValue);
    v["x"] = 1;
    ASSERT_TRUE(WriteJsonFile(path, v));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(CountFiles(dir.path()), 1) << "no temporary file may stay behind";

    // A folder that does not exist: the caller hears about it.
    EXPECT_FALSE(WriteJsonFile(dir / "nofolder/a.Json", v));
    // A target that is a folder: the rename fails, nothing is left behind.
    fs::create_directory(dir / "d.Json");
    fs::create_directory(dir / "d.Json/x");
    EXPECT_FALSE(WriteJsonFile(dir / "d.Json", v));
    EXPECT_EQ(CountFiles(dir.path()), 2);
}

TEST(WriteJsonFile, ALinkedProfileStaysALink) {
    TempFolder dir;
    fs::create_directory(dir / "elsewhere");
    WriteText(dir / "elsewhere/p.Json", "{}");
    fs::create_symlink(dir / "elsewhere/p.Json", dir / "p.Json");
    Json::Value v(Json::objectValue);
    v["x"] = 2;
    ASSERT_TRUE(WriteJsonFile(dir / "p.Json", v));
    EXPECT_TRUE(fs::is_symlink(dir / "p.Json"));
    EXPECT_EQ(ReadJsonFile(dir / "elsewhere/p.Json"), v);
}

TEST(WriteJsonFile, RefusesTextItCouldNotReadBack) {
    TempFolder dir;
    Json::Value v;
    v["blob"] = std::string(kMaxJsonFileSize, 'x');
    EXPECT_FALSE(WriteJsonFile(dir / "big.Json", v));
    EXPECT_FALSE(fs::exists(dir / "big.Json"));
}

TEST(ReadJsonFileKeepingBad, MovesUnusableFilesAsideAndLeavesGoodOnesAlone) {
    TempFolder dir;
    WriteText(dir / "bad.Json", "{ not json");
    WriteText(dir / "good.Json", "{}");
    WriteText(dir / "empty.Json", "");
    mkfifo((dir / "pipe.Json").c_str(), 0600);
    EXPECT_TRUE(ReadJsonFileKeepingBad(dir / "pipe.Json").isNull());
    EXPECT_FALSE(fs::exists(dir / "pipe.Json")) << "not ours to write over either";
    EXPECT_TRUE(ReadJsonFileKeepingBad(dir / "bad.Json").isNull());
    EXPECT_TRUE(ReadJsonFileKeepingBad(dir / "good.Json").isObject());
    EXPECT_TRUE(ReadJsonFileKeepingBad(dir / "empty.Json").isNull());
    EXPECT_TRUE(ReadJsonFileKeepingBad(dir / "absent.Json").isNull());

    EXPECT_FALSE(fs::exists(dir / "bad.Json"));
    EXPECT_TRUE(fs::exists(dir / "good.Json"));
    EXPECT_TRUE(fs::exists(dir / "empty.Json")) << "nothing to keep in an empty file";
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("bad.Json.bad-", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadText(e.path().string()), "{ not json");
        }
    }
    EXPECT_EQ(kept, 1);
}

TEST(MoveFileAside, NeverOverwritesAnEarlierCopy) {
    TempFolder dir;
    WriteText(dir / "f", "1");
    std::string first = MoveFileAside(dir / "f");
    WriteText(dir / "f", "2");
    std::string second = MoveFileAside(dir / "f");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadText(first), "1");
    EXPECT_EQ(ReadText(second), "2");
    EXPECT_EQ(MoveFileAside(dir / "f"), "");
}

TEST(MakeTimestampId, PadsEveryFieldButTheYear) {
    std::string id = MakeTimestampId();
    EXPECT_TRUE(std::regex_match(id, std::regex(R"(\d{4,}_\d\d_\d\d_\d\d_\d\d_\d\d_\d\d\d)")))
        << id;
}

TEST(FormatTimestampId, SecondsAndMillisecondsOfTheMomentInAnyTimeZone) {
    using std::chrono::milliseconds;
    using Time = std::chrono::system_clock::time_point;
    struct Case {
        Time when;
        const char* ending;  // zone offsets are whole minutes, so seconds are the same everywhere
    } cases[] = {{Time(milliseconds(1)), "_00_001"},
                 {Time(milliseconds(59999)), "_59_999"},
                 {Time(milliseconds(-1)), "_59_999"}};  // before 1970 rounds down, not to zero
    for (const Case& c : cases) {
        const std::string id = FormatTimestampId(c.when);
        EXPECT_TRUE(id.ends_with(c.ending)) << id;
    }
}

}  // namespace
