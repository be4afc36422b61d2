#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "FakeSysfs.h"
#include "device/CDeviceDiscovery.h"
#include "support/TempDir.h"
#include "vdev/DescriptorBuilder.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

using namespace std::chrono_literals;

class RecordingSink : public IDiscoverySink {
public:
    void OnDeviceArrived(int slot) override { Record(arrived, slot); }
    void OnDeviceRemoved(int slot) override { Record(removed, slot); }
    void OnFirstPassDone() override {
        std::lock_guard<std::mutex> lock(m);
        ++firstPassSignals;
    }
    std::set<int> Take(std::set<int>& which) {
        std::lock_guard<std::mutex> lock(m);
        return std::exchange(which, {});
    }
    bool WaitFor(std::set<int>& which, size_t count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m);
        return changed.wait_for(lock, limit, [&] { return which.size() >= count; });
    }

    std::mutex m;
    std::condition_variable changed;
    std::set<int> arrived, removed;
    int firstPassSignals = 0;

private:
    void Record(std::set<int>& which, int slot) {
        std::lock_guard<std::mutex> lock(m);
        which.insert(slot);
        changed.notify_all();
    }
};

class Discovery : public ::testing::Test {
protected:
    TempDir dir;
    ScopedVhidDir scoped{dir.Path()};
    FakeSysfs sysfs;  // no hidraw nodes unless a test adds them
    VirtualDeviceSet devices{dir.Path()};
    RecordingSink sink;
    CDeviceDiscovery discovery{&sink};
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

TEST_F(Discovery, SecondIdenticalDeviceIsIgnoredUntilTheFirstGoes) {
    ASSERT_TRUE(devices.Plug("mousepad"));
    VhidInterfaceInfo twin;
    twin.vendorId = 0x320F;
    twin.productId = 0x1004;
    twin.version = 0x0101;
    twin.interfaceNumber = 1;
    twin.descriptor = FindVirtualProduct("mousepad")->interfaces[0].descriptor;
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
    std::this_thread::sleep_for(30ms);
    ASSERT_TRUE(devices.Plug("headset"));
    EXPECT_TRUE(sink.WaitFor(sink.arrived, 1, 3s));
    discovery.Stop();  // returns once the thread has ended
    EXPECT_FALSE(discovery.IsRunning());
}
