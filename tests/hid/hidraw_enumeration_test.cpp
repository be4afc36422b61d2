/*
 * Checks the hidraw-backed scan, open and presence check against a fake sysfs tree. Each test
 * points the virtual-device directory at an empty temporary folder, so only the fake nodes are
 * found. ScanStart and ScanNext walk the nodes and yield one path per top-level collection. Open
 * and IsPresent then take those paths back as input.
 */
#include <gtest/gtest.h>

#include "FakeSysfs.h"
#include "platform/hid/CHidInterface.h"
#include "vdev/VirtualProducts.h"

namespace {
// Drains the scanner until ScanNext returns null, copying each path into a string.
std::vector<std::string> ScanAll() {
    CHidInterface scanner;
    EXPECT_TRUE(scanner.ScanStart());
    std::vector<std::string> paths;
    while (const char* p = scanner.ScanNext()) paths.push_back(p);
    return paths;
}
}  // namespace

TEST(HidrawBackend, OnePathPerTopLevelCollection) {
    TempDir emptyVhid;
    ScopedVhidDir vhid(emptyVhid.Path());
    FakeSysfs sysfs;
    sysfs.AddNode(0, 0x320F, 0x50C0, 1, 0x0103, FourCollectionDescriptor());
    sysfs.AddNode(1, 0x320F, 0x50C0, 0, 0x0103, BootKeyboardDescriptor());

    // Node 0's four collections give paths 0 to 3, with col01 to col04. Node 1 has a single
    // collection, so its path carries no col key, making five paths in all.
    auto paths = ScanAll();
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], sysfs.DevNode(0) + "#vid_320f&pid_50c0&mi_01&col01");
    EXPECT_EQ(paths[3], sysfs.DevNode(0) + "#vid_320f&pid_50c0&mi_01&col04");
    EXPECT_EQ(paths[4], sysfs.DevNode(1) + "#vid_320f&pid_50c0&mi_00");  // single collection

    CHidInterface hid;
    ASSERT_TRUE(hid.Open(paths[3], true, false, true, false));
    EXPECT_EQ(hid.Attributes().VendorID, 0x320F);
    EXPECT_EQ(hid.Attributes().ProductID, 0x50C0);
    EXPECT_EQ(hid.Attributes().VersionNumber, 0x0103);
    EXPECT_EQ(hid.Caps().UsagePage, 0xFF1C);
    EXPECT_EQ(hid.InterfaceNumber(), 1u);
    EXPECT_EQ(hid.CollectionNumber(), 4u);
}

TEST(HidrawBackend, PresenceFollowsTheNodesIdentityNotItsNumber) {
    TempDir emptyVhid;
    ScopedVhidDir vhid(emptyVhid.Path());
    FakeSysfs sysfs;
    sysfs.AddNode(3, 0x320F, 0x7070, 1, 0x0110, FourCollectionDescriptor());
    const std::string path = sysfs.DevNode(3) + "#vid_320f&pid_7070&mi_01&col04";
    // The path names node 3 together with vendor, product and interface. Presence needs all of
    // them to still match, not just the node number.
    EXPECT_TRUE(CHidInterface::IsPresent(path));
    sysfs.Reassign(3, 0x046D, 0xC52B, 1);  // same number, another device
    EXPECT_FALSE(CHidInterface::IsPresent(path));
    sysfs.Reassign(3, 0x320F, 0x7070, 2);  // same device, another interface
    EXPECT_FALSE(CHidInterface::IsPresent(path));
    sysfs.RemoveNode(3);
    EXPECT_FALSE(CHidInterface::IsPresent(path));
}

TEST(HidrawBackend, NoNodesScansToAnEmptyList) {
    TempDir emptyVhid;
    ScopedVhidDir vhid(emptyVhid.Path());
    FakeSysfs sysfs;  // not even a class/hidraw folder
    CHidInterface scanner;
    // A missing class folder is an empty scan, not a failed ScanStart.
    EXPECT_TRUE(scanner.ScanStart());
    EXPECT_EQ(scanner.ScanNext(), nullptr);
}
