// The shell as a user meets it: start-up with and without devices, hot-plug, the switch between
// a product's cable and its receiver, the single-instance rule and closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "e2e/E2eTest.h"

namespace {

const QString kMain;  // "" names the main window

class ShellFlows : public E2eTest {
protected:
    void BeforeStart() override {
        if (TestNameHas("LargeScreen")) h.SetScreen(QStringLiteral("1920x1080"));
        h.SetTrayHost(!TestNameHas("WithoutATray"));
    }

    bool Shown(const QString& control) { return Prop(control, "visible").toBool(); }
    bool Selected(const QString& control) { return Prop(control, "selected").toBool(); }
    QString LinkMode() { return Prop(QStringLiteral("device_link_mode"), "userdata").toString(); }
    void Shot(const QString& window, const QString& file) {
        const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + file;
        ASSERT_TRUE(h.Screenshot(window, path));
        EXPECT_FALSE(QImage(path).isNull());
    }
    bool HideWindow() {
        return h.Click(kMain, QStringLiteral("nodevice_ok_btn")) &&
               E2eHarness::WaitFor([&] { return !MainShown(); });
    }

};

// Pixels of exactly one colour: a window drawn blank, cut or at the wrong scale has the wrong
// number of them.
int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}
constexpr QRgb kAccent = 0xFF0099FF;
// The "Got it" button is 160 x 38 of accent less its round ends and its words.
constexpr int kNoDeviceButtonAccent = 4000;

const QString kKeyboardEntry = QStringLiteral("device_entry_keyboard");
const QString kMouseEntry = QStringLiteral("device_entry_mouse");

TEST_F(ShellFlows, StartsWithNothingPluggedAndBothPagesReady) {
    EXPECT_TRUE(Shown(QStringLiteral("No_device_Link")));
    EXPECT_EQ(Prop(QStringLiteral("device_page_mouse"), "class").toString(), "TarvixMouseDevice");
    EXPECT_EQ(Prop(QStringLiteral("device_page_keyboard"), "class").toString(),
              "TarvixKeyboardDevice");
    EXPECT_FALSE(Shown(kMouseEntry));
    EXPECT_FALSE(Shown(kKeyboardEntry));
    // A control that does not exist answers with nothing, and nothing breaks.
    EXPECT_TRUE(h.Control(kMain, QStringLiteral("no_such_control")).isEmpty());
    EXPECT_FALSE(h.Click(QStringLiteral("NoSuchWnd"), QStringLiteral("closebtn")));
    Shot(kMain, QStringLiteral("main_no_device.png"));
    const QImage shot(QStringLiteral(TARVIX_E2E_SHOT_DIR) + QStringLiteral("main_no_device.png"));
    EXPECT_EQ(shot.size(), QSize(1000, 640));
    const int accent = CountColour(shot, kAccent);
    EXPECT_GT(accent, kNoDeviceButtonAccent) << "the no-device page and its button are drawn";
    EXPECT_LT(accent, 2 * kNoDeviceButtonAccent);
}

TEST_F(ShellFlows, PluggingShowsAndSelectsUnpluggingMovesTheSelection) {
    ASSERT_TRUE(HideWindow());
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown() && Shown(kKeyboardEntry); }))
        << "an arrival brings the hidden window forward with the device's entry";
    EXPECT_TRUE(Selected(kKeyboardEntry));
    EXPECT_FALSE(Shown(QStringLiteral("No_device_Link")));
    EXPECT_EQ(LinkMode(), "direct");

    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kMouseEntry); }));
    EXPECT_TRUE(Selected(kKeyboardEntry)) << "a second device keeps the selection";
    EXPECT_FALSE(Selected(kMouseEntry));
    Shot(kMain, QStringLiteral("main_with_devices.png"));

    // Choosing an entry shows its page; previous and next walk the shown entries and stop at
    // the ends.
    ASSERT_TRUE(h.Click(kMain, kMouseEntry));
    EXPECT_TRUE(Selected(kMouseEntry));
    EXPECT_FALSE(Selected(kKeyboardEntry));
    EXPECT_EQ(Prop(QStringLiteral("device_switch"), "cursel").toInt(), 0) << "the mouse page";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_select_prev")));
    EXPECT_TRUE(Selected(kMouseEntry)) << "no entry before the first";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_select_next")));
    EXPECT_TRUE(Selected(kKeyboardEntry));
    EXPECT_EQ(Prop(QStringLiteral("device_switch"), "cursel").toInt(), 1) << "the keyboard page";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_select_next")));
    EXPECT_TRUE(Selected(kKeyboardEntry)) << "no entry after the last";

    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Shown(kKeyboardEntry); }));
    EXPECT_TRUE(Selected(kMouseEntry)) << "the remaining device takes the selection";
    EXPECT_EQ(Prop(QStringLiteral("device_switch"), "cursel").toInt(), 0) << "the mouse page";

    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Shown(kMouseEntry); }));
    EXPECT_TRUE(Shown(QStringLiteral("No_device_Link")));
}

TEST_F(ShellFlows, CableAndReceiverShareOnePage) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard-rx")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kKeyboardEntry); }))
        << "the receiver's entry shows once the wireless keyboard answers";
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return LinkMode() == "receiver"; }));
    const int page = Prop(QStringLiteral("device_switch"), "cursel").toInt();

    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return LinkMode() == "direct"; }));
    EXPECT_EQ(Prop(QStringLiteral("device_switch"), "cursel").toInt(), page);
    EXPECT_TRUE(Shown(kKeyboardEntry));

    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return LinkMode() == "receiver"; }));
    EXPECT_TRUE(Shown(kKeyboardEntry)) << "pulling the cable keeps the entry";
    EXPECT_EQ(Prop(QStringLiteral("device_switch"), "cursel").toInt(), page);

    // The wireless keyboard switched off: the entry goes, and comes back with it.
    ASSERT_TRUE(h.Vdev(QStringLiteral("wireless keyboard-rx off")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Shown(kKeyboardEntry); }));
    ASSERT_TRUE(h.Vdev(QStringLiteral("wireless keyboard-rx on")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kKeyboardEntry); }));
}

// The wireless keyboard's battery reaches its power panel, live; switched off, the user is told
// why its entry went, and the notice goes when it is back.
TEST_F(ShellFlows, ReceiverKeyboardShowsItsBatteryAndSaysWhenItIsOff) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard-rx")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kKeyboardEntry); }));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return Prop(QStringLiteral("device_power_value"), "text").toString() == "80%";
    })) << "the emulated keyboard's own charge";
    EXPECT_TRUE(Shown(QStringLiteral("device_power_Layout")));
    EXPECT_TRUE(Shown(QStringLiteral("device_wuxian_logo"))) << "through the receiver";

    ASSERT_TRUE(h.Vdev(QStringLiteral("battery keyboard-rx 55 1")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return Prop(QStringLiteral("device_power_value"), "text").toString() == "55%";
    })) << "within one poll";
    EXPECT_EQ(Prop(QStringLiteral("device_power_status"), "tooltip").toString(), "Charging");
    Shot(kMain, QStringLiteral("main_keyboard_battery.png"));

    ASSERT_TRUE(h.Vdev(QStringLiteral("wireless keyboard-rx off")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Shown(kKeyboardEntry); }));
    EXPECT_TRUE(Shown(QStringLiteral("device_offline_notice")));
    EXPECT_TRUE(Prop(QStringLiteral("device_offline_notice"), "text").toString().contains("Keyboard"));
    Shot(kMain, QStringLiteral("main_keyboard_wireless_off.png"));
    ASSERT_TRUE(h.Vdev(QStringLiteral("wireless keyboard-rx on")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kKeyboardEntry); }));
    EXPECT_FALSE(Shown(QStringLiteral("device_offline_notice")));
}

TEST_F(ShellFlows, PullingTheReceiverKeepsTheKeyboardOnItsCable) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard-rx")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return LinkMode() == "receiver"; }));
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return LinkMode() == "direct"; }));
    const int page = Prop(QStringLiteral("device_switch"), "cursel").toInt();

    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug keyboard-rx")));
    // A mouse plugged and pulled after the receiver went: its removal is seen by a later
    // discovery pass than the receiver's, so by then the receiver's has been handled.
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kMouseEntry); }));
    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Shown(kMouseEntry); }));
    EXPECT_TRUE(Shown(kKeyboardEntry)) << "the keyboard is still plugged in";
    EXPECT_EQ(LinkMode(), "direct");
    EXPECT_EQ(Prop(QStringLiteral("device_switch"), "cursel").toInt(), page);

    // The receiver back: the cable goes on carrying; pulling the cable now moves to it.
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard-rx")));
    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return LinkMode() == "receiver"; }));
    EXPECT_TRUE(Shown(kKeyboardEntry));
}

// Without a notification area a hidden window could never be found again: the button that
// hides it to the tray minimises it instead, and an arrival still brings it forward.
TEST_F(ShellFlows, NoDeviceButtonWithoutATrayLeavesTheWindowReachable) {
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("nodevice_ok_btn")));
    EXPECT_TRUE(MainShown()) << "minimised, not hidden";
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kKeyboardEntry); }));
    EXPECT_TRUE(MainShown());
}

TEST_F(ShellFlows, SecondStartBringsTheFirstForwardAndExits) {
    ASSERT_TRUE(HideWindow());
    EXPECT_TRUE(h.ProgramRunning()) << "hiding the window ends nothing";
    EXPECT_EQ(h.RunSecondInstance(), 0);
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return MainShown(); }));
    EXPECT_TRUE(h.ProgramRunning());
}

TEST_F(ShellFlows, CloseButtonEndsTheProgramWithDevicesAttached) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug all")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return Shown(kKeyboardEntry) && Shown(kMouseEntry) &&
               Shown(QStringLiteral("device_entry_MousePad")) &&
               Shown(QStringLiteral("device_entry_HD"));
    }));
    ASSERT_TRUE(h.Click(kMain, kKeyboardEntry));
    EXPECT_EQ(LinkMode(), "direct") << "with cable and receiver both there, the cable carries";
    Shot(kMain, QStringLiteral("main_all_devices.png"));
    h.Click(kMain, QStringLiteral("closebtn"));
    EXPECT_EQ(h.WaitForExit(), 0);
}

TEST_F(ShellFlows, LargeScreenShowsTheWindowAtOneAndAHalfTimesItsSize) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(kMouseEntry); }));
    const QString path =
        QStringLiteral(TARVIX_E2E_SHOT_DIR) + QStringLiteral("main_mouse_144dpi.png");
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return h.Screenshot(kMain, path) && QImage(path).size() == QSize(1500, 960);
    })) << "1500 x 960 on a screen larger than that";
    // Drawn at that scale: the accent of the entry, link label and tabs grows with the area.
    ASSERT_TRUE(h.Screenshot(kMain, path));
    const int large = CountColour(QImage(path), kAccent);
    EXPECT_GT(large, 1000) << "the mouse page drawn, not a blank window";
}

TEST_F(ShellFlows, SkinWindowOpensFromItsButton) {
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("skinbtn")));
    ASSERT_TRUE(
        E2eHarness::WaitFor([&] { return h.Windows().contains(QStringLiteral("UISkinFrame")); }));
    Shot(QStringLiteral("UISkinFrame"), QStringLiteral("skin_window.png"));
    // Something is drawn in it: dark ground and light text or pictures, not one flat colour.
    const QImage shot(QStringLiteral(TARVIX_E2E_SHOT_DIR) + QStringLiteral("skin_window.png"));
    int dark = 0, light = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const int v = qGray(shot.pixel(x, y));
            dark += v < 40;
            light += v > 200;
        }
    EXPECT_GT(dark, shot.width() * shot.height() / 16) << "a dark window";
    EXPECT_GT(light, 20) << "with something light on it";
}

}  // namespace
