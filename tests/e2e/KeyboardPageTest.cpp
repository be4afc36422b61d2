// The keyboard page as a user meets it: a key reassigned on the page reaches the keyboard's
// memory and the profile, and comes back after the program starts again.
#include "e2e/KeyboardPageFixture.h"

namespace {

TEST_F(KeyboardPage, ReassignedKeyReachesKeyboardAndProfileAndSurvivesRestart) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    EXPECT_EQ(Prop(QStringLiteral("key_0"), "text").toString(), "Esc");
    EXPECT_EQ(Prop(QStringLiteral("key_30"), "text").toString(), "9");
    Shot(QStringLiteral("keyboard_page.png"));

    const QStringList before = DeviceKeyTable();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(before.contains(QStringLiteral("20 00 29"))) << "Esc is on the keyboard";
    EXPECT_FALSE(before.contains(QStringLiteral("30 E9 00")));

    // Esc becomes "volume up": choose the key, the media function, the media key, then save.
    EXPECT_FALSE(Prop(QStringLiteral("keyset_layout"), "visible").toBool());
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_0")));
    ASSERT_TRUE(Prop(QStringLiteral("keyset_layout"), "visible").toBool())
        << "choosing a key opens the key-set panel on it";
    EXPECT_EQ(Prop(QStringLiteral("keyset_function_combo"), "cursel").toInt(), 0)
        << "an unchanged key shows the default function";
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), kMediaFunction));
    EXPECT_EQ(Prop(QStringLiteral("function_switch_tablayout"), "cursel").toInt(), kMediaFunction);
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_media_combo"), kVolumeUpRow));
    EXPECT_TRUE(Prop(QStringLiteral("key_0"), "tooltip").toString().contains("Volume up"));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_butt_prosave")));
    EXPECT_FALSE(h.Windows().contains(QStringLiteral("MsgWnd")))
        << "a save that worked says nothing";
    Shot(QStringLiteral("keyboard_page_key_set.png"));

    const QStringList after = DeviceKeyTable();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_EQ(before[i], "20 00 29") << "only Esc's position changes";
            EXPECT_EQ(after[i], "30 E9 00");
        }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ProfileAssignment(0), kVolumeUpCode);
    EXPECT_EQ(ProfileAssignment(1), 0x20003A) << "F1 keeps its code";

    // Started again, the page shows the stored assignment before anything else happens.
    ASSERT_TRUE(h.RestartProgram()) << h.Error().toStdString();
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown() && KeyboardReady(); }));
    EXPECT_TRUE(Prop(QStringLiteral("key_0"), "tooltip").toString().contains("Volume up"));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_0")));
    EXPECT_EQ(Prop(QStringLiteral("keyset_function_combo"), "cursel").toInt(), kMediaFunction);
    EXPECT_EQ(Prop(QStringLiteral("keyset_media_combo"), "cursel").toInt(), kVolumeUpRow);

    // Restoring the key's default goes to the keyboard at once.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_butt_keydefalut")));
    EXPECT_EQ(DeviceKeyTable(), before);
    EXPECT_EQ(ProfileAssignment(0), kEscCode);
}

// An assignment chosen in the panel is applied in memory only: the key and the save button say
// it waits; closing asks about it; saving sends one key table and says so.
TEST_F(KeyboardPage, UnsavedAssignmentIsMarkedAskedAboutAndSavedOnce) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    const QStringList before = DeviceKeyTable();
    const QString log = h.Folder() + QStringLiteral("/frames.log");
    ASSERT_TRUE(h.Vdev(QStringLiteral("framelog keyboard ") + log));

    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_0")));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), kMediaFunction));
    EXPECT_EQ(Prop(QStringLiteral("keyset_media_combo"), "cursel").toInt(), 0)
        << "the function's first choice, not a blank that builds \"off\"";
    EXPECT_EQ(ProfileAssignment(0), kEscCode) << "nothing saved yet";
    EXPECT_EQ(DeviceKeyTable(), before) << "nothing sent to the keyboard";
    EXPECT_TRUE(Prop(QStringLiteral("key_0"), "tooltip").toString().contains("Not saved"));
    EXPECT_EQ(Prop(QStringLiteral("key_butt_prosave"), "userdata").toString(), "1");
    EXPECT_EQ(Prop(QStringLiteral("key_butt_prosave"), "text").toString(), "Save to keyboard (1)");
    Shot(QStringLiteral("keyboard_page_unsaved_key.png"));

    // Closing asks; the answer "Save" sends it before the program ends.
    h.Click(kMain, QStringLiteral("closebtn"));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }))
        << "closing with an unsaved key asks first";
    EXPECT_TRUE(h.Control(QStringLiteral("MsgWnd"), QStringLiteral("MessageText"))
                    .value("text")
                    .toString()
                    .contains("not saved"));
    EXPECT_EQ(h.Control(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn")).value("text"),
              "Save");
    h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn"));
    EXPECT_EQ(h.WaitForExit(), 0);

    // One key-table upload (its first chunk at offset 0), and the keyboard has the key.
    QFile frames(log);
    ASSERT_TRUE(frames.open(QIODevice::ReadOnly));
    int uploads = 0;
    for (const QByteArray& line : frames.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 3 || f[1] != "rx") continue;
        const QByteArray bytes = QByteArray::fromHex(f.mid(2).join());
        if (bytes.size() > 6 && quint8(bytes[3]) == 0x09 && bytes[5] == 0 && bytes[6] == 0)
            ++uploads;
    }
    EXPECT_EQ(uploads, 1);
    EXPECT_NE(DeviceKeyTable(), before);
}

TEST_F(KeyboardPage, SavingAssignmentsSaysSo) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_1")));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), kMediaFunction));
    EXPECT_FALSE(Prop(QStringLiteral("keyset_saved_note"), "visible").toBool());
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_butt_prosave")));
    EXPECT_TRUE(Prop(QStringLiteral("keyset_saved_note"), "visible").toBool())
        << "a save that worked is confirmed on screen";
    EXPECT_EQ(Prop(QStringLiteral("key_butt_prosave"), "userdata").toString(), "0");
    EXPECT_FALSE(Prop(QStringLiteral("key_1"), "tooltip").toString().contains("Not saved"));
    Shot(QStringLiteral("keyboard_page_saved_note.png"));
    // Nothing waits any more: closing asks nothing.
    h.Click(kMain, QStringLiteral("closebtn"));
    EXPECT_EQ(h.WaitForExit(), 0);
}

TEST_F(KeyboardPage, SystemSettingsAreStoredAndShown) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    ASSERT_TRUE(Prop(QStringLiteral("polling_rate_option_0"), "visible").toBool());
    Shot(QStringLiteral("keyboard_page_system.png"));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("repeat_delay_check_2")));
    EXPECT_EQ(Prop(QStringLiteral("repeat_delay_time_label1"), "text").toString(), "Delay: 750ms");
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("polling_rate_option_3")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("wflag_option")));

    ASSERT_TRUE(h.RestartProgram()) << h.Error().toStdString();
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown() && KeyboardReady(); }));
    // On screen, so the names are the keyboard's (the mouse page has a report rate too).
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    EXPECT_TRUE(Prop(QStringLiteral("repeat_delay_check_2"), "selected").toBool());
    EXPECT_TRUE(Prop(QStringLiteral("polling_rate_option_3"), "selected").toBool());
    EXPECT_FALSE(Prop(QStringLiteral("polling_rate_option_0"), "selected").toBool());
    EXPECT_TRUE(Prop(QStringLiteral("wflag_option"), "selected").toBool())
        << "the keyboard kept the W flag it was sent, and reports it back";

    // "Restore defaults" asks first, then takes the shipped profile's settings.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("default_btn")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
    ASSERT_TRUE(h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn")));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("polling_rate_option_0"), "selected").toBool(); }));
    EXPECT_TRUE(Prop(QStringLiteral("repeat_delay_check_1"), "selected").toBool());
    EXPECT_FALSE(Prop(QStringLiteral("wflag_option"), "selected").toBool())
        << "the defaults are shown; nothing was sent";

    // The keyboard says its settings changed: the page reads them and shows its W flag again.
    ASSERT_TRUE(h.Vdev(QStringLiteral("event keyboard 0x401")));
    EXPECT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("wflag_option"), "selected").toBool(); }));
}

TEST_F(KeyboardPage, RefusedKeyTableIsReportedAndNotStored) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    const QStringList before = DeviceKeyTable();
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_0")));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), kMediaFunction));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_media_combo"), kVolumeUpRow));
    // The keyboard answers every key table frame with a failure.
    ASSERT_TRUE(h.Vdev(QStringLiteral("fault keyboard status-ff cmd=0x09 count=always")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_butt_prosave")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }))
        << "a save the keyboard refused must say so";
    EXPECT_EQ(h.Control(QStringLiteral("MsgWnd"), QStringLiteral("MessageText")).value("text"),
              "The keys could not be saved to the keyboard.");
    ASSERT_TRUE(h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn")));
    ASSERT_TRUE(h.Vdev(QStringLiteral("fault keyboard none")));
    EXPECT_EQ(DeviceKeyTable(), before);
    EXPECT_NE(ProfileAssignment(0), kVolumeUpCode) << "the profile does not claim what the "
                                                      "keyboard does not have";
}

TEST_F(KeyboardPage, LightChangesOnThePageReachTheKeyboardAndAnimateThePreview) {
    ASSERT_NO_FATAL_FAILURE(OpenLighting(kWaveEffect));
    ASSERT_TRUE(Prop(QStringLiteral("LightControlItem"), "visible").toBool())
        << "the lighting tab shows the light control";
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_light_slider"), 2));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_speed_slider"), 3));
    // One colour rather than the rainbow, so the typed colour is the one shown.
    if (Prop(QStringLiteral("deng_7color_check"), "selected").toBool()) {
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_7color_check")));
    }
    // Typing shows the colour; leaving the edit (which SetText does) applies it.
    const std::pair<const char*, const char*> typed[] = {
        {"deng_edit_R", "10"}, {"deng_edit_G", "200"}, {"deng_edit_B", "90"}};
    for (const auto& [edit, text] : typed) {
        ASSERT_TRUE(h.SetText(kMain, QString::fromLatin1(edit), QString::fromLatin1(text)));
    }

    // Effect code, brightness, slowness (4 - speed), direction, multicolour, red, green, blue.
    std::vector<int> block;
    const bool followed = E2eHarness::WaitFor([&] {
        block = DeviceSettingsBlock();
        return block.size() >= 9 && block[1] == kWaveEffect && block[2] == 2 && block[3] == 1 &&
               block[5] == 0 && block[6] == 10 && block[7] == 200 && block[8] == 90;
    });
    ASSERT_GE(block.size(), 9u);
    EXPECT_TRUE(followed) << "effect " << block[1] << " brightness " << block[2] << " slowness "
                          << block[3] << " multicolour " << block[5] << " colour " << block[6]
                          << "," << block[7] << "," << block[8];

    EXPECT_TRUE(PreviewMoves(QStringLiteral("keyboard_page_lighting")))
        << "the wave moves across the keys";
}

TEST_F(KeyboardPage, PreviewRestsWhileHiddenAndMovesAgainWhenShown) {
    ASSERT_NO_FATAL_FAILURE(OpenLighting(kWaveEffect));
    // Hidden to the tray the preview rests; brought back, it must move again.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("nodevice_ok_btn")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !MainShown(); }));
    QThread::msleep(300);
    ASSERT_EQ(h.RunSecondInstance(), 0);
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown(); }));
    EXPECT_TRUE(PreviewMoves(QStringLiteral("keyboard_page_shown_again")))
        << "the wave moves again once the window is back";
}

TEST_F(KeyboardPage, KeyPressedAnywhereLightsItsKeyUnderTheReactiveEffect) {
    ASSERT_NO_FATAL_FAILURE(OpenLighting(kReactiveEffect));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_light_slider"), 4));
    // The slowest speed: a pressed key takes seconds to fade, time enough to look at it.
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_speed_slider"), 0));
    std::vector<int> block;
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        block = DeviceSettingsBlock();
        return block.size() >= 4 && block[1] == kReactiveEffect && block[2] == 4 && block[3] == 4;
    })) << "the reactive effect reached the keyboard: effect "
        << block.at(1) << " brightness " << block.at(2) << " slowness " << block.at(3);

    const std::map<int, QRect> keys = KeyRects();
    constexpr int kLeftShift = 84, kRight = 115, kKeypad6 = 78;
    ASSERT_TRUE(keys.count(kLeftShift) && keys.count(kRight) && keys.count(kKeypad6));

    // Nothing pressed: once the preview runs the effect every LED goes dark and stays so (two
    // pictures alike, further apart than a preview step at this speed).
    QImage idle;
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        QThread::msleep(400);
        const QImage next = ShotImage(QStringLiteral("keyboard_reactive_idle.png"));
        const bool settled = !next.isNull() && next == idle;
        idle = next;
        return settled;
    }));

    // Presses come from the X server's test keyboard, not through the program's window: any
    // window could have had the focus.
    ASSERT_TRUE(h.XdoTool(
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Shift_L")}));
    QImage lit;
    QRect changed;
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] {
            lit = ShotImage(QStringLiteral("keyboard_reactive_shift.png"));
            changed = Changed(idle, lit);
            return !changed.isEmpty();
        },
        2000))
        << "a key pressed lights the preview";
    // Only the pressed key's LED changed: that places the LED panel in the picture.
    const QRect shiftStrip = LightStrip(keys.at(kLeftShift));
    EXPECT_LE(std::abs(changed.width() - shiftStrip.width()), 2) << changed.width();
    EXPECT_LE(std::abs(changed.height() - shiftStrip.height()), 2) << changed.height();
    const QPoint panel = changed.center() - shiftStrip.center();
    auto strip = [&](int key) {
        // A pixel in from the ends, where the strip's edges are blended with the button.
        return LightStrip(keys.at(key)).translated(panel).adjusted(1, 0, -1, 0);
    };
    EXPECT_LT(Brightness(idle, strip(kLeftShift)), 60);
    EXPECT_GT(Brightness(lit, strip(kLeftShift)), 150);

    // Once it has faded, an extended key: Right lights, keypad 6 (same code, plain) does not.
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return ShotImage(QStringLiteral("keyboard_reactive_faded.png")) == idle; }, 10000))
        << "the pressed key fades back to dark";
    ASSERT_TRUE(h.XdoTool(
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Right")}));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] {
            lit = ShotImage(QStringLiteral("keyboard_reactive_right.png"));
            return Brightness(lit, strip(kRight)) > 150;
        },
        2000))
        << "Right lights its own key";
    EXPECT_LT(Brightness(lit, strip(kKeypad6)), 60);
    EXPECT_LT(Brightness(lit, strip(kLeftShift)), 60);
    EXPECT_TRUE(strip(kRight).adjusted(-2, -2, 2, 2).contains(Changed(idle, lit)))
        << "nothing else on the page changed";
}

TEST_F(KeyboardPage, KeysMarkedWithARubberBandTakeTheColourAndGoDark) {
    ASSERT_NO_FATAL_FAILURE(OpenLighting(kKeyColourEffect));
    const std::pair<const char*, const char*> typed[] = {
        {"deng_edit_R", "250"}, {"deng_edit_G", "20"}, {"deng_edit_B", "120"}};
    for (const auto& [edit, text] : typed)
        ASSERT_TRUE(h.SetText(kMain, QString::fromLatin1(edit), QString::fromLatin1(text)));
    std::vector<int> block;
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        block = DeviceSettingsBlock();
        return block.size() >= 26 && block[1] == kKeyColourEffect && block[6] == 250 &&
               block[7] == 20 && block[8] == 120;
    })) << "the key colour effect and the colour reached the keyboard";
    const int group = block[25];
    const QStringList before = DeviceColourPage(group);
    ASSERT_EQ(before.size(), 170);

    // A drag over the LED panel, from the gap between the main block and the navigation keys
    // down across Ins, Home, Del and End, as a user's mouse would make it.
    const std::map<int, QRect> keys = KeyRects();
    const QImage page = ShotImage(QStringLiteral("keyboard_custom_colours_before.png"));
    const QPoint panel = PanelOrigin(page, keys);
    ASSERT_GE(panel.x(), 0) << "the LED panel is in the picture";
    const QPoint from = panel + QPoint(440, 28), to = panel + QPoint(480, 70);
    // Then the pointer rests on Page Down: the program handles the pointer's events in order,
    // so once that key shows as hovered the drag has been handled too.
    const QRect pageDown = keys.at(58);
    const QPoint rest = panel + pageDown.center();
    QStringList drag = {"search", "--onlyvisible", "--classname", "tarvix"};
    auto move = [&](const QPoint& p) {
        drag << "mousemove"
             << "--window"
             << "%1" << QString::number(p.x()) << QString::number(p.y());
    };
    move(from);
    drag << "mousedown"
         << "1";
    move(from + QPoint(10, 10));
    move(to);
    drag << "mouseup"
         << "1";
    move(rest);
    ASSERT_TRUE(h.XdoTool(drag));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        const QImage now = ShotImage(QStringLiteral("keyboard_custom_colours_dragged.png"));
        const QPoint face = panel + QPoint(pageDown.center().x(), pageDown.top() + 2);
        return now.rect().contains(face) && now.pixel(face) == kKeyHovered;
    })) << "the pointer's events reached the page";
    const std::vector<int> marked = {35, 36, 56, 57};  // Ins, Home, Del, End

    // Where the emulated keyboard's LEDs are: chained in the order of its keys.
    std::map<int, int> ledOf;
    const auto& emulated = EmulatedKeyboardKeys();
    for (size_t i = 0; i < emulated.size(); ++i) ledOf[emulated[i].uiIndex] = static_cast<int>(i);
    std::set<int> markedLeds;
    for (int key : marked) {
        ASSERT_TRUE(ledOf.count(key)) << key;
        markedLeds.insert(ledOf[key]);
    }
    // The page changes at the marked keys' LED positions and nowhere else.
    auto pageShows = [&](const QStringList& lines, const QString& markedColour) {
        if (lines.size() != before.size()) return false;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i] != (markedLeds.count(i) ? markedColour : before[i])) return false;
        return true;
    };
    for (int led : markedLeds) ASSERT_NE(before[led], "FA 14 78");
    const QJsonArray profileBefore = ProfileCustomColours(group);

    // Waits for the keyboard's page to show `colour` at the marked keys' LEDs and only there.
    auto pageTakes = [&](const QString& colour) {
        QStringList lines;
        const bool taken = E2eHarness::WaitFor([&] {
            lines = DeviceColourPage(group);
            return pageShows(lines, colour);
        });
        EXPECT_TRUE(taken) << colour.toStdString() << ":\n"
                           << lines.join(QLatin1Char('|')).toStdString();
    };
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("custom_bright_color_btn")));
    pageTakes(QStringLiteral("FA 14 78"));
    const QJsonArray stored = ProfileCustomColours(group);
    ASSERT_GE(stored.size(), 170);
    for (int key = 0; key < 170; ++key) {
        const QJsonObject c = stored.at(key).toObject();
        if (std::count(marked.begin(), marked.end(), key)) {
            EXPECT_EQ(c.value("Red").toInt(), 250) << key;
            EXPECT_EQ(c.value("Green").toInt(), 20) << key;
            EXPECT_EQ(c.value("Blue").toInt(), 120) << key;
        } else {
            EXPECT_EQ(c, profileBefore.at(key).toObject()) << key;
        }
    }
    // The preview shows them too; the other keys keep the colours they had.
    auto stripColour = [&](const QImage& image, int key) {
        return image.pixel(LightStrip(keys.at(key)).translated(panel).center()) & 0xFFFFFF;
    };
    QImage shown;
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        shown = ShotImage(QStringLiteral("keyboard_custom_colours.png"));
        return std::all_of(marked.begin(), marked.end(),
                           [&](int key) { return stripColour(shown, key) == 0xFA1478; });
    })) << std::hex
        << stripColour(shown, marked[0]);
    const QJsonObject backslash = profileBefore.at(55).toObject();
    EXPECT_EQ(stripColour(shown, 55), static_cast<QRgb>(backslash.value("Red").toInt() << 16 |
                                                        backslash.value("Green").toInt() << 8 |
                                                        backslash.value("Blue").toInt()))
        << "the \\ key keeps its colour";

    // The marked keys go dark again.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("custom_off_color_btn")));
    pageTakes(QStringLiteral("00 00 00"));
    const QJsonArray cleared = ProfileCustomColours(group);
    for (int key : marked) {
        const QJsonObject c = cleared.at(key).toObject();
        EXPECT_EQ(c.value("Red").toInt() + c.value("Green").toInt() + c.value("Blue").toInt(), 0)
            << key;
    }
}

// A drag that starts on a key is a rubber band too, drawn while it lasts; the keys it marks
// wear their mark; a click on a key on the lighting tab marks it and the tab stays.
TEST_F(KeyboardPage, RubberBandFromAKeyIsDrawnAndItsKeysShowTheirMark) {
    ASSERT_NO_FATAL_FAILURE(OpenLighting(kKeyColourEffect));
    const std::map<int, QRect> keys = KeyRects();
    constexpr int kIns = 35, kEnd = 57, kBackslash = 55, kPageDown = 58;
    const QPoint panel = PanelOrigin(ShotImage(QStringLiteral("keyboard_band_before.png")), keys);
    ASSERT_GE(panel.x(), 0) << "the LED panel is in the picture";
    const QPoint from = panel + keys.at(kIns).center(), to = panel + keys.at(kEnd).center();
    auto pointer = [&](const QStringList& steps) {
        return h.XdoTool(QStringList{"search", "--onlyvisible", "--classname", "tarvix"} + steps);
    };
    auto at = [](const QPoint& p) {
        return QStringList{"mousemove", "--window", "%1", QString::number(p.x()),
                           QString::number(p.y())};
    };
    ASSERT_TRUE(pointer(at(from) + QStringList{"mousedown", "1"} + at(from + QPoint(8, 8)) +
                        at(to)));
    // Held: the band's accent edge runs along the top of the dragged rectangle.
    const QPoint edge((from.x() + to.x()) / 2, from.y());
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        const QImage now = ShotImage(QStringLiteral("keyboard_band_dragging.png"));
        return now.rect().contains(edge) && (now.pixel(edge) & 0xFFFFFF) == 0x0099FF &&
               (now.pixel(edge + QPoint(0, 1)) & 0xFFFFFF) == 0x0099FF;
    })) << "the rubber band is drawn while dragging";
    ASSERT_TRUE(pointer(QStringList{"mouseup", "1"}));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("key_35"), "selected").toBool(); }))
        << "the keys the band touched are marked";
    for (int key : {36, 56, kEnd}) EXPECT_TRUE(Prop(QStringLiteral("key_%1").arg(key), "selected").toBool()) << key;
    EXPECT_FALSE(Prop(QStringLiteral("key_%1").arg(kBackslash), "selected").toBool());
    EXPECT_TRUE(Prop(QStringLiteral("deng_Op_tab"), "selected").toBool());
    EXPECT_FALSE(Prop(QStringLiteral("keyset_layout"), "visible").toBool())
        << "a drag that began on Ins is no click of Ins";
    // The mark: an accent ring just inside the key's edge, where an unmarked key is grey.
    const QImage marked = ShotImage(QStringLiteral("keyboard_band_marked.png"));
    const QRect ins = keys.at(kIns).translated(panel), bs = keys.at(kBackslash).translated(panel);
    EXPECT_EQ(marked.pixel(ins.center().x(), ins.top()) & 0xFFFFFF, 0x0099FFu);
    EXPECT_EQ(marked.pixel(bs.center().x(), bs.top()), kKeyBorder);

    // A click on the lighting tab marks a key (and a second one unmarks it); the tab stays.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_%1").arg(kPageDown)));
    EXPECT_TRUE(Prop(QStringLiteral("deng_Op_tab"), "selected").toBool()) << "still lighting";
    EXPECT_TRUE(Prop(QStringLiteral("key_%1").arg(kPageDown), "selected").toBool());
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_%1").arg(kPageDown)));
    EXPECT_FALSE(Prop(QStringLiteral("key_%1").arg(kPageDown), "selected").toBool());
}

TEST_F(KeyboardPage, PageInChinese) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    EXPECT_EQ(Prop(QStringLiteral("key_75"), "text").toString(), "回车");
    EXPECT_EQ(Prop(QStringLiteral("key_butt_prosave"), "text").toString(), "保存到键盘");
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    Shot(QStringLiteral("keyboard_page_cn.png"));
}

TEST_F(KeyboardPage, PageAt144Dpi) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_108")));
    EXPECT_EQ(Prop(QStringLiteral("keyset_function_combo"), "cursel").toInt(), 0);
    Shot(QStringLiteral("keyboard_page_144dpi.png"));
    const QImage shot(QStringLiteral(TARVIX_E2E_SHOT_DIR) +
                      QStringLiteral("keyboard_page_144dpi.png"));
    EXPECT_EQ(shot.size(), QSize(1500, 960));
}

}  // namespace

namespace {

// The sound-reactive part of the lighting tab: each control changes the keyboard's audio
// colours in the profile, and the page shows them again after a restart.
TEST_F(KeyboardPage, SoundReactiveColoursAreKeptInTheProfile) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
    EXPECT_EQ(Prop(QStringLiteral("light_combo_audiomodeSelect"), "items").toStringList(),
              (QStringList{"Rising bars", "Pulse", "Ripples"}));
    auto audio = [&] { return ProfileDevice()["AudioLightInfo"].toObject(); };
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("light_combo_audiomodeSelect"), 2));
    ASSERT_TRUE(h.SetChecked(kMain, QStringLiteral("audio_BkColor_check"), true));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("audiocolor_option_0")));  // red
    ASSERT_TRUE(h.SetChecked(kMain, QStringLiteral("audio_FgColor_check"), true));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("deng_audioedit_G"), QStringLiteral("400")));
    ASSERT_TRUE(h.SetChecked(kMain, QStringLiteral("deng_7audiocolor_check"), true));
    Shot(QStringLiteral("keyboard_sound_lighting.png"));
    QJsonObject a = audio();
    EXPECT_EQ(a["AudioMode"].toInt(), 2);
    EXPECT_EQ(a["BkColorR"].toInt(), 0xFF);
    EXPECT_EQ(a["BkColorG"].toInt(), 0x3B);
    EXPECT_EQ(a["FgColorG"].toInt(), 255) << "typed 400, kept as 255";
    EXPECT_EQ(Prop(QStringLiteral("deng_audioedit_G"), "text").toString(), "255");
    EXPECT_EQ(a["ColorTypeFlags"].toInt(), 1);
    EXPECT_EQ(a["7ColorFlags"].toInt(), 1);
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("Close_bkColor_btn")));
    a = audio();
    EXPECT_EQ(a["BkColorR"].toInt() + a["BkColorG"].toInt() + a["BkColorB"].toInt(), 0);

    // The recorder's styles: the second style turned red, kept in AudioFile.json.
    const QString music = QStringLiteral("MusicWnd");
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("music_setting_btn")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains(music); }));
    ASSERT_TRUE(h.Click(music, QStringLiteral("audio_select_tab2")));
    ASSERT_TRUE(h.SetValue(music, QStringLiteral("audio_r_slider"), 250));
    ASSERT_TRUE(h.SetValue(music, QStringLiteral("audio_g_slider"), 10));
    ASSERT_TRUE(h.SetText(music, QStringLiteral("audio_edit_name2"), QStringLiteral("Party")));
    ASSERT_TRUE(h.Screenshot(music, QStringLiteral(TARVIX_E2E_SHOT_DIR) +
                                        QStringLiteral("music_window.png")));
    ASSERT_TRUE(h.Click(music, QStringLiteral("okbtn")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !h.Windows().contains(music); }));
    auto stored = [&] {
        QFile styles(h.Folder() + QString::fromUtf8("/data/ZEKO  Q90三模/AudioFile.json"));
        if (!styles.open(QIODevice::ReadOnly)) return QJsonObject();
        return QJsonDocument::fromJson(styles.readAll())
            .object()["Device"]
            .toObject()["AudioLightInfo"]
            .toObject();
    };
    // Saved once the window has closed.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return stored()["nAudioStyle"].toInt() == 1; }));
    const QJsonObject info = stored();
    EXPECT_EQ(info["nStyleR1"].toInt(), 250);
    EXPECT_EQ(info["nStyleG1"].toInt(), 10);
    EXPECT_EQ(info["nStyleName2"].toString(), "Party");

    ASSERT_TRUE(h.RestartProgram()) << h.Error().toStdString();
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown() && KeyboardReady(); }));
    EXPECT_EQ(Prop(QStringLiteral("light_combo_audiomodeSelect"), "cursel").toInt(), 2);
    EXPECT_TRUE(Prop(QStringLiteral("audio_FgColor_check"), "selected").toBool());
    EXPECT_EQ(Prop(QStringLiteral("deng_audioedit_G"), "text").toString(), "255");
}

}  // namespace
