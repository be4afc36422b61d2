// Pattern files and the image built from them: bullets stored as the mouse replays them,
// factory copies restored over missing or damaged files, imports checked before they land,
// and the image's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mouse/shoot/ShootFiles.h"
#include "mouse/shoot/ShootImage.h"
#include "mouse/shoot/ShootUpload.h"
#include "platform/sys/JsonFile.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct EventRow {
    const char* action;
    int button, delay, type;
};

void ExpectEvent(const Json::Value& e, const EventRow& row, const std::string& where) {
    EXPECT_EQ(e["Action"].asString(), row.action) << where;
    EXPECT_EQ(e["Button"], row.button) << where;
    EXPECT_EQ(e["Delay"], row.delay) << where;
    EXPECT_EQ(e["Type"], row.type) << where;
    // Written as JSON integers, not texts.
    EXPECT_TRUE(e["Delay"].isInt()) << where;
}

// A user folder with the factory files beside it.
struct Folders {
    Folders() : files(user.Path() + "/", TARVIX_DEFAULT_DATA) {}
    std::string Path(int gun) const { return files.UserPath(gun); }
    TempDir user;
    CShootFiles files;
};

TEST(ShootBullet, StoredAsTheSixEventsTheMouseReplays) {
    Folders f;
    ASSERT_EQ(f.files.RestoreMissing(), 4);
    const Json::Value before = ReadJsonFile(f.Path(1));
    // X 12 to the left, Y 7 downwards, a 90 ms pause.
    ASSERT_EQ(f.files.StoreBullet(1, 3, {12, true, 7, false, 90}), ShootFileResult::Ok);
    const Json::Value after = ReadJsonFile(f.Path(1));
    ASSERT_EQ(after["Events"].size(), 180u);
    const EventRow expected[] = {{"down", 1, 10, 1}, {"up", 1, 0, 1},  {"down", 12, 5, 4},
                                 {"up", 7, 90, 5},   {"down", 0, 0, 4}, {"up", 0, 0, 5}};
    for (int i = 0; i < 6; ++i)
        ExpectEvent(after["Events"][18 + i], expected[i], "event " + std::to_string(18 + i));
    for (Json::ArrayIndex i = 0; i < 180; ++i) {
        if (i >= 18 && i <= 23) continue;
        EXPECT_EQ(after["Events"][i], before["Events"][i]) << "event " << i;
    }
    EXPECT_EQ(ReadShootBullet(after, 3), (ShootBullet{12, true, 7, false, 90}));
    // Upwards and to the right swap the directions.
    ASSERT_EQ(f.files.StoreBullet(1, 3, {0, false, 3, true, 40}), ShootFileResult::Ok);
    const Json::Value flipped = ReadJsonFile(f.Path(1));
    ExpectEvent(flipped["Events"][20], {"up", 0, 5, 4}, "x");
    ExpectEvent(flipped["Events"][21], {"down", 3, 40, 5}, "y");
}

TEST(ShootBullet, ValuesBeyondTheDeviceAndShortPatterns) {
    // Offsets are one byte on the mouse and the pause sixteen bits: larger numbers are kept at
    // the largest, not wrapped into another move.
    Json::Value file;
    ASSERT_TRUE(StoreShootBullet(file, 0, {300, false, -4, true, 70000}));
    EXPECT_EQ(ReadShootBullet(file, 0), (ShootBullet{255, false, 0, true, 65535}));
    EXPECT_FALSE(StoreShootBullet(file, 30, {}));
    EXPECT_FALSE(StoreShootBullet(file, -1, {}));

    // A pattern of seven events grows by still bullets up to bullet 2: no null events.
    Json::Value shortFile = ParseJsonText(
        R"({"Events":[{"Action":"down","Button":1,"Delay":10,"Type":1},)"
        R"({"Action":"up","Button":1,"Delay":0,"Type":1},)"
        R"({"Action":"down","Button":4,"Delay":5,"Type":4},)"
        R"({"Action":"up","Button":2,"Delay":80,"Type":5},)"
        R"({"Action":"down","Button":0,"Delay":0,"Type":4},)"
        R"({"Action":"up","Button":0,"Delay":0,"Type":5},)"
        R"({"Action":"down","Button":1,"Delay":10,"Type":1}]})");
    ASSERT_TRUE(StoreShootBullet(shortFile, 2, {1, false, 1, false, 1}));
    const Json::Value& events = shortFile["Events"];
    ASSERT_EQ(events.size(), 18u);
    EXPECT_EQ(CheckShootPattern(shortFile), ShootPatternCheck::Ok);
    EXPECT_EQ(ReadShootBullet(shortFile, 0), (ShootBullet{4, true, 2, false, 80}));
    ExpectEvent(events[6], {"down", 1, 10, 1}, "kept");
    ExpectEvent(events[7], {"up", 1, 0, 1}, "still click");
    ExpectEvent(events[8], {"up", 0, 5, 4}, "still x");
    ExpectEvent(events[9], {"up", 0, 0, 5}, "still y");
    ExpectEvent(events[15], {"up", 1, 1, 5}, "bullet 2");
}

TEST(ShootFiles, FactoryCopiesReplaceMissingAndDamagedFiles) {
    Folders f;
    const std::string mine = StyledJsonText(ParseJsonText(
        R"({"Events":[{"Action":"up","Button":9,"Delay":60,"Type":5}]})"));
    WriteAll(f.Path(0), mine);                 // the user's own: kept
    WriteAll(f.Path(1), "{\"Events\": [");     // cut short
    WriteAll(f.Path(2), "[1, 2, 3]\n");        // JSON, but not a pattern
    // Gun 3 has no file at all.

    EXPECT_EQ(f.files.RestoreMissing(), 4);
    EXPECT_EQ(ReadAll(f.Path(0)), mine);
    EXPECT_EQ(ReadAll(f.Path(1)), ReadAll(f.files.DefaultPath(1)));
    EXPECT_EQ(ReadAll(f.Path(2)), ReadAll(f.files.DefaultPath(2)));
    EXPECT_EQ(ReadAll(f.Path(3)), ReadAll(f.files.DefaultPath(3)));
    // What was damaged is kept aside, not destroyed.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.user.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ShootData_1.Shoot.bad-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadAll(entry.path()), "{\"Events\": [");
        }
        if (name.rfind("ShootData_2.Shoot.bad-", 0) == 0) ++aside;
    }
    EXPECT_EQ(aside, 2);

    // The user's file back to the factory's, byte for byte; a broken factory copy changes
    // nothing.
    ASSERT_EQ(f.files.Reset(0), ShootFileResult::Ok);
    EXPECT_EQ(ReadAll(f.Path(0)), ReadAll(f.files.DefaultPath(0)));
    TempDir brokenDefaults;
    WriteAll(brokenDefaults / "ShootData_0.Shoot", "not json");
    CShootFiles broken(f.user.Path() + "/", brokenDefaults.Path() + "/");
    WriteAll(f.Path(0), mine);
    EXPECT_EQ(broken.Reset(0), ShootFileResult::NotAPattern);
    EXPECT_EQ(broken.Reset(1), ShootFileResult::Unreadable);
    EXPECT_EQ(ReadAll(f.Path(0)), mine);
    EXPECT_EQ(f.files.Reset(4), ShootFileResult::BadGun);
}

std::string Events(size_t count, const char* event) {
    std::string text = R"({"Events":[)";
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::string(event);
    return text + "]}";
}

TEST(ShootFiles, ImportTakesOnlyPatternsTheMouseCanHold) {
    Folders f;
    ASSERT_EQ(f.files.RestoreMissing(), 4);
    const char* click = R"({"Action":"down","Button":1,"Delay":10,"Type":1})";
    struct Case {
        const char* name;
        std::string content;  // empty: no file at all
        ShootFileResult result;
    } cases[] = {
        {"full pattern", Events(180, click), ShootFileResult::Ok},
        {"empty pattern", R"({"Events":[]})", ShootFileResult::Ok},
        {"not JSON", "ShootData", ShootFileResult::NotAPattern},
        {"an array", "[]", ShootFileResult::NotAPattern},
        {"no events", R"({"Event":[]})", ShootFileResult::NotAPattern},
        {"events not a list", R"({"Events":{"0":1}})", ShootFileResult::NotAPattern},
        {"181 events", Events(181, click), ShootFileResult::NotAPattern},
        {"65536 events", Events(65536, "{}"), ShootFileResult::NotAPattern},
        {"button beyond a byte", Events(1, R"({"Action":"up","Button":256,"Delay":0,"Type":4})"),
         ShootFileResult::NotAPattern},
        {"negative delay", Events(1, R"({"Action":"up","Button":1,"Delay":-1,"Type":4})"),
         ShootFileResult::NotAPattern},
        {"delay as text", Events(1, R"({"Action":"up","Button":1,"Delay":"10","Type":4})"),
         ShootFileResult::NotAPattern},
        {"type beyond 7 bits", Events(1, R"({"Action":"up","Button":1,"Delay":0,"Type":128})"),
         ShootFileResult::NotAPattern},
        {"other action", Events(1, R"({"Action":"left","Button":1,"Delay":0,"Type":4})"),
         ShootFileResult::NotAPattern},
        {"event not an object", Events(1, "7"), ShootFileResult::NotAPattern},
        {"larger than any pattern", std::string(kMaxShootFileBytes + 1, ' '),
         ShootFileResult::Unreadable},
        {"missing file", "", ShootFileResult::Unreadable},
    };
    TempDir outside;
    for (const Case& c : cases) {
        ASSERT_EQ(f.files.Reset(2), ShootFileResult::Ok);
        const std::string before = ReadAll(f.Path(2));
        const std::string source = outside / "chosen.shoot";
        std::filesystem::remove(source);
        if (!c.content.empty()) WriteAll(source, c.content);
        EXPECT_EQ(f.files.Import(2, source), c.result) << c.name;
        EXPECT_EQ(ReadAll(f.Path(2)), c.result == ShootFileResult::Ok ? c.content : before)
            << c.name;
    }
    EXPECT_EQ(f.files.Import(2, outside.Path()), ShootFileResult::Unreadable) << "a folder";

    // Export: the gun's bytes as they are.
    ASSERT_EQ(f.files.StoreBullet(2, 0, {5, true, 6, false, 70}), ShootFileResult::Ok);
    ASSERT_EQ(f.files.Export(2, outside / "out.shoot"), ShootFileResult::Ok);
    EXPECT_EQ(ReadAll(outside / "out.shoot"), ReadAll(f.Path(2)));
    EXPECT_EQ(f.files.Export(2, outside / "no-such-folder/out.shoot"),
              ShootFileResult::WriteFailed);
}

TEST(ShootImage, LayoutAndEventEncodingAsBytes) {
    // Gun 1 holds one bullet; the others are empty. Type 4 "down" goes out as 0x84, type 1
    // "up" as 0x01.
    ShootGunEvents guns;
    Json::Value file;
    StoreShootBullet(file, 0, {3, true, 0x102, false, 0x1234});  // Y clamped to 255
    guns[1] = ShootDeviceEvents(file);
    const Bytes expected = {
        0xAA, 0x55, 0x40, 0x00, 0x04, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header, 64 bytes
        0x18, 0x00, 0x1C, 0x00, 0x38, 0x00, 0x3C, 0x00,                    // gun offsets
        0x00, 0x00, 0x00, 0x00,                                            // gun 0: none
        0x06, 0x00, 0x00, 0x00,                                            // gun 1: six
        0x0A, 0x00, 0x81, 0x01,  0x00, 0x00, 0x01, 0x01,  // click down, up
        0x05, 0x00, 0x84, 0x03,  0x34, 0x12, 0x05, 0xFF,  // left 3; down 255, 0x1234 ms
        0x00, 0x00, 0x84, 0x00,  0x00, 0x00, 0x05, 0x00,  // ends
        0x00, 0x00, 0x00, 0x00,                           // gun 2
        0x00, 0x00, 0x00, 0x00,                           // gun 3
    };
    EXPECT_EQ(BuildShootImage(guns), expected);
}

TEST(ShootImage, EveryGunKeepsAtMostThirtyBullets) {
    // A hand-edited file of 20000 events would wrap the 16-bit count and offsets; the image
    // keeps its first 180 events.
    TempDir user;
    CShootFiles files(user.Path() + "/", TARVIX_DEFAULT_DATA);
    WriteAll(files.UserPath(0), Events(20000, R"({"Action":"down","Button":2,"Delay":1,"Type":4})"));
    for (int gun = 1; gun < 4; ++gun) ASSERT_EQ(files.Reset(gun), ShootFileResult::Ok);
    const Bytes image = BuildShootImageFromFiles(files);
    ASSERT_EQ(image.size(), 2920u);
    EXPECT_EQ(image[24], 0xB4);  // 180
    EXPECT_EQ(image[25], 0x00);
    const Bytes firstEvent(image.begin() + 28, image.begin() + 32);
    EXPECT_EQ(firstEvent, (Bytes{0x01, 0x00, 0x84, 0x02}));
    // Missing and unreadable files count as no events.
    std::filesystem::remove(files.UserPath(0));
    WriteAll(files.UserPath(3), "garbage");
    const Bytes partial = BuildShootImageFromFiles(files);
    EXPECT_EQ(partial.size(), 16u + 24u + 4u * 360u);
    EXPECT_EQ(Bytes(partial.begin() + 16, partial.begin() + 24),
              (Bytes{0x18, 0x00, 0x1C, 0x00, 0xF0, 0x02, 0xC4, 0x05}));
}

}  // namespace
