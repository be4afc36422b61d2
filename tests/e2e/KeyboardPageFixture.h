#pragma once
// The keyboard page end to end: the fixture the keyboard suites share (the emulated keyboard
// plugged in, what it and the profile hold, pictures of the page).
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

inline const QString kMain;  // "" names the main window
inline const QString kKeyboardEntry = QStringLiteral("device_entry_keyboard");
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
inline QRect LightStrip(const QRect& key) {
    return QRect(key.left() + key.width() * 6 / 24, key.top() + 20, key.width() / 2, 2);
}

class KeyboardPage : public E2eTest {
protected:
    void BeforeStart() override {
        // A screen this large gives the window its 144-dpi size.
        if (TestNameHas("144")) h.SetScreen(QStringLiteral("1920x1080"));
        if (TestNameHas("Chinese")) h.SetLanguage(QStringLiteral("zh_CN"));
        if (TestNameHas("Hidden")) h.SetTrayHost(true);  // hiding needs a tray to hide to
    }

    bool KeyboardReady() {
        return Prop(kKeyboardEntry, "visible").toBool() &&
               Prop(QStringLiteral("key_0"), "visible").toBool() &&
               Prop(QStringLiteral("device_key_light"), "userdata").toString() == "mapped";
    }
    // What an emulator console command wrote to a file of the test's folder (the command gets
    // the file's path as its last word), as text; empty when it failed.
    QString VdevDump(const QString& command, const QString& file) {
        return h.VdevDump(command, file);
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
            const QString path = it.next();
            // The mouse page keeps a profile of its own beside the keyboard's.
            if (!path.contains(QStringLiteral("/keyboard/"))) continue;
            QFile file(path);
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
