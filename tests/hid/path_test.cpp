/*
 * Checks the helpers that read vendor, product, interface and collection numbers from a path's
 * vid_, pid_, mi_ and col keys, and checks Open's limit on path length.
 */
#include <gtest/gtest.h>

#include "platform/hid/CHidInterface.h"

TEST(HidPath, ReadsTheFourKeysCaseInsensitively) {
    struct Case {
        const char* path;
        uint32_t vid, pid, mi, col;
    } cases[] = {
        {"vhid:/run/x/kb-if1#vid_320f&pid_50c0&mi_01&col04", 0x320F, 0x50C0, 1, 4},
        {"\\\\?\\HID#VID_320F&PID_50C1&MI_01&COL03#7&1a2b", 0x320F, 0x50C1, 1, 3},
        {"/dev/hidraw2#vid_0c76&pid_1630&mi_03", 0x0C76, 0x1630, 3, 0},  // single collection
        {"/dev/hidraw0", 0, 0, 0, 0},                                    // no keys at all
        {"x#vid_&pid_zz&mi_&col", 0, 0, 0, 0},                           // keys without digits
        {"x#vid_0x1A&pid_12345678&mi_ff", 0x1A, 0x12345678, 0xFF, 0},    // "%x" accepts 0x
    };
    // The digits after each key are read as hex, so COL03 gives 3 and mi_ff gives 255. A key that
    // is absent or has no digits yields 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HidPathVendorId(c.path), c.vid);
        EXPECT_EQ(HidPathProductId(c.path), c.pid);
        EXPECT_EQ(HidPathInterface(c.path), c.mi);
        EXPECT_EQ(HidPathCollection(c.path), c.col);
    }
}

TEST(HidPath, OpenRefusesPathsLongerThan259Characters) {
    CHidInterface hid;
    // The folder part alone is 260 characters, one past the 259 that Open accepts.
    std::string longPath = "vhid:/tmp/" + std::string(260, 'a') + "#vid_320f&pid_50c0&mi_01&col04";
    EXPECT_FALSE(hid.Open(longPath, true, true, true, false));
    EXPECT_FALSE(hid.IsOpen());
    EXPECT_EQ(hid.Path(), longPath);  // recorded even when the open fails
}
