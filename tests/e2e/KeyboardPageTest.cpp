// The keyboard page as a user meets it: a key reassigned on the page reaches the keyboard's
// memory and the profile, and comes back after the program starts again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <map>
#include <set>

#include "e2e/E2eTest.h"
#include "vdev/firmware/KeyboardKeyCodes.h"

namespace {

const QString kMain;  // "" names the main window
const QString kKeyboardEntry = QStringLiteral("device_entry_keyboard");
constexpr int kVolumeUpCode = 0x30E900;  // media key "volume up"
constexpr int kEscCode = 0x200029;
constexpr int kMediaFunction = 7;     // "keyset_function_combo" item
constexpr int kVolumeUpRow = 6;       // "keyset_media_combo" item
constexpr int kWaveEffect = 1;        // "light_combo_modeSelect" item and the keyboard's code
constexpr int kReactiveEffect = 7;    // pressed keys light up and fade
constexpr int kKeyColourEffect = 19;  // every key in a colour of its own (custom colour page)
// The key buttons' colours in the skin, by which the LED panel is found in a screenshot.
constexpr QRgb kKeyBorder = 0xFF2B3240;
constexpr QRgb kKeyFace = 0xFF1B1F27;
constexpr QRgb kKeyHovered = 0xFF262C38;
// Where a key button shows its LED: the key buttons' "lightimage" dest ('6,20,18,22') is
// drawn over the whole button, a 24-pixel square stretched to the button's width.
QRect LightStrip(const QRect& key) {
    return QRect(key.left() + key.width() * 6 / 24, key.top() + 20, key.width() / 2, 2);
}

class KeyboardPage : public E2eTest {
protected:
    void BeforeStart() override {
        // A screen this large gives the window its 144-dpi size.
        if (TestNameHas("144")) h.SetScreen(QStringLiteral("1920x1080"));
        if (TestNameHas("Chinese")) h.SetLanguage(QStringLiteral("zh_CN"));
    }

    bool KeyboardReady() {
        return Prop(kKeyboardEntry, "visible").toBool() &&
               Prop(QStringLiteral("key_0"), "visible").toBool() &&
               Prop(QStringLiteral("device_key_light"), "userdata").toString() == "mapped";
    }
    // What an emulator console command wrote to a file of the test's folder (the command gets
    // the file's path as its last word), as text; empty when it failed.
    QString VdevDump(const QString& command, const QString& file) {
        const QString path = h.Folder() + QLatin1Char('/') + file;
        QFile::remove(path);
        if (!h.Vdev(command + QLatin1Char(' ') + path)) return {};
        QFile dump(path);
        if (!dump.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(dump.readAll());
    }
    // The emulated keyboard's key table, one "TT P1 P2" line per key position.
    QStringList DeviceKeyTable() {
        return VdevDump(QStringLiteral("keytable keyboard"), QStringLiteral("keytable.txt"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The device object of the keyboard's profile file (the first that has one).
    QJsonObject ProfileDevice() {
        QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("*.Json")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QJsonValue device =
                QJsonDocument::fromJson(file.readAll()).object().value("Device").toArray().at(0);
            if (device.isObject()) return device.toObject();
        }
        return {};
    }
    // The "Assignment" of UI key `key` in the keyboard's profile, -1 when none says.
    int ProfileAssignment(int key) {
        const QJsonArray keys = ProfileDevice().value("KeyList").toArray();
        return key < keys.size() ? keys.at(key).toObject().value("Assignment").toInt(-1) : -1;
    }
    // The first settings block the emulated keyboard holds, empty when it cannot be read.
    std::vector<int> DeviceSettingsBlock() {
        std::vector<int> bytes;
        for (const QString& word :
             VdevDump(QStringLiteral("settings keyboard"), QStringLiteral("settings.txt"))
                 .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            bytes.push_back(word.trimmed().toInt(&ok, 16));
            if (!ok) return {};
        }
        return bytes;
    }
    // Key buttons' rectangles within the LED panel, as the skin places them.
    static std::map<int, QRect> KeyRects() {
        QFile file(QStringLiteral(TARVIX_BIN_DIR) +
                   QStringLiteral("skin/XML/DeviceXml/keyboarddevice.xml"));
        std::map<int, QRect> rects;
        if (!file.open(QIODevice::ReadOnly)) return rects;
        static const QRegularExpression key(
            QStringLiteral(R"re(name="key_(\d+)"[^>]*pos="(\d+),(\d+),(\d+),(\d+)")re"));
        auto it = key.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) {
            const auto m = it.next();
            const int l = m.captured(2).toInt(), t = m.captured(3).toInt();
            rects[m.captured(1).toInt()] =
                QRect(l, t, m.captured(4).toInt() - l, m.captured(5).toInt() - t);
        }
        return rects;
    }
    QImage ShotImage(const QString& file) {
        const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + file;
        if (!h.Screenshot(kMain, path)) return {};
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    // The brightest pixel's brightest channel in `rect`: a lit LED strip is bright, whatever
    // its colour; an unlit one is as dark as the button around it.
    static int Brightness(const QImage& image, const QRect& rect) {
        int best = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.rect().contains(x, y)) {
                    const QRgb p = image.pixel(x, y);
                    best = std::max({best, qRed(p), qGreen(p), qBlue(p)});
                }
        return best;
    }
    // The bounding box of the pixels that differ between two pictures of the same size.
    static QRect Changed(const QImage& a, const QImage& b) {
        QRect box;
        if (a.size() != b.size()) return box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    }

    // Where the LED panel's top left corner is in `image`: the one place where the key
    // buttons' borders are all where the skin puts them. (Inside, a long label may cover the
    // face up to the border.) (-1, -1) when not found.
    static QPoint PanelOrigin(const QImage& image, const std::map<int, QRect>& keys) {
        auto at = [&](int x, int y) {
            return image.rect().contains(x, y) ? image.pixel(x, y) : QRgb{0};
        };
        auto keyAt = [&](const QPoint& o, const QRect& k) {
            const int midX = o.x() + k.center().x(), midY = o.y() + k.center().y();
            return at(midX, o.y() + k.top()) == kKeyBorder &&
                   at(midX, o.y() + k.top() + 1) == kKeyFace &&
                   at(o.x() + k.left(), midY) == kKeyBorder &&
                   at(o.x() + k.left() - 1, midY) != kKeyBorder;
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QPoint o(x, y);
                bool all = true;
                for (const auto& [key, rect] : keys) {
                    if (!keyAt(o, rect)) {
                        all = false;
                        break;
                    }
                }
                if (all) return o;
            }
        return {-1, -1};
    }
    // Custom colour page `page` of the emulated keyboard, one "RR GG BB" line per LED position.
    QStringList DeviceColourPage(int page) {
        return VdevDump(QStringLiteral("colourpage keyboard %1").arg(page),
                        QStringLiteral("colourpage.txt"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The custom colours of group `group` in the keyboard's profile, by LED (UI key) index.
    QJsonArray ProfileCustomColours(int group) {
        const QJsonValue groups =
            ProfileDevice().value("CustomLightMode").toObject().value("LightColorInfo");
        return groups.toArray().at(group).toArray();
    }

    void Shot(const QString& file) {
        const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + file;
        ASSERT_TRUE(h.Screenshot(kMain, path));
        EXPECT_FALSE(QImage(path).isNull());
    }
    // The keyboard plugged in, its page's lighting tab open and `effect` chosen.
    void OpenLighting(int effect) {
        ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
        ASSERT_TRUE(h.Select(kMain, QStringLiteral("light_combo_modeSelect"), effect));
    }
    // Two pictures of the page a moment apart ("<name>.png", "<name>_later.png"): whether the
    // preview moved between them. The first waits for a restarted preview's first frames.
    bool PreviewMoves(const QString& name) {
        QThread::msleep(200);
        Shot(name + QStringLiteral(".png"));
        QThread::msleep(300);
        Shot(name + QStringLiteral("_later.png"));
        const QString dir = QStringLiteral(TARVIX_E2E_SHOT_DIR);
        return QImage(dir + name + QStringLiteral(".png")) !=
               QImage(dir + name + QStringLiteral("_later.png"));
    }
};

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
