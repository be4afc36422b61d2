#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "FakeSysfs.h"
#include "device/CDeviceDiscovery.h"
#include "support/TempDir.h"
#include "vdev/DescriptorBuilder.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

using namespace std::chrono_literals;

// Long enough that no test here ever sees a safety-net pass.
constexpr int kNeverMs = 3600 * 1000;
// A bound for waits on the discovery thread; reached only when a wake is lost.
constexpr auto kBound = 5s;

class RecordingSink : public IDiscoverySink {
public:
    void OnDeviceArrived(int slot) override { Record(arrived, 'A', slot); }
    void OnDeviceRemoved(int slot) override { Record(removed, 'R', slot); }
    void OnFirstPassDone() override {
        std::lock_guard<std::mutex> lock(m);
        ++firstPassSignals;
        changed.notify_all();
    }
    std::set<int> Take(std::set<int>& which) {
        std::lock_guard<std::mutex> lock(m);
        return std::exchange(which, {});
    }
    bool WaitFor(std::set<int>& which, size_t count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m);
        return changed.wait_for(lock, limit, [&] { return which.size() >= count; });
    }
    bool WaitForFirstPass() {
        std::unique_lock<std::mutex> lock(m);
        return changed.wait_for(lock, kBound, [&] { return firstPassSignals > 0; });
    }
    // `count` reports from the `from`th on, once they are there; empty when they do not come.
    std::vector<std::pair<char, int>> WaitForLog(size_t from, size_t count) {
        std::unique_lock<std::mutex> lock(m);
        if (!changed.wait_for(lock, kBound, [&] { return log.size() >= from + count; })) return {};
        const auto first = log.begin() + static_cast<std::ptrdiff_t>(from);
        return {first, first + static_cast<std::ptrdiff_t>(count)};
    }

    std::mutex m;
    std::condition_variable changed;
    std::set<int> arrived, removed;
    std::vector<std::pair<char, int>> log;  // 'A' or 'R' and the slot, in the order sent
    int firstPassSignals = 0;

private:
    void Record(std::set<int>& which, char kind, int slot) {
        std::lock_guard<std::mutex> lock(m);
        which.insert(slot);
        log.emplace_back(kind, slot);
        changed.notify_all();
    }
};

// Reports of one kind for a set of slots, in any order within the pass that found them.
std::vector<std::pair<char, int>> Reports(char kind, std::set<int> slots) {
    std::vector<std::pair<char, int>> out;
    for (int slot : slots) out.emplace_back(kind, slot);
    return out;
}

std::vector<std::pair<char, int>> Sorted(std::vector<std::pair<char, int>> reports) {
    std::sort(reports.begin(), reports.end());
    return reports;
}

struct DiscoveryEnvironment {
    TempDir dir;
    ScopedVhidDir scoped{dir.Path()};
    FakeSysfs sysfs;  // no hidraw nodes unless a test adds them
    VirtualDeviceSet devices{dir.Path()};
    RecordingSink sink;
};

class Discovery : public ::testing::Test, protected DiscoveryEnvironment {
protected:
    CDeviceDiscovery discovery{&sink};
};

// The thread with only changes to wake it: the safety net never comes, and real devices are
// not watched, so no environment without udev puts it on the 100 ms timer.
class DiscoveryThread : public ::testing::Test, protected DiscoveryEnvironment {
protected:
    void TearDown() override { discovery.Stop(); }
    CDeviceDiscovery discovery{&sink, {.safetyNetMs = kNeverMs, .watchHidraw = false}};
};

}  // namespace

TEST_F(Discovery, ArrivalThenRemovalWithinTwoPasses) {
    ASSERT_TRUE(devices.Plug("keyboard"));
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.arrived), (std::set<int>{0, 1}));
    EXPECT_EQ(sink.firstPassSignals, 1);
    EXPECT_EQ(discovery.Slots()[0].path, devices.Servers("keyboard")[1]->Node() +
                                             "#vid_320f&pid_50c0&mi_01&col04");

    devices.Unplug("keyboard");
    ASSERT_TRUE(discovery.RunPass());
    if (sink.removed.size() < 2) {
        ASSERT_TRUE(discovery.RunPass());
    }
    EXPECT_EQ(sink.Take(sink.removed), (std::set<int>{0, 1}));
    EXPECT_TRUE(discovery.Slots()[0].IsFree());
    EXPECT_EQ(sink.firstPassSignals, 1);  // once only
}

// A second mousepad interface, identical to the emulated one: the same catalogue slots.
static VhidInterfaceInfo MousepadTwin() {
    VhidInterfaceInfo twin;
    twin.vendorId = 0x320F;
    twin.productId = 0x1004;
    twin.version = 0x0101;
    twin.interfaceNumber = 1;
    twin.descriptor = FindVirtualProduct("mousepad")->interfaces[0].descriptor;
    return twin;
}

TEST_F(Discovery, SecondIdenticalDeviceIsIgnoredUntilTheFirstGoes) {
    ASSERT_TRUE(devices.Plug("mousepad"));
    const VhidInterfaceInfo twin = MousepadTwin();
    SilentFirmware silent;
    VhidServer second(dir.Path(), "zz-second-pad", twin, &silent);
    ASSERT_TRUE(second.Plug());

    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.arrived), (std::set<int>{8, 9}));
    EXPECT_NE(discovery.Slots()[8].path.find("mousepad-if1"), std::string::npos);
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_TRUE(sink.Take(sink.arrived).empty());

    devices.Unplug("mousepad");
    ASSERT_TRUE(discovery.RunPass());
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.removed), (std::set<int>{8, 9}));
    EXPECT_EQ(sink.Take(sink.arrived), (std::set<int>{8, 9}));
    EXPECT_NE(discovery.Slots()[8].path.find("zz-second-pad"), std::string::npos);
}

TEST_F(Discovery, CableAndReceiverKeyboardsArePresentTogether) {
    ASSERT_TRUE(devices.Plug("keyboard"));
    ASSERT_TRUE(devices.Plug("keyboard-rx"));
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.arrived), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(discovery.Slots()[2].deviceType, DeviceTypeKeyboardReceiver);
}

TEST_F(Discovery, NoScanWhileEverySlotIsPresent) {
    for (const auto& product : VirtualProducts()) ASSERT_TRUE(devices.Plug(product.name));
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.arrived).size(), 11u);
    EXPECT_EQ(discovery.ScanCount(), 1u);
    ASSERT_TRUE(discovery.RunPass());
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(discovery.ScanCount(), 1u);  // only presence checks ran
    devices.Unplug("headset");
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.removed), (std::set<int>{10}));
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(discovery.ScanCount(), 2u);  // a free slot brings scanning back
}

TEST_F(Discovery, RightIdsButAnotherUsagePageIsNotClaimed) {
    // A mouse interface whose fourth collection is a boot keyboard, not the command collection.
    DescriptorBuilder d;
    for (int c = 0; c < 4; ++c)
        d.UsagePage(0x01).Usage(0x06).Collection(1).ReportId(c + 1).UsagePage(0x07)
            .UsageMin(0xE0).UsageMax(0xE7).LogicalMin(0).LogicalMax(1).ReportSize(1)
            .ReportCount(8).Input(0x02).EndCollection();
    sysfs.AddNode(0, 0x320F, 0x7070, 1, 0x0110, d.Bytes());
    sysfs.AddNode(1, 0x320F, 0x50C0, 1, 0x0103, FourCollectionDescriptor());
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.arrived), (std::set<int>{0, 1}));
    EXPECT_FALSE(discovery.Slots()[4].present);

    sysfs.Reassign(1, 0x046D, 0xC52B, 1);  // the node number now belongs to another device
    ASSERT_TRUE(discovery.RunPass());
    EXPECT_EQ(sink.Take(sink.removed), (std::set<int>{0, 1}));
}

TEST_F(Discovery, TheWatcherThreadReportsArrivalsAndStops) {
    ASSERT_TRUE(discovery.Start());
    ASSERT_TRUE(sink.WaitForFirstPass());
    ASSERT_TRUE(devices.Plug("headset"));
    EXPECT_TRUE(sink.WaitFor(sink.arrived, 1, kBound));
    discovery.Stop();  // returns once the thread has ended
    EXPECT_FALSE(discovery.IsRunning());
}

TEST_F(DiscoveryThread, PlugsAndUnplugsAreReportedInTheirOrderWithoutTimedPasses) {
    struct Step {
        bool plug;
        const char* device;
        std::set<int> slots;
    };
    const Step steps[] = {
        {true, "keyboard", {0, 1}},     {true, "mouse", {4, 5}},     {false, "keyboard", {0, 1}},
        {true, "keyboard-rx", {2, 3}},  {false, "mouse", {4, 5}},    {true, "keyboard", {0, 1}},
        {false, "keyboard-rx", {2, 3}}, {false, "keyboard", {0, 1}},
    };
    ASSERT_TRUE(discovery.Start());
    ASSERT_TRUE(sink.WaitForFirstPass());
    size_t seen = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.plug ? "plug " : "unplug ") + step.device);
        if (step.plug)
            ASSERT_TRUE(devices.Plug(step.device));
        else
            devices.Unplug(step.device);
        ASSERT_EQ(Sorted(sink.WaitForLog(seen, step.slots.size())),
                  Reports(step.plug ? 'A' : 'R', step.slots));
        seen += step.slots.size();
    }
    discovery.Stop();
    EXPECT_EQ(sink.log.size(), seen);  // nothing reported twice
}

TEST_F(DiscoveryThread, ATwinTakesTheSlotsTheFirstDeviceLeaves) {
    ASSERT_TRUE(devices.Plug("mousepad"));
    const VhidInterfaceInfo twin = MousepadTwin();
    SilentFirmware silent;
    VhidServer second(dir.Path(), "zz-second-pad", twin, &silent);
    ASSERT_TRUE(second.Plug());
    ASSERT_TRUE(discovery.Start());
    ASSERT_EQ(Sorted(sink.WaitForLog(0, 2)), Reports('A', {8, 9}));

    // Half an unplug: the sockets go, the sidecars stay. That is one change, and the pass it
    // wakes finds the removal after its scan, so only the retry after a removal finds the twin.
    for (VhidServer* server : devices.Servers("mousepad"))
        ::unlink((server->Node().substr(std::strlen("vhid:")) + ".sock").c_str());
    ASSERT_EQ(Sorted(sink.WaitForLog(2, 2)), Reports('R', {8, 9}));
    ASSERT_EQ(Sorted(sink.WaitForLog(4, 2)), Reports('A', {8, 9}));
    discovery.Stop();
    EXPECT_NE(discovery.Slots()[8].path.find("zz-second-pad"), std::string::npos);
}

TEST_F(DiscoveryThread, AnInterfaceThatRefusesAtFirstIsRetried) {
    // A socket bound but not yet listening: present on disk, refusing connections. Its later
    // listen() changes no file, so only the retry can notice it.
    const VirtualProduct* headset = FindVirtualProduct("headset");
    VhidInterfaceInfo info;
    info.vendorId = headset->vendorId;
    info.productId = headset->productId;
    info.interfaceNumber = headset->interfaces[0].number;
    info.descriptor = headset->interfaces[0].descriptor;
    VhidServer describer(dir.Path(), "late-headset", info, nullptr);
    std::ofstream(dir / "late-headset.json") << describer.SidecarJson();
    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "late-headset.sock";
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    ASSERT_TRUE(discovery.Start());
    ASSERT_TRUE(sink.WaitForFirstPass());  // that pass was refused
    ASSERT_EQ(::listen(listener, 4), 0);
    EXPECT_EQ(sink.WaitForLog(0, 1), Reports('A', {10}));
    discovery.Stop();
    ::close(listener);
}

TEST_F(DiscoveryThread, StopEndsAWaitForChanges) {
    // Its own safety net, so a stop that is not heard still ends, and fails, in bounded time.
    CDeviceDiscovery waiting(&sink, {.safetyNetMs = 30000, .watchHidraw = false});
    ASSERT_TRUE(waiting.Start());
    ASSERT_TRUE(sink.WaitForFirstPass());  // the thread now waits for a change
    auto stopped = std::async(std::launch::async, [&waiting] { waiting.Stop(); });
    EXPECT_EQ(stopped.wait_for(kBound), std::future_status::ready);
    stopped.wait();
    EXPECT_FALSE(waiting.IsRunning());
}
