// A process killed while it saves must never leave a profile that does not parse: the save
// writes a temporary file and renames it over the profile, so the profile is always either
// the old or the new file. A child saves in a loop; the parent kills it at random moments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "platform/sys/JsonFile.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/TempFolder.h"

namespace {

[[noreturn]] void SaveForever(const std::string& path) {
    alarm(20);  // never outlive the test, whatever happens to the parent
    CKeyboardProfiledata kb;
    kb.SetProfilePath(path);
    kb.LoadDeviceSection(path);
    std::vector<KeyListEntry> keys = kb.GetKeyList();
    for (uint32_t round = 0;; ++round) {
        LightInfo li = kb.GetLightInfo();
        li.speed = static_cast<uint8_t>(round);
        kb.SetLightInfo(li);
        for (KeyListEntry& k : keys) k.current.SetCode(0x200000 | (round & 0xFF));
        kb.SetKeyList(keys);
        // Every other round the file grows and shrinks, so a torn write would show.
        kb.SetCustomColours(1, std::vector<RgbaColour>(round % 2 ? 170 : 0));
        kb.SaveCurrent();
    }
}

TEST(SaveCrash, KilledWhileSavingLeavesAProfileThatParses) {
    TempFolder dir;
    std::string path = dir / "p.Json";
    Json::Value device;
    for (Json::ArrayIndex i = 0; i < 170; ++i) {
        device["KeyList"][i]["Assignment"] = 0x200029;
        device["KeyList"][i]["DefaultAssignment"] = 0x200029;
    }
    Json::Value file;
    file["Device"][0] = device;
    file["profilename"] = "profile1";
    ASSERT_TRUE(WriteJsonFile(path, file));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path);
        usleep(static_cast<useconds_t>(2000 + pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must still have been saving";

        JsonFileResult r = ReadJsonFileWithStatus(path);
        ASSERT_EQ(r.status, JsonFileStatus::Ok) << "round " << round;
        ASSERT_EQ(r.value["Device"][0]["KeyList"].size(), 170u) << "round " << round;
        ASSERT_EQ(r.value["profilename"].asString(), "profile1");
    }
    // Nothing was ever damaged, so nothing was kept aside.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos);
}

}  // namespace
