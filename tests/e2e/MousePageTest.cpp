// The mouse page as a user meets it: every tab and part of the performance area drawn, in
// English and Chinese.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

#include "e2e/E2eTest.h"

namespace {

const QString kMain;  // "" names the main window

class MousePage : public E2eTest {
protected:
    // BeforeStart is overridden so the language is set before the page is drawn; of the tests here
    // only EveryTabIsShownInChinese has "Chinese" in its name, so every other test runs in
    // English.
    void BeforeStart() override {
        if (TestNameHas("Chinese")) h.SetLanguage(QStringLiteral("zh_CN"));
    }
    // A snapshot of the control's "visible" property at the moment of the call; it does not wait,
    // so callers wrap it in WaitFor wherever the page may still be changing.
    bool Shown(const QString& control) {
        return h.Control(kMain, control).value(QStringLiteral("visible")).toBool();
    }
    // A failed ASSERT_TRUE here returns only from Shot, not from the calling test; loading the
    // file back into a QImage checks that a readable picture was actually written.
    void Shot(const QString& file) {
        const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + file;
        ASSERT_TRUE(h.Screenshot(kMain, path));
        EXPECT_FALSE(QImage(path).isNull());
    }
    // Plugs the mouse and shows each tab; `suffix` names the pictures.
    void ShowEveryTab(const QString& suffix) {
        ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
        // Connected and chosen: its entry shows and its page says how it is linked (the page
        // is the first tab, so its buttons are "shown" under the no-device cover before that).
        ASSERT_TRUE(E2eHarness::WaitFor([&] {
            return Shown(QStringLiteral("device_entry_mouse")) &&
                   h.Control(kMain, QStringLiteral("device_link_mode")).value("userdata") ==
                       "direct";
        }));
        Shot(QStringLiteral("mouse_keys") + suffix);
        // The lighting tab: its effect combo must be visible before the picture is taken.
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
        EXPECT_TRUE(Shown(QStringLiteral("light_combo_modeSelect")));
        Shot(QStringLiteral("mouse_lighting") + suffix);
        // Sliders 0 and 4 are the first and last stage sliders checked, so the whole DPI column is
        // on screen.
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
        EXPECT_TRUE(Shown(QStringLiteral("DPI_slider_0")));
        EXPECT_TRUE(Shown(QStringLiteral("DPI_slider_4")));
        Shot(QStringLiteral("mouse_dpi") + suffix);
        // Option 1 replaces the DPI panel with the report-rate panel, which is why DPI_slider_0
        // must now be hidden.
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("mouse_device_seting_option_1")));
        EXPECT_TRUE(Shown(QStringLiteral("polling_rate_option_4")));
        EXPECT_FALSE(Shown(QStringLiteral("DPI_slider_0")));
        Shot(QStringLiteral("mouse_pointer") + suffix);
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("mouse_device_seting_option_2")));
        EXPECT_TRUE(Shown(QStringLiteral("shoot_gun_op_0")));
        Shot(QStringLiteral("mouse_fire_key") + suffix);
    }
};

// The ".png" suffix keeps these pictures apart from the "_cn.png" ones of the Chinese run; the
// English button names below hold only because this test runs in English.
TEST_F(MousePage, EveryTabIsShown) {
    ShowEveryTab(QStringLiteral(".png"));
    // The chips carry the buttons' names; the list has a row a button.
    EXPECT_EQ(h.Control(kMain, QStringLiteral("key_0")).value("text").toString(), "Left click");
    // Eleven rows are expected in the key list, one per button.
    EXPECT_EQ(h.Control(kMain, QStringLiteral("device_setkeyinfo_list"))
                  .value("items")
                  .toStringList()
                  .size(),
              11);
}

// What the user sets on the performance tab and the button panel reaches the mouse.
TEST_F(MousePage, DpiReportRateAndAButtonReachTheMouse) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    // Read: the sliders run to the mouse's largest stage value.
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        // The slider maximum becomes 520 only once the mouse's settings have been read, so every
        // later step waits on this first.
        return h.Control(kMain, QStringLiteral("DPI_slider_0")).value("max").toInt() == 520;
    }));
    // Each call reads block "0" afresh, so the WaitFor loops below see the mouse's current bytes
    // rather than a stale copy.
    auto block = [&] { return h.SettingsBytes(QStringLiteral("mouse"), QStringLiteral("0")); };
    // Stage records are 9 bytes each starting at byte 14, and the X value is a little-endian pair
    // at offsets 2 and 3; for stage 1, at = 23, so bytes 25 and 26 are read. Because << binds
    // tighter than |, this is low | (high << 8). A block too short yields -1, which never matches.
    auto stageX = [](const std::vector<int>& b, int stage) {
        const size_t at = 14 + 9 * static_cast<size_t>(stage);
        return b.size() > at + 3 ? b[at + 2] | b[at + 3] << 8 : -1;
    };
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    // 1600 DPI at 50 a step from 100: stage value 30, and the edit keeps showing 1600.
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("DPI_edit_1"), QStringLiteral("1600")));
    // Stage value 30 fits in the low byte, so byte 25 must be 30 and byte 26 zero.
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return stageX(block(), 1) == 30; }));
    EXPECT_EQ(h.Control(kMain, QStringLiteral("DPI_edit_1")).value("text").toString(), "1600");
    // The slider holds the stage value itself rather than DPI, so setting it to 100 must give
    // exactly 100 in the block.
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("DPI_slider_2"), 100));
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return stageX(block(), 2) == 100; }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("DPI_select_check_3")));
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        const auto b = block();
        // Byte 12 holds the index of the stage in use; the size check guards the index before it
        // is read.
        return b.size() > 12 && b[12] == 3;
    })) << "stage 3 in use";
    Shot(QStringLiteral("mouse_dpi_set.png"));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("mouse_device_seting_option_1")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("polling_rate_option_2")));
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        const auto b = block();
        // Byte 11 holds the chosen report-rate option, here index 2.
        return b.size() > 11 && b[11] == 2;
    })) << "report rate option 2";

    // The lighting tab: the mouse's own effects; "breathing" (code 2) at brightness 1.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
    // The lighting combo must offer ten effects.
    EXPECT_EQ(h.Control(kMain, QStringLiteral("light_combo_modeSelect"))
                  .value("items")
                  .toStringList()
                  .size(),
              10);
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("light_combo_modeSelect"), 2));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_light_slider"), 1));
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        const auto b = block();
        // Byte 1 is the effect code and byte 2 the brightness, both written by the two changes
        // above.
        return b.size() > 2 && b[1] == 2 && b[2] == 1;
    })) << "effect and brightness in the mouse's block";
    Shot(QStringLiteral("mouse_lighting_set.png"));

    // The right button becomes "volume up" and is saved to the mouse.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_1")));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), 7));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_media_combo"), 6));
    // The key table is dumped before the save, and the expected sequence must be absent, proving
    // that choosing the function alone sends nothing.
    EXPECT_FALSE(h.VdevDump(QStringLiteral("keytable mouse"), QStringLiteral("mouse_keys.txt"))
                     .contains(QStringLiteral("30 E9 00")))
        << "nothing sent before the save";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_butt_prosave")));
    // This is checked straight after the click, so any error window opened by the save would
    // already count against it.
    EXPECT_FALSE(h.Windows().contains(QStringLiteral("MsgWnd"))) << "a save that worked";
    EXPECT_TRUE(h.VdevDump(QStringLiteral("keytable mouse"), QStringLiteral("mouse_keys.txt"))
                    .contains(QStringLiteral("30 E9 00")));
    // The chip's tooltip then names the new function.
    EXPECT_TRUE(h.Control(kMain, QStringLiteral("key_1")).value("tooltip").toString().contains(
        QStringLiteral("Volume up")));
    Shot(QStringLiteral("mouse_button_set.png"));

    // The only left click cannot be given away: its chip says so instead of opening.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_0")));
    // Clicking the left-click chip opens a message window instead of the button editor.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
    EXPECT_TRUE(h.Control(QStringLiteral("MsgWnd"), QStringLiteral("MessageText"))
                    .value("text")
                    .toString()
                    .contains(QStringLiteral("left-click")));
    // Confirming closes the message window.
    ASSERT_TRUE(h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn")));
}

// A stage colour is chosen in the picker: typed components reach the mouse and its profile.
TEST_F(MousePage, StageColourFromThePickerReachesTheMouse) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return h.Control(kMain, QStringLiteral("DPI_slider_0")).value("max").toInt() == 520;
    }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    const QString picker = QStringLiteral("ColorSelectWnd");
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("DPI_color_option_1")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains(picker); }));
    ASSERT_TRUE(h.SetText(picker, QStringLiteral("color_edit_r"), QStringLiteral("18")));
    ASSERT_TRUE(h.SetText(picker, QStringLiteral("color_edit_g"), QStringLiteral("52")));
    ASSERT_TRUE(h.SetText(picker, QStringLiteral("color_edit_b"), QStringLiteral("400")));
    EXPECT_EQ(h.Control(picker, QStringLiteral("color_edit_b")).value("text").toString(), "255");
    const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + QStringLiteral("colour_picker.png");
    // The picker is a separate window, so it is shot directly rather than through Shot, which
    // always shoots the main window; EXPECT lets the test go on if this fails.
    EXPECT_TRUE(h.Screenshot(picker, path));
    ASSERT_TRUE(h.Click(picker, QStringLiteral("okbtn")));
    // Waiting for the picker to close ensures the OK has been handled before the mouse is read.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !h.Windows().contains(picker); }));

    auto stage1Colour = [&] {
        const QStringList b =
            h.VdevDump(QStringLiteral("settings mouse"), QStringLiteral("mouse_block.txt"),
                       QStringLiteral("0"))
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Stage 1's record starts at 14 + 9 = 23, and its colour bytes follow at offset 6, giving
        // tokens 29 to 31; a short dump yields an empty string, so WaitFor keeps polling.
        const int at = 14 + 9 + 6;
        return b.size() > at + 2 ? QStringList{b[at], b[at + 1], b[at + 2]}.join(' ')
                                 : QString();
    };
    // 18, 52 and 255 are 12, 34 and FF in hex; toUpper makes the comparison independent of the
    // dump's letter case.
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return stage1Colour().toUpper() == "12 34 FF"; }))
        << stage1Colour().toStdString();
    bool stored = false;
    // Every .Json file under data is searched, and one match in any mouse profile is enough; a
    // file that will not open is skipped, and one that does not parse gives an empty array, which
    // fails the size check.
    QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("*.Json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.contains(QStringLiteral("/mouse/"))) continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonArray stages = QJsonDocument::fromJson(f.readAll())
                                      .object()["Device"][0]["DPIStages"]["StageDPIs"]
                                      .toArray();
        stored = stored || (stages.size() > 1 && stages[1].toObject()["StageColorR"].toInt() == 18 &&
                            stages[1].toObject()["StageColorB"].toInt() == 255);
    }
    EXPECT_TRUE(stored) << "the colour is in the profile";
}

// A settings block the mouse refuses is told, not passed over as if it had worked.
TEST_F(MousePage, RefusedSettingsAreTold) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return h.Control(kMain, QStringLiteral("DPI_slider_0")).value("max").toInt() == 520;
    }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    // The fault is armed before the slider moves, so the settings write this change triggers is
    // the one the mouse answers with an error status.
    ASSERT_TRUE(h.Vdev(QStringLiteral("fault mouse status-ff cmd=0x06")));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("DPI_slider_1"), 40));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
    EXPECT_TRUE(h.Control(QStringLiteral("MsgWnd"), QStringLiteral("MessageText"))
                    .value("text")
                    .toString()
                    .contains(QStringLiteral("refused")));
    ASSERT_TRUE(h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn")));
}

// "Restore defaults" asks, then the shipped DPI stages are shown and reach the mouse.
TEST_F(MousePage, RestoreDefaultsBringsTheShippedStagesBack) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return h.Control(kMain, QStringLiteral("DPI_slider_0")).value("max").toInt() == 520;
    }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    // The stage value the mouse shipped with, as read into slider 0; it is then raised by 7 so
    // that the restore has something to undo.
    const int shipped = h.Control(kMain, QStringLiteral("DPI_slider_0")).value("value").toInt();
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("DPI_slider_0"), shipped + 7));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("default_btn")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
    // Confirming the question is what starts the restore; the slider is then polled until it is
    // back at the shipped value.
    ASSERT_TRUE(h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn")));
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        return h.Control(kMain, QStringLiteral("DPI_slider_0")).value("value").toInt() == shipped;
    }));
    auto stage0 = [&] {
        const QStringList b =
            h.VdevDump(QStringLiteral("settings mouse"), QStringLiteral("mouse_block.txt"),
                       QStringLiteral("0"))
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Stage 0's X pair sits at bytes 16 and 17 (14 + 0 × 9 + 2), the same offsets stageX uses,
        // here parsed from hex tokens and combined low | (high << 8); a short dump gives -1.
        return b.size() > 17 ? b[16].toInt(nullptr, 16) | b[17].toInt(nullptr, 16) << 8 : -1;
    };
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return stage0() == shipped; }));
}

// A fire-key pattern edited on the page reaches the mouse when saved, and not before.
TEST_F(MousePage, EditedFirePatternIsUploadedWhenSaved) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return h.Control(kMain, QStringLiteral("DPI_slider_0")).value("max").toInt() == 520;
    }));
    auto region = [&] {
        return h.VdevDump(QStringLiteral("shoot mouse"), QStringLiteral("mouse_shoot.txt"));
    };
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("mouse_device_seting_option_2")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("shoot_gun_op_1")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("bullet_op_3")));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("bullet_x_eidt"), QStringLiteral("12")));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("bullet_delay_eidt"), QStringLiteral("90")));
    const QString before = region();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("shootdate_save_btn")));
    EXPECT_FALSE(h.Windows().contains(QStringLiteral("MsgWnd"))) << "the mouse took it";
    const QString after = region();
    EXPECT_NE(after, before) << "the four patterns went to the mouse";
    // 52 full lines of 56 bytes cover 2912 bytes, and the last 8 make a 53rd line.
    EXPECT_EQ(after.count(QLatin1Char('\n')), 53) << "2920 bytes in 56-byte lines";
    Shot(QStringLiteral("mouse_fire_key_edited.png"));
}

// Through the receiver: the mouse switched off leaves the list and comes back with it; a change
// made while it is off is kept in the profile, and nothing but online queries go out.
TEST_F(MousePage, ReceiverMouseOffKeepsTheChangeAndSendsOnlyOnlineQueries) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse-rx")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return Shown(QStringLiteral("device_entry_mouse")) &&
               h.Control(kMain, QStringLiteral("DPI_slider_0")).value("max").toInt() == 520;
    })) << "the wireless mouse answered and was read";
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
    const QString log = h.Folder() + QStringLiteral("/mouse_rx_frames.log");
    // Logging starts only after the mouse is switched off, so the log holds just the frames sent
    // while it is off.
    ASSERT_TRUE(h.Vdev(QStringLiteral("wireless mouse-rx off")));
    ASSERT_TRUE(h.Vdev(QStringLiteral("framelog mouse-rx ") + log));
    // Changed while off (before the presence check has hidden the page).
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("DPI_slider_4"), 77));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Shown(QStringLiteral("device_entry_mouse")); }))
        << "the entry goes";
    EXPECT_TRUE(Shown(QStringLiteral("device_offline_notice")));
    ASSERT_TRUE(h.Vdev(QStringLiteral("framelog mouse-rx")));  // stop logging

    // The profile keeps the stage value.
    bool stored = false;
    QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("*.Json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("/mouse/"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonArray stages = QJsonDocument::fromJson(file.readAll())
                                      .object()["Device"][0]["DPIStages"]["StageDPIs"]
                                      .toArray();
        // Stage index 4 must hold the value 77 that slider 4 was given.
        stored = stored || (stages.size() > 4 && stages[4].toObject()["StageDPIX"].toInt() == 77);
    }
    EXPECT_TRUE(stored) << "the change made while off is in the profile";
    // Only online queries (0xAA) went to the receiver meanwhile.
    QFile frames(log);
    ASSERT_TRUE(frames.open(QIODevice::ReadOnly));
    int queries = 0, others = 0;
    for (const QByteArray& line : frames.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // Only received-direction lines with at least six fields are counted; field 5 is the
        // command byte, and every other line is skipped.
        if (f.size() < 6 || f[1] != "rx") continue;
        (f[5] == "aa" ? queries : others) += 1;
    }
    EXPECT_GT(queries, 0);
    // At least one online query must have gone out, and no other command.
    EXPECT_EQ(others, 0);

    // Switching the mouse back on must bring its entry back and clear the offline notice.
    ASSERT_TRUE(h.Vdev(QStringLiteral("wireless mouse-rx on")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(QStringLiteral("device_entry_mouse")); }))
        << "back with the mouse";
    EXPECT_FALSE(Shown(QStringLiteral("device_offline_notice")));
}

TEST_F(MousePage, EveryTabIsShownInChinese) {
    // The "_cn.png" suffix keeps these pictures from overwriting the English ones.
    ShowEveryTab(QStringLiteral("_cn.png"));
}

}  // namespace
