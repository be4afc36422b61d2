/*
 * Tests the watcher of the virtual device folder. Each change is made before Wait(0), so a wake is
 * checked at once. Plugs and unlinks of interface files wake it, while temporary and unrelated
 * files do not. It also covers a folder made by the watcher itself, one removed, restored or
 * replaced by a rename, and Cancel from another thread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/hid/HidChangeWatcher.h"
#include "support/TempDir.h"
#include "vdev/VirtualDeviceSet.h"

// Inotify queues an event before the call that caused it returns, so a wait of 0 ms sees
// exactly what was done before it. Real devices are left out: no test can plug one.
namespace {

using Result = HidChangeWatcher::WaitResult;
namespace fs = std::filesystem;

// A named action on the watched folder and the result the next Wait(0) must give.
struct FileCase {
    const char* name;
    std::function<void(VirtualDeviceSet&, const std::string& dir)> act;
    Result expected;
};

TEST(HidChangeWatcher, WakesForInterfaceFilesOnly) {
    const FileCase cases[] = {
        {"a plug", [](VirtualDeviceSet& d, const std::string&) { d.Plug("headset"); },
         Result::Changed},
        {"the socket unlinked, first step of an unplug",
         [](VirtualDeviceSet&, const std::string& dir) {
             ::unlink((dir + "/headset-if3.sock").c_str());
         },
         Result::Changed},
        {"the sidecar unlinked",
         [](VirtualDeviceSet&, const std::string& dir) {
             ::unlink((dir + "/headset-if3.json").c_str());
         },
         Result::Changed},
        {"a server's temporary sidecar",
         [](VirtualDeviceSet&, const std::string& dir) {
             // Sidecars written under a .tmp name are ignored, so a server writing one before
             // renaming it does not cause a wake of its own.
             std::ofstream(dir + "/other.json.tmp") << "{}";
         },
         Result::TimedOut},
        {"an unrelated file",
         [](VirtualDeviceSet&, const std::string& dir) {
             std::ofstream(dir + "/notes.txt") << "x";
             ::unlink((dir + "/notes.txt").c_str());
         },
         Result::TimedOut},
        {"nothing", [](VirtualDeviceSet&, const std::string&) {}, Result::TimedOut},
    };
    TempDir dir;
    VirtualDeviceSet devices(dir.Path());
    HidChangeWatcher watcher(dir.Path(), false);
    ASSERT_TRUE(watcher.IsValid());
    // Complete is expected true when the folder existed before the watcher was made.
    EXPECT_TRUE(watcher.Complete());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(devices, dir.Path());
        EXPECT_EQ(watcher.Wait(0), c.expected);
        // A second Wait(0) must time out, showing that one wake drains every event queued by the
        // action.
        EXPECT_EQ(watcher.Wait(0), Result::TimedOut);  // the wake consumed its events
    }
}

TEST(HidChangeWatcher, MakesAMissingDirectoryAsServersDo) {
    TempDir root;
    // The folder and its parents do not exist yet; the watcher makes them.
    const std::string dir = root / "run/tarvix/vhid";
    HidChangeWatcher watcher(dir, false);
    ASSERT_TRUE(watcher.VhidWatched());
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The folder is made with owner-only permissions, 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    VirtualDeviceSet devices(dir);
    ASSERT_TRUE(devices.Plug("headset"));
    EXPECT_EQ(watcher.Wait(0), Result::Changed);
}

TEST(HidChangeWatcher, FollowsTheDirectoryThroughRemovalAndReturn) {
    TempDir root;
    const std::string dir = root / "vhid";
    fs::create_directory(dir);
    HidChangeWatcher watcher(dir, false);
    VirtualDeviceSet devices(dir);
    ASSERT_TRUE(devices.Plug("headset"));
    ASSERT_EQ(watcher.Wait(0), Result::Changed);

    // Removed with the files in it: that is a removal of every interface.
    fs::remove_all(dir);
    EXPECT_EQ(watcher.Wait(0), Result::Changed);
    // Once the folder is removed the watcher does not recreate it, yet it still counts as watched,
    // so it can notice the folder coming back.
    EXPECT_FALSE(fs::exists(dir));  // not made again behind the remover's back
    EXPECT_TRUE(watcher.VhidWatched());
    EXPECT_EQ(watcher.Wait(0), Result::TimedOut);

    fs::create_directory(dir);
    // Recreating the folder is itself reported as a change.
    EXPECT_EQ(watcher.Wait(0), Result::Changed);
    devices.Unplug("headset");
    ASSERT_TRUE(devices.Plug("headset"));
    EXPECT_EQ(watcher.Wait(0), Result::Changed);

    // Replaced by a rename: the new directory is the one watched.
    const std::string fresh = root / "fresh";
    fs::create_directory(fresh);
    fs::remove_all(dir);
    // The old folder is removed and another one is renamed into its place, so the watch must move
    // to the new inode.
    fs::rename(fresh, dir);
    EXPECT_EQ(watcher.Wait(0), Result::Changed);
    // A file in the renamed folder still wakes the watcher, proving it watches the new folder and
    // not the removed one.
    std::ofstream(dir + "/late.json") << "{}";
    EXPECT_EQ(watcher.Wait(0), Result::Changed);
}

TEST(HidChangeWatcher, CancelEndsAnUnlimitedWaitAndEveryLaterOne) {
    TempDir dir;
    HidChangeWatcher watcher(dir.Path(), false);
    Result seen = Result::TimedOut;
    std::thread waiter([&] { seen = watcher.Wait(-1); });
    // Cancel may run before the thread enters Wait, so the cancel must persist; the later Wait(-1)
    // returning Cancelled at once shows it does.
    watcher.Cancel();
    waiter.join();
    EXPECT_EQ(seen, Result::Cancelled);
    EXPECT_EQ(watcher.Wait(-1), Result::Cancelled);
}

}  // namespace
