// The main window in-process: control names as the dispatch splits them, the tray, the single
// instance rule, and shutdown while the device watcher waits for the window.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QPixmap>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "AppTestSupport.h"
#include "app/CMainWnd.h"
#include "app/ControlNames.h"
#include "app/MainMessages.h"
#include "platform/ipc/RegisteredMessages.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/sys/Trace.h"
#include "ui/CControlUI.h"
#include "ui/CMenuWnd.h"
#include "ui/CPaintManagerUI.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

// The prefix runs up to and including the last underscore. The index comes only from a tail that
// is all digits and fits in an int, and is 0 otherwise. A name with no underscore has an empty
// prefix.
TEST(ControlNames, SplitAtTheLastUnderscore) {
    struct Case {
        const char* name;
        const char* prefix;
        int index;
    } cases[] = {
        {"key_12", "key_", 12},
        {"key_butt_keysave", "key_butt_", 0},  // not the "key_" family
        {"DPI_slider_3", "DPI_slider_", 3},
        {"closebtn", "", 0},
        {"key_", "key_", 0},
        {"key_x1", "key_", 0},
        {"key_-1", "key_", 0},
        {"key_99999999999999", "key_", 0},  // past int's range is not an index
    };
    for (const Case& c : cases) {
        const SplitName split = SplitControlName(QString::fromLatin1(c.name));
        EXPECT_EQ(split.prefix, QString::fromLatin1(c.prefix)) << c.name;
        // Streaming the name tags each failure with the case that produced it.
        EXPECT_EQ(split.index, c.index) << c.name;
    }
    // Name comparison ignores letter case.
    EXPECT_TRUE(NameIs("KEY_BUTT_KEYSAVE", "key_butt_keysave"));
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        wnd = std::make_unique<CMainWnd>();
        // This keeps the exit command in the menu test from ending the process that runs the other
        // tests.
        wnd->SetQuitOnClose(false);
        // The window is asked for 800×572, but the tray test expects it at 1000×640, so it sizes
        // itself.
        ASSERT_TRUE(
            wnd->Create(static_cast<QWidget*>(nullptr), "tarvix", WS_POPUP, 0, 0, 0, 800, 572));
        // The watcher's first pass brings the window forward.
        ASSERT_TRUE(PumpUntil([&] { return wnd->GetHWND()->isVisible(); }));
    }
    // The sink is cleared before the window goes. The close test's sink captures a local by
    // reference and must not be called after that local is gone.
    void TearDown() override {
        SetTraceSink({});
        wnd.reset();
    }
    CControlUI* Find(const char* name) { return wnd->GetPaintManager()->FindControl(name); }
    std::unique_ptr<CMainWnd> wnd;
};

TEST_F(MainWindow, TrayClickHidesAndShowsWithoutEndingAnything) {
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    // With no device plugged in, the no-device link shows and the window is at its own size.
    EXPECT_EQ(wnd->GetHWND()->size(), QSize(1000, 640));
    wnd->SendMessage(UIMSG_TRAYICON, 0, WM_LBUTTONUP);
    EXPECT_FALSE(wnd->GetHWND()->isVisible());
    // A left click on the tray icon toggles visibility without destroying the window.
    EXPECT_TRUE(wnd->IsWindow()) << "hiding to the tray keeps the window";
    wnd->SendMessage(UIMSG_TRAYICON, 0, WM_LBUTTONUP);
    EXPECT_TRUE(wnd->GetHWND()->isVisible());

    // A right click opens the tray menu.
    wnd->SendMessage(UIMSG_TRAYICON, 0, WM_RBUTTONUP);
    CWindowWnd* menu = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (CWindowWnd* w : CWindowWnd::GetWindows())
            if (w->GetWindowClassName() == QLatin1String("MenuWnd") && w->GetHWND()) menu = w;
        return menu != nullptr;
    }));
    EXPECT_TRUE(menu->GetHWND()->grab().save(ShotPath("tray_menu.png")));
    // The QPointer becomes null when the widget is deleted. That is how the test sees the menu
    // free itself, since `menu` would dangle.
    QPointer<QWidget> menuHost = menu->GetHWND();
    menu->Close(IDCANCEL);  // the menu deletes itself
    EXPECT_TRUE(PumpUntil([&] { return menuHost.isNull(); }));

    // The same window at 144 dots per inch, for the eye.
    CPaintManagerUI::SetAllDPI(144);
    wnd->ResizeClient(1500, 960);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wnd->GetHWND()->grab().save(ShotPath("main_no_device_144dpi.png")));
    CPaintManagerUI::SetAllDPI(96);
}

TEST_F(MainWindow, ClosingWhileTheWatcherWaitsForTheWindowEnds) {
    // The watcher hands every arrival to the window and waits for it; closing at that moment
    // must still end, not leave both threads waiting for each other.
    std::atomic<bool> arrivalSent{false};
    SetTraceSink([&](std::string_view line) {
        if (line.find("device arrived: slot") != std::string_view::npos) arrivalSent = true;
    });
    VirtualDeviceSet devices((TempFolder() + "/vhid").toStdString());
    ASSERT_TRUE(devices.Plug("keyboard"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The test thread sleeps instead of pumping events, so the window cannot take the watcher's
    // message, and the watcher stays blocked.
    while (!arrivalSent && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // not taking messages
    ASSERT_TRUE(arrivalSent);
    // WM_CLOSE must return while the watcher is still waiting. If it did not, the test would hang
    // here.
    wnd->SendMessage(WM_CLOSE, IDOK, 0);
    SetTraceSink({});
    EXPECT_FALSE(wnd->GetHWND() && wnd->GetHWND()->isVisible());
    // The window is destroyed before the devices are unplugged.
    wnd.reset();
    devices.UnplugAll();
}

TEST_F(MainWindow, MenuCommandsOpenTheAboutWindowAndExit) {
    bool aboutOpened = false;
    // The lambda finds the modal about window while it is open, records that it was visible and
    // closes it, which lets the SendMessage below return.
    Later([&] {
        for (CWindowWnd* w : CWindowWnd::GetWindows())
            if (w->GetWindowClassName() == QLatin1String("AboutWnd") && w->GetHWND()) {
                aboutOpened = w->GetHWND()->isVisible();
                w->Close(IDCANCEL);
            }
    });
    // The command is heap-allocated and handed over through WPARAM, and the window releases it.
    wnd->SendMessage(WM_MENUCLICK,
                     reinterpret_cast<WPARAM>(new MenuCmd{"about_menu", {}, {}, false}), 0);
    EXPECT_TRUE(aboutOpened) << "the about window is modal: it was open while the command ran";
    // An unknown command is released and does nothing.
    wnd->SendMessage(WM_MENUCLICK,
                     reinterpret_cast<WPARAM>(new MenuCmd{"no_such_item", {}, {}, false}), 0);
    EXPECT_TRUE(wnd->GetHWND()->isVisible());
    wnd->SendMessage(WM_MENUCLICK, reinterpret_cast<WPARAM>(new MenuCmd{"exit", {}, {}, false}), 0);
    // Exit closes the window only once events are pumped.
    EXPECT_TRUE(PumpUntil([&] { return !wnd->IsWindow(); })) << "exit closes the window";
}

TEST_F(MainWindow, DevicesArrivingWhileAsleepStillGetTheirPage) {
    // While suspended, the window reports itself as not awake. A device plugged in then must still
    // get its entry.
    wnd->SendMessage(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);  // going to sleep
    EXPECT_FALSE(wnd->IsAwake());
    VirtualDeviceSet devices((TempFolder() + "/vhid").toStdString());
    ASSERT_TRUE(devices.Plug("mouse"));
    CControlUI* entry = Find("device_entry_mouse");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return entry->IsVisible(); }));
    wnd->SendMessage(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);  // awake again
    EXPECT_TRUE(wnd->IsAwake());
    devices.UnplugAll();
    EXPECT_TRUE(PumpUntil([&] { return !entry->IsVisible(); }));
}

TEST(SingleInstanceRule, ASecondClaimFindsTheFirstAndWakesIt) {
    EnsureShellApp();
    const QString lock = TempFolder() + "/instance-test.lock";
    const QString name = QStringLiteral("org.tarvix.TestInstance");
    SingleInstance first(nullptr, name, lock);
    int activations = 0;
    first.Handlers().OnMessage(QString::fromUtf8(kInstanceMessageName),
                               [&](const IpcMessage& m, IpcDelivery how) -> int64_t {
                                   // Only a posted message with wParam 0 and lParam 1 counts as a
                                   // wake-up.
                                   if (m.wParam == 0 && m.lParam == 1 && how == IpcDelivery::Post)
                                       ++activations;
                                   return 0;
                               });
    ASSERT_EQ(first.Claim(), SingleInstance::Outcome::First);
    // Without the lock file, the second claim must also wake the first. With the lock file, only
    // the outcome is checked.
    if (!first.UsesLockFile()) {
        {
            // A connection of its own stands for the second process.
            SingleInstance second(nullptr, name, lock);
            EXPECT_EQ(second.Claim(), SingleInstance::Outcome::AnotherRuns);
        }
        EXPECT_TRUE(PumpUntil([&] { return activations == 1; }));
    } else {
        SingleInstance second(nullptr, name, lock);
        EXPECT_EQ(second.Claim(), SingleInstance::Outcome::AnotherRuns);
    }
}

}  // namespace
