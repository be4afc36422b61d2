// Other programs and the running tarvix, end to end: tarvixctl on the test's session bus drives
// the game effects, the lighting hand-over and the tool query; the emulated keyboard shows what
// reached it.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "e2e/KeyboardPageFixture.h"

namespace {

constexpr int kMusicEffect = 29;  // the host streams its frames (command 0x12)

// status stays -1 when tarvixctl timed out or crashed, and out and err are then empty.
struct CtlResult {
    int status = -1;
    QString out, err;
};

CtlResult Ctl(const QStringList& args) {
    QProcess p;
    // tarvixctl inherits the test process's environment, so it finds the private bus through
    // DBUS_SESSION_BUS_ADDRESS; it gets 10 s before it is killed.
    p.start(QStringLiteral(TARVIX_BIN_DIR) + QStringLiteral("tarvixctl"), args);
    CtlResult r;
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class IpcFlows : public KeyboardPage {
protected:
    // Uses ASSERTs inside a void helper, so a failure only ends the test when the caller wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    void PlugKeyboardOnEffect(int effect) {
        ASSERT_NO_FATAL_FAILURE(OpenLighting(effect));
        // A streamed effect's block names the stream, not the effect.
        if (effect != kMusicEffect)
            ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceEffect() == effect; }));
    }
    // Byte 1 of the keyboard's settings block: its effect code (the keyboard's codes are its
    // effect indices).
    int DeviceEffect() {
        const std::vector<int> block = DeviceSettingsBlock();
        // An empty or one-byte block gives -1, which matches no effect.
        return block.size() > 1 ? block[1] : -1;
    }
    int ProfileOldEffect() {
        // Reads LightInfo.OldLedmode from the profile JSON, or -1 when either key is missing.
        return ProfileDevice().value("LightInfo").toObject().value("OldLedmode").toInt(-1);
    }
    // Frames the keyboard took with command `command`, from the frame log.
    int FramesWithCommand(const QString& log, int command) {
        QFile frames(log);
        if (!frames.open(QIODevice::ReadOnly)) return 0;
        int count = 0;
        for (const QByteArray& line : frames.readAll().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() < 3 || f[1] != "rx") continue;
            const QByteArray bytes = QByteArray::fromHex(f.mid(2).join());
            if (bytes.size() > 3 && quint8(bytes[3]) == command) ++count;
        }
        return count;
    }
    // Settings dump of the mouse, restricted to profile block "0".
    std::vector<int> MouseBlock() { return h.SettingsBytes(QStringLiteral("mouse"), QStringLiteral("0")); }
    QString StatusText() { return Prop(QStringLiteral("control_light_status"), "text").toString(); }
};

TEST_F(IpcFlows, AGameEffectShowsForFiveSecondsThenTheEffectTheKeyboardShowed) {
    PlugKeyboardOnEffect(kReactiveEffect);
    QElapsedTimer clock;
    clock.start();
    // Starts the game effect 3; the device should switch to 3 while the profile keeps the reactive
    // effect as the one to return to.
    ASSERT_EQ(Ctl({"game-start", "0", "3"}).status, 0);
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceEffect() == 3; }));
    EXPECT_EQ(ProfileOldEffect(), kReactiveEffect) << "kept in the profile meanwhile";
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceEffect() == kReactiveEffect; }, 15000));
    // 4500 ms leaves room below five seconds for the polling delay of roughly 60 ms.
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_EQ(Prop(QStringLiteral("light_combo_modeSelect"), "cursel").toInt(), kReactiveEffect);

    // A second event within the five seconds starts them again, and still comes back to 7.
    ASSERT_EQ(Ctl({"game-start", "0", "3"}).status, 0);
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceEffect() == 3; }));
    // The second event comes 3 s into the first one's window, and the clock restarts just before
    // it, so the later check measures from the second event alone.
    QThread::msleep(3000);
    clock.restart();
    ASSERT_EQ(Ctl({"game-kill", "1", "4"}).status, 0);
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceEffect() == 4; }));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceEffect() == kReactiveEffect; }, 15000));
    EXPECT_GE(clock.elapsed(), 4500) << "the second event restarted the five seconds";

    // An effect the keyboard does not have is ignored.
    ASSERT_EQ(Ctl({"game-start", "0", "200"}).status, 0);
    // Effect 200 gets half a second to show any effect before the check that nothing changed.
    QThread::msleep(500);
    EXPECT_EQ(DeviceEffect(), kReactiveEffect);
}

TEST_F(IpcFlows, LightingHandedOverStopsTheStreamAndComesBackWithCommand1C) {
    PlugKeyboardOnEffect(kMusicEffect);
    const QString log = h.Folder() + QStringLiteral("/ipc_frames.log");
    // framelog with a path starts logging the keyboard's frames, and the same command without a
    // path at the end of the test stops it.
    ASSERT_TRUE(h.Vdev(QStringLiteral("framelog keyboard ") + log));
    // More than three 0x12 frames shows that the music stream is running before the hand-over.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return FramesWithCommand(log, 0x12) > 3; }));

    ASSERT_EQ(Ctl({"lighting", "off"}).status, 0);
    // The status label is compared with the program's own text for the handed-over state.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return StatusText() == QStringLiteral("不控制灯光"); }));
    QThread::msleep(300);  // a frame already on its way may still land
    // The count taken after the 300 ms settle must stay the same over the next 1.5 s.
    const int stopped = FramesWithCommand(log, 0x12);
    QThread::msleep(1500);
    EXPECT_EQ(FramesWithCommand(log, 0x12), stopped) << "no frames while handed over";
    Shot(QStringLiteral("ipc_lighting_handed_over.png"));

    ASSERT_EQ(Ctl({"lighting", "on"}).status, 0);
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return StatusText() == QStringLiteral("控制灯光"); }));
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return FramesWithCommand(log, 0x1C) >= 1; }));
    // More than three new 0x12 frames after the 0x1C frame shows that the stream resumed.
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return FramesWithCommand(log, 0x12) > stopped + 3; }));
    h.Vdev(QStringLiteral("framelog keyboard"));
}

TEST_F(IpcFlows, SameModeFromTheKeyboardReachesEveryDeviceAndThePreviewsBreatheTogether) {
    constexpr int kBreathing = 5, kMouseBreathing = 2;
    ASSERT_NO_FATAL_FAILURE(PlugKeyboardOnEffect(kBreathing));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_light_slider"), 3));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_speed_slider"), 4));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("deng_edit_R"), QStringLiteral("0")));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("deng_edit_G"), QStringLiteral("160")));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("deng_edit_B"), QStringLiteral("255")));
    // With only the keyboard plugged in, the same-mode button stays hidden.
    EXPECT_FALSE(Prop(QStringLiteral("deng_same_mode"), "visible").toBool()) << "one device";
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("deng_same_mode"), "visible").toBool(); }))
        << "two devices: the keyboard's breathing can be shared";
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mousepad")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return Prop(QStringLiteral("device_entry_MousePad"), "visible").toBool() &&
               !h.SettingsBytes(QStringLiteral("mousepad")).empty();
    }));
    // The keyboard page is selected again after the plugging, before same mode is applied from it.
    ASSERT_TRUE(h.Click(kMain, kKeyboardEntry));

    ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_same_mode")));
    std::vector<int> mouse;
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        mouse = MouseBlock();
        // Byte 1 is the mouse's mode code (2 is its breathing) and byte 2 its brightness, which
        // must match the keyboard's 3.
        return mouse.size() > 2 && mouse[1] == kMouseBreathing && mouse[2] == 3;
    })) << "the mouse's breathing at the keyboard's brightness";
    std::vector<int> pad;
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        pad = h.SettingsBytes(QStringLiteral("mousepad"));
        return pad.size() > 2 && pad[1] == 2 && pad[2] == 3;
    })) << "the mousepad's breathing at the keyboard's brightness";
    const std::vector<int> keyboard = DeviceSettingsBlock();
    ASSERT_GE(keyboard.size(), 9u);
    EXPECT_EQ(keyboard[1], kBreathing);
    EXPECT_EQ(keyboard[2], 3);
    // Byte 8 of the keyboard's block is expected to hold 255, the value typed into deng_edit_B.
    EXPECT_EQ(keyboard[8], 255);
    EXPECT_TRUE(PreviewMoves(QStringLiteral("ipc_sync_keyboard"))) << "the keys breathe";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_entry_mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("device_entry_mouse"), "selected").toBool(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
    EXPECT_TRUE(PreviewMoves(QStringLiteral("ipc_sync_mouse"))) << "and so does the mouse";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_entry_MousePad")));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("device_entry_MousePad"), "selected").toBool(); }));
    EXPECT_TRUE(PreviewMoves(QStringLiteral("ipc_sync_mousepad"))) << "and the mousepad";
    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug mousepad")));

    // One device left: "deng_same_mode" is no longer offered and the mouse is on its own.
    ASSERT_TRUE(h.Vdev(QStringLiteral("unplug keyboard")));
    EXPECT_TRUE(E2eHarness::WaitFor(
        [&] { return !Prop(QStringLiteral("deng_same_mode"), "visible").toBool(); }));
}

TEST_F(IpcFlows, TheQueryPrintsTheRecordAndWrongCommandsSayWhy) {
    const CtlResult q = Ctl({"query"});
    ASSERT_EQ(q.status, 0) << q.err.toStdString();
    // The query output is compared as a whole, so any change to the record's numbers or to the
    // four kinds breaks this test.
    EXPECT_EQ(q.out, QStringLiteral("numbers 2 3 0 2\nkinds 4\n"
                                    "kind 0 vendor 0x320f product 0x7070 type 2\n"
                                    "kind 1 vendor 0x320f product 0x50c0 type 1\n"
                                    "kind 2 vendor 0x320f product 0x1004 type 3\n"
                                    "kind 3 vendor 0x0c76 product 0x1630 type 7\n"));
    const CtlResult wrong = Ctl({"game-start", "zero", "3"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.err.contains("not a number"));
    // lighting without on or off is refused with exit code 1.
    EXPECT_EQ(Ctl({"lighting"}).status, 1);
    // The program ended: nobody to talk to.
    h.Click(kMain, QStringLiteral("closebtn"));
    ASSERT_EQ(h.WaitForExit(), 0);
    const CtlResult gone = Ctl({"game-start", "0", "3"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(gone.err.contains("not running"));
}

}  // namespace
