// Where defaults and user files live, and that the user folders appear when asked for.
#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sys/UserFolders.h"
#include "profile/TempFolder.h"

namespace {

// Puts one environment variable back when the test ends: the old value if it was set, otherwise
// unset, so changes to HOME or XDG_DATA_HOME do not leak into later tests.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = getenv(name);
        had_ = v != nullptr;
        // The value is copied because the pointer getenv returns may be invalidated by the setenv
        // calls that follow.
        if (had_) old_ = v;
    }
    ~EnvGuard() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(UserFolders, UserDataFolderIsCreatedUnderTheDataHome) {
    TempFolder dir;
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    std::string folder = UserDataFolder("keyboard");
    EXPECT_EQ(folder, dir / "data/ZEKO  Q90三模/keyboard/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // Without XDG_DATA_HOME (or with a relative one) the home's .local/share is used.
    setenv("XDG_DATA_HOME", "relative", 1);
    // The relative XDG_DATA_HOME set above is expected to be ignored, so the folder now comes from
    // HOME.
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(UserDataFolder("HD"), dir / "home/.local/share/ZEKO  Q90三模/HD/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/ZEKO  Q90三模/HD"));
}

TEST(UserFolders, RefusesDeviceNamesThatLeaveTheFolder) {
    TempFolder dir;
    EnvGuard xdg("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // Each of these names is expected to give an empty string rather than a path that points
    // outside the data folder.
    for (const char* name : {"", ".", "..", "../x", "a/b"}) EXPECT_EQ(UserDataFolder(name), "");
}

TEST(UserFolders, ProgramFolderCanBeOverriddenForTests) {
    std::string real = ProgramFolder();
    EXPECT_EQ(real.back(), '/');
    SetProgramFolderOverride("/opt/x");
    EXPECT_EQ(DefaultDataFolder(), "/opt/x/DefaultData/");
    EXPECT_EQ(DefaultProfilePath("mouse"), "/opt/x/DefaultData/mouse.Json");
    // An empty override is expected to bring back the real program folder read first.
    SetProgramFolderOverride("");
    EXPECT_EQ(ProgramFolder(), real);
}

}  // namespace
