/*
 * Runs the device listing against emulated devices in a temporary folder and checks its printed
 * lines, its error text and its exit status. The fixture members are built in order: a temporary
 * folder, then a scoped vhid directory set to that folder, a fake sysfs, and a device set in the
 * same folder. Each Plug call therefore adds a device that the listing finds without any real
 * hidraw node. Run captures both output streams in memory, so each test compares whole strings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DeviceDiagnostics.h"
#include "hid/FakeSysfs.h"
#include "support/TempDir.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

// `tarvix --list-devices` against emulated devices, with no real hidraw node in sight.
class ListDevices : public ::testing::Test {
protected:
    struct Output {
        int status;
        std::string out, err;
    };
    // A memory stream's buffer pointer and size are only valid after fflush or fclose. So both
    // streams are closed before the text is copied, and the buffers are freed afterwards.
    Output Run() {
        Output result;
        char *outText = nullptr, *errText = nullptr;
        size_t outSize = 0, errSize = 0;
        FILE* out = open_memstream(&outText, &outSize);
        FILE* err = open_memstream(&errText, &errSize);
        result.status = RunListDevices(out, err);
        std::fclose(out);
        std::fclose(err);
        result.out.assign(outText, outSize);
        result.err.assign(errText, errSize);
        std::free(outText);
        std::free(errText);
        return result;
    }

    // Members are built in declaration order, so the folder exists before the later members take
    // its path.
    TempDir dir;
    ScopedVhidDir scoped{dir.Path()};
    FakeSysfs sysfs;
    VirtualDeviceSet devices{dir.Path()};
};

TEST_F(ListDevices, NamesTypeAndRoleBesideTheirNumbers) {
    ASSERT_TRUE(devices.Plug("keyboard"));
    ASSERT_TRUE(devices.Plug("mouse-rx"));
    ASSERT_TRUE(devices.Plug("headset"));
    // "@" stands for the folder.
    std::string expected =
        "0  1 keyboard (cable)     0   command  @/keyboard-if1#vid_320f&pid_50c0&mi_01&col04\n"
        "1  1 keyboard (cable)     255 input    @/keyboard-if1#vid_320f&pid_50c0&mi_01&col03\n"
        "6  6 mouse (receiver)     0   command  @/mouse-rx-if1#vid_320f&pid_221d&mi_01&col04\n"
        "7  6 mouse (receiver)     255 input    @/mouse-rx-if1#vid_320f&pid_221d&mi_01&col03\n"
        "10 7 headset              0   command  @/headset-if3#vid_0c76&pid_1630&mi_03\n";
    // Each "@" becomes "vhid:" followed by the folder path, which is what the listing prints for
    // emulated devices.
    for (size_t at; (at = expected.find('@')) != std::string::npos;)
        expected.replace(at, 1, "vhid:" + dir.Path());
    const Output listed = Run();
    EXPECT_EQ(listed.out, expected);
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.status, 0);
}

// With nothing plugged, stdout stays empty, the error text names the folder that was searched, and
// the status is 1.
TEST_F(ListDevices, SaysWhereItLookedWhenNothingIsThere) {
    const Output listed = Run();
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find("no supported device found"), std::string::npos) << listed.err;
    EXPECT_NE(listed.err.find(dir.Path()), std::string::npos) << listed.err;
    EXPECT_EQ(listed.status, 1);
}

}  // namespace
