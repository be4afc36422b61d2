// The sound-reactive colour styles: the file with its default copy, and the record the recorder
// program takes.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/sys/JsonFile.h"
#include "profile/AudioStyleSet.h"

// The user file has no Device member, so Load takes it from the default copy and writes that copy
// into the user file; the later Save must then replace Device while leaving the unrelated Other
// member in place.
TEST(AudioStyleFile, FileWithoutDeviceTakesTheDefaultsAndSavesKeepOtherMembers) {
    TempFolder dir;
    Json::Value defaults;
    defaults["Device"]["AudioLightInfo"]["nAudioStyle"] = 2;
    defaults["Device"]["AudioLightInfo"]["nStyleName3"] = "Third";
    defaults["Device"]["AudioLightInfo"]["nStyleG2"] = 200;
    ASSERT_TRUE(WriteJsonFile(dir / "default.json", defaults));
    Json::Value user;
    user["Other"] = "kept";
    ASSERT_TRUE(WriteJsonFile(dir / "AudioFile.json", user));

    AudioStyleFile file(dir / "AudioFile.json", dir / "default.json");
    AudioStyleSet set = file.Load();
    EXPECT_EQ(set.current, 2);
    EXPECT_EQ(set.names[2], "Third");
    // nStyleG2 lands in colours[2][1], so the digit in a member name picks the style and the
    // letter picks the component.
    EXPECT_EQ(set.colours[2][1], 200);
    EXPECT_EQ(ReadJsonFile(dir / "AudioFile.json")["Device"], defaults["Device"]);

    set.current = 3;
    set.colours[3] = {1, 2, 3};
    ASSERT_TRUE(file.Save(set));
    const Json::Value saved = ReadJsonFile(dir / "AudioFile.json");
    EXPECT_EQ(saved["Other"], "kept");
    // Reading the saved Device back through FromDevice must give the same set, so Save and
    // FromDevice agree on the layout.
    EXPECT_EQ(AudioStyleSet::FromDevice(saved["Device"]), set);
}

TEST(AudioStyleSet, MissingOrOddMembersAndTheRecorderRecord) {
    Json::Value device;
    EXPECT_EQ(AudioStyleSet::FromDevice(device), AudioStyleSet{}) << "nothing: style 0, black";
    // A style number of 9 reads back as 3, as the check on current shows.
    device["AudioLightInfo"]["nAudioStyle"] = 9;
    // 0x1FF does not fit in a byte; it comes back as 0xFF.
    device["AudioLightInfo"]["nStyleR1"] = 0x1FF;
    // A number where a name string belongs reads as an empty name.
    device["AudioLightInfo"]["nStyleName2"] = 5;
    const AudioStyleSet set = AudioStyleSet::FromDevice(device);
    EXPECT_EQ(set.current, 3);
    EXPECT_EQ(set.colours[1][0], 0xFF);
    EXPECT_EQ(set.names[1], "");

    AudioStyleSet green0;
    green0.current = 1;
    green0.colours[1] = {10, 0, 30};
    const auto record = AudioStyleColourRecord(green0);
    // Each component takes four bytes with the low byte first: 10, then 1 in place of green 0,
    // then 30; every byte after these twelve is zero.
    const std::array<uint8_t, 12> head = {10, 0, 0, 0, 1, 0, 0, 0, 30, 0, 0, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), record.begin())) << "green 0 is sent as 1";
    EXPECT_TRUE(std::all_of(record.begin() + 12, record.end(), [](uint8_t b) { return b == 0; }));
}
