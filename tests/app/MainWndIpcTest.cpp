// The main window's messages with other programs, on the in-process window bus: the lighting
// announcement and hand-over, the tool query, the game effects and their gates.
#include <gtest/gtest.h>

#include <cstring>

#include "AppTestSupport.h"
#include "app/AutomationTarget.h"
#include "app/CMainWnd.h"
#include "app/CTarvixUSBDevice.h"
#include "app/LightNotify.h"
#include "app/SyncLightingThread.h"
#include "app/MainMessages.h"
#include "controls/CLightControlUI.h"
#include "device/ToolQueryRecord.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/LocalIpcHub.h"
#include "platform/ipc/RegisteredMessages.h"
#include "profile/LightInfo.h"
#include "ui/CComboUI.h"
#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

// Drives a real main window over an in-process bus, where it has its own connection under the main
// window's name, plus a second connection that posts as another program and records every
// broadcast. Each post is delivered by pumping the hub and then the Qt event loop, so a test can
// read the window's state right after it. The tests cover the lighting flag's announcement and
// requests, and the tool query's copy-data record. They also cover game effects on an emulated
// keyboard with their timer and sleep gate, and synchronised lighting across a keyboard and a
// mouse.
const QString kAnnounce = QString::fromUtf8(kLightingAnnounceMessageName);
const QString kRequest = QString::fromUtf8(kLightingRequestMessageName);

class MainWindowMessages : public ::testing::Test {
protected:
    // The peer watches broadcasts before the window is created, so the announcement made at start
    // lands in broadcasts.
    void SetUp() override {
        EnsureShellApp();
        bus = hub.Connect();
        ASSERT_TRUE(bus->Serve(&table));
        ASSERT_TRUE(bus->OwnName(QString::fromLatin1(ipc::kMainWindowName)));
        peer = hub.Connect();
        peer->WatchBroadcasts([this](const IpcMessage& m) { broadcasts.push_back(m); });
        wnd = std::make_unique<CMainWnd>();
        wnd->SetQuitOnClose(false);
        wnd->AttachIpc(bus.get(), &table);
        ASSERT_TRUE(
            wnd->Create(static_cast<QWidget*>(nullptr), "tarvix", WS_POPUP, 0, 0, 0, 800, 572));
        // Creation only counts once the window is visible; the hub pump after it delivers what the
        // window sent while starting, such as its announcement.
        ASSERT_TRUE(PumpUntil([&] { return wnd->GetHWND()->isVisible(); }));
        hub.Pump();
    }
    void TearDown() override {
        // The window goes before the devices are unplugged; devices is null in tests that plug
        // nothing.
        wnd.reset();
        if (devices) devices->UnplugAll();
    }
    // A post from another program, delivered and handled.
    void PostFromPeer(const QString& name, int64_t w, int64_t l) {
        // The post is addressed by name to the main window, as any other program would address it.
        ASSERT_TRUE(peer->Post(QString::fromLatin1(ipc::kMainWindowName), name, w, l));
        hub.Pump();
        // The predicate never holds, so this runs the event loop for its whole limit of 30, giving
        // the window time to handle what the pump delivered; the result is ignored.
        PumpUntil([] { return false; }, 30);
    }
    QString StatusText() {
        // A missing control gives an empty string, which no expected status text equals.
        CControlUI* c = wnd->GetPaintManager()->FindControl(QStringLiteral("control_light_status"));
        return c ? c->GetText() : QString();
    }
    CTarvixUSBDevice* PlugKeyboard() {
        // Each call builds a new device set in the temporary folder; null is returned when the
        // keyboard cannot be plugged.
        devices = std::make_unique<VirtualDeviceSet>((TempFolder() + "/vhid").toStdString());
        if (!devices->Plug("keyboard")) return nullptr;
        CTarvixUSBDevice* device = nullptr;
        // Polls the window's current device until it is Ready; if the wait runs out, the last
        // device seen is returned, possibly null or not ready.
        PumpUntil([&] {
            device = wnd->GetCurrentDevice();
            return Ready(device);
        });
        return device;
    }
    static bool Ready(CTarvixUSBDevice* device) {
        LightInfo l;
        // A device is ready only when it is not null, its command channel is open, it has a light
        // control and its light record can be read.
        return device && device->CommandChannel().IsOpen() && device->LightControl() &&
               device->GetLightRecord(&l);
    }
    // The page of a device kind ("mouse", "keyboard", "MousePad", "HD").
    CTarvixUSBDevice* Page(const char* kind) {
        // Pages are named "device_page_" followed by the kind; no control of that name gives null.
        CControlUI* c = wnd->GetPaintManager()->FindControl(QStringLiteral("device_page_") +
                                                            QString::fromLatin1(kind));
        return c ? static_cast<CTarvixUSBDevice*>(c->GetInterface(QStringLiteral("TarvixUSBDevice")))
                 : nullptr;
    }
    static int Effect(CTarvixUSBDevice* d) {
        LightInfo l;
        // The result is -1 when there is no device or its record cannot be read, so a missing
        // device never matches a real effect.
        return d && d->GetLightRecord(&l) ? l.mode : -1;
    }

    // The hub carries every message between connections; bus is the window's own connection and
    // peer plays the other program.
    LocalIpcHub hub;
    IpcHandlerTable table;
    std::unique_ptr<IpcConnection> bus, peer;
    // Every broadcast the peer sees, in order of arrival; the window's start announcement comes
    // first.
    std::vector<IpcMessage> broadcasts;
    std::unique_ptr<CMainWnd> wnd;
    std::unique_ptr<VirtualDeviceSet> devices;
};

TEST_F(MainWindowMessages, TheLightingFlagIsAnnouncedAndHandedOverOnRequest) {
    ASSERT_EQ(broadcasts.size(), 1u) << "announced once at start";
    EXPECT_EQ(broadcasts[0].name, kAnnounce);
    EXPECT_EQ(broadcasts[0].wParam, 1);
    EXPECT_EQ(broadcasts[0].lParam, 1);
    EXPECT_EQ(broadcasts[0].sender, bus->UniqueName());
    EXPECT_EQ(StatusText(), QStringLiteral("控制灯光"));

    // A user click toggles the flag and is announced, unlike the requests posted below.
    AutomationTarget user(wnd.get());
    ASSERT_TRUE(user.Click(QString(), QStringLiteral("control_light_status")));
    hub.Pump();
    ASSERT_EQ(broadcasts.size(), 2u);
    EXPECT_EQ(broadcasts[1].lParam, 0);
    EXPECT_EQ(StatusText(), QStringLiteral("不控制灯光"));

    // The flag carries over from row to row: starting from 0 after the click, the rows give 1, 0,
    // 0 kept, 0 unchanged and 1, because 0x1'0000'0001 cut to its low 32 bits is 1.
    const struct {
        int64_t w, l;
        int flag;
    } requests[] = {
        {1, 1, 1},                  // taken back
        {1, 0, 0},                  // handed over
        {1, 5, 0},                  // another lParam keeps the flag
        {2, 1, 0},                  // another wParam is ignored
        {0x1'0000'0001LL, 1, 1},    // 32 bits count: the high half is not the window's
    };
    for (const auto& r : requests) {
        PostFromPeer(kRequest, r.w, r.l);
        EXPECT_EQ(wnd->LightingControlFlag(), r.flag) << r.w << " " << r.l;
        // The status text follows the flag after each request, not only after a click.
        EXPECT_EQ(StatusText(), r.flag ? QStringLiteral("控制灯光") : QStringLiteral("不控制灯光"));
    }
    EXPECT_EQ(broadcasts.size(), 2u) << "a request is not announced";
}

TEST_F(MainWindowMessages, TheToolQueryGoesToTheWorkToolWindowOnly) {
    // No connection owns the tool's name yet, so this post can only show that a query without a
    // tool breaks nothing.
    PostFromPeer(QString::fromUtf8(kToolQueryMessageName), 0, 0);  // no tool: nothing at all
    auto tool = hub.Connect();
    IpcHandlerTable toolTable;
    std::vector<IpcCopyData> records;
    // The tool's table keeps each copy-data record it receives and answers true to report it
    // handled.
    toolTable.OnCopyData(5, 1024, [&](const IpcCopyData& r) {
        records.push_back(r);
        return true;
    });
    tool->Serve(&toolTable);
    // The tool owns the bus name built from "WorkTool", where the main window sends the query.
    ASSERT_TRUE(tool->OwnName(ipc::WindowBusName(QStringLiteral("WorkTool"))));
    PostFromPeer(QString::fromUtf8(kToolQueryMessageName), 0, 0);
    ASSERT_EQ(records.size(), 1u);
    const auto expected = BuildToolQueryRecord();
    // The record is compared byte for byte over the length of the expected record.
    EXPECT_EQ(std::memcmp(records[0].data.constData(), expected.data(), expected.size()), 0);
    EXPECT_EQ(records[0].sender, bus->UniqueName()) << "the main window's handle";
}

TEST_F(MainWindowMessages, AGameEffectShowsAndTheShownEffectComesBack) {
    CTarvixUSBDevice* keyboard = PlugKeyboard();
    ASSERT_NE(keyboard, nullptr);
    LightInfo light;
    ASSERT_TRUE(keyboard->GetLightRecord(&light));
    // The keyboard starts on effect 7 and synchronised, so both the saving of the old effect and
    // the clearing of synchronisation can be seen.
    light.mode = 7;
    ASSERT_TRUE(keyboard->ApplyLightRecord(light));
    keyboard->CommandChannel().SetSynchronised(true);

    PostFromPeer(QString::fromUtf8(kGameStartMessageName), 0, 3);
    ASSERT_TRUE(keyboard->GetLightRecord(&light));
    EXPECT_EQ(light.mode, 3);
    EXPECT_EQ(light.oldLedMode, 7);
    // Element 0 of the light control's info holds the effect it shows, so the panel follows the
    // device.
    EXPECT_EQ(keyboard->LightControl()->GetLightInfo()[0], 3);
    EXPECT_FALSE(keyboard->CommandChannel().IsSynchronised());
    EXPECT_TRUE(wnd->GameEffectRunning());

    // A second event within the effect's time keeps what the device showed before the game.
    PostFromPeer(QString::fromUtf8(kGameKillMessageName), 1, 5);
    ASSERT_TRUE(keyboard->GetLightRecord(&light));
    EXPECT_EQ(light.mode, 5);
    EXPECT_EQ(light.oldLedMode, 7);

    // An effect outside the keyboard's list changes nothing and starts no timer.
    const int effects = keyboard->LightControl()->EffectCount();
    // An lParam equal to EffectCount is one past the last valid index, so the keyboard stays on
    // effect 5.
    PostFromPeer(QString::fromUtf8(kGameDeathMessageName), 0, effects);
    ASSERT_TRUE(keyboard->GetLightRecord(&light));
    EXPECT_EQ(light.mode, 5);

    // The timer message ends the effect: the record returns to oldLedMode 7, which the kill
    // event's 5 did not overwrite.
    wnd->SendMessage(WM_TIMER, kTimerGameEffect, 0);  // as if 5 s had passed
    ASSERT_TRUE(keyboard->GetLightRecord(&light));
    EXPECT_EQ(light.mode, 7);
    EXPECT_EQ(keyboard->LightControl()->GetLightInfo()[0], 7);
    EXPECT_FALSE(wnd->GameEffectRunning());
}

TEST_F(MainWindowMessages, AsleepTheGameMessagesWaitButTheLightingRequestDoesNot) {
    CTarvixUSBDevice* keyboard = PlugKeyboard();
    ASSERT_NE(keyboard, nullptr);
    LightInfo before;
    ASSERT_TRUE(keyboard->GetLightRecord(&before));
    // Suspending first holds back the game start below.
    wnd->SendMessage(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    // The effect asked for always differs from the current one, 4 if the keyboard already shows 3,
    // so any change would be visible.
    PostFromPeer(QString::fromUtf8(kGameStartMessageName), 0, before.mode == 3 ? 4 : 3);
    LightInfo after;
    ASSERT_TRUE(keyboard->GetLightRecord(&after));
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_FALSE(wnd->GameEffectRunning());
    // The lighting request is handled even while asleep.
    PostFromPeer(kRequest, 1, 0);
    EXPECT_EQ(wnd->LightingControlFlag(), 0);
    // Resuming leaves the window awake before teardown; what happens to the held game message is
    // not checked.
    wnd->SendMessage(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
}

TEST_F(MainWindowMessages, SameModeGivesEveryConnectedDeviceTheCurrentLighting) {
    CTarvixUSBDevice* keyboard = PlugKeyboard();
    ASSERT_NE(keyboard, nullptr);
    CLightControlUI* control = keyboard->LightControl();
    EXPECT_FALSE(control->IsMultiDevice()) << "one device: nothing to synchronise with";
    // The mouse's page is looked up right after plugging; the wait below needs it ready and the
    // keyboard's control switched to multi-device.
    ASSERT_TRUE(devices->Plug("mouse"));
    CTarvixUSBDevice* mouse = Page("mouse");
    ASSERT_TRUE(PumpUntil([&] { return Ready(mouse) && control->IsMultiDevice(); }));
    // The keyboard, plugged first, stays the current device, so its lighting is the one shared.
    ASSERT_EQ(wnd->GetCurrentDevice(), keyboard);

    // A keyboard on an effect without a common mode: nothing changes.
    LightInfo light;
    ASSERT_TRUE(keyboard->GetLightRecord(&light));
    light.mode = 7;
    keyboard->ApplyLightRecord(light);
    const int mouseBefore = Effect(mouse);
    // Effect 7 has no mode the mouse shares, so starting synchronisation neither flags the
    // keyboard nor changes the mouse.
    wnd->StartSynchronisedLighting();
    EXPECT_FALSE(keyboard->CommandChannel().IsSynchronised());
    EXPECT_EQ(Effect(mouse), mouseBefore);

    // Breathing, with the keyboard's brightness, speed, direction, multicolour and colour.
    light.mode = 5;
    light.brightness = 2;
    light.speed = 3;
    light.direction = 1;
    light.multiColor = 0;
    light.red = 200;
    light.green = 100;
    light.blue = 50;
    keyboard->ApplyLightRecord(light);
    // The record goes to the device and, through RecordOfLight, to the control as well, so both
    // agree before the button is clicked.
    control->SetLightInfo(RecordOfLight(light));
    AutomationTarget user(wnd.get());
    ASSERT_TRUE(user.Click(QString(), QStringLiteral("deng_same_mode")));
    EXPECT_TRUE(keyboard->CommandChannel().IsSynchronised());
    EXPECT_TRUE(mouse->CommandChannel().IsSynchronised());
    LightInfo got;
    ASSERT_TRUE(mouse->GetLightRecord(&got));
    // Keyboard effect 5 arrives on the mouse as its effect 2, with brightness, speed and colour
    // unchanged, while the keyboard keeps 5.
    EXPECT_EQ(got.mode, 2);
    EXPECT_EQ(got.brightness, 2);
    EXPECT_EQ(got.speed, 3);
    EXPECT_EQ(got.red, 200);
    EXPECT_EQ(got.blue, 50);
    EXPECT_EQ(mouse->LightControl()->GetLightInfo()[0], 2);
    EXPECT_EQ(Effect(keyboard), 5);
    // The thread paints both devices' records.
    const uint64_t frames = wnd->SyncLightingThread()->Frames();
    EXPECT_TRUE(PumpUntil([&] { return wnd->SyncLightingThread()->Frames() > frames + 1; }));

    // The user's own effect choice ends the keyboard's synchronisation, not the mouse's.
    auto* effects = static_cast<CComboUI*>(wnd->GetPaintManager()->FindSubControlByName(
        control, QStringLiteral("light_combo_modeSelect")));
    ASSERT_NE(effects, nullptr);
    // Picking item 6 counts as the user's own choice for the keyboard alone.
    ASSERT_TRUE(effects->SelectItem(6));
    EXPECT_FALSE(keyboard->CommandChannel().IsSynchronised());
    EXPECT_TRUE(mouse->CommandChannel().IsSynchronised());

    // Down to one device: every flag goes.
    devices->Unplug("keyboard");
    // With only the mouse left, its flag is cleared and its control leaves multi-device mode.
    ASSERT_TRUE(PumpUntil([&] { return !mouse->CommandChannel().IsSynchronised(); }));
    EXPECT_FALSE(mouse->LightControl()->IsMultiDevice());
}

}  // namespace
