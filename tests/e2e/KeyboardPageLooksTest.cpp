// The keyboard page's three tabs and the windows it opens, as a user sees them in English and
// in Chinese, at the 96-dpi size and at the 144-dpi size a large screen gets: pictures for the
// eye, the windows at the main window's scale, and no key legend reaching its key's edges.
#include <cmath>

#include "e2e/KeyboardPageFixture.h"

namespace {

class KeyboardPageLooks : public KeyboardPage {
protected:
    double Scale() const { return TestNameHas("144") ? 1.5 : 1.0; }
    QString Suffix() const {
        return QStringLiteral("%1_%2dpi")
            .arg(TestNameHas("Chinese") ? QStringLiteral("cn") : QStringLiteral("en"))
            .arg(TestNameHas("144") ? 144 : 96);
    }
    QRect Scaled(const QRect& r, const QPoint& origin) const {
        const double s = Scale();
        return QRect(origin.x() + qRound(r.left() * s), origin.y() + qRound(r.top() * s),
                     qRound(r.width() * s), qRound(r.height() * s));
    }
    // The LED panel's top left corner: where every key's top and left border lie as the skin
    // places them (within the pixel the scaling may round them by). (-1, -1) when not found.
    QPoint FindPanel(const QImage& image, const std::map<int, QRect>& keys) const {
        auto border = [&](int x, int y) {
            for (int d = -1; d <= 1; ++d)
                if (image.rect().contains(x, y + d) && image.pixel(x, y + d) == kKeyBorder)
                    return true;
            return false;
        };
        auto borderLeft = [&](int x, int y) {
            for (int d = -1; d <= 1; ++d)
                if (image.rect().contains(x + d, y) && image.pixel(x + d, y) == kKeyBorder)
                    return true;
            return false;
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                bool all = true;
                for (const auto& [key, rect] : keys) {
                    const QRect r = Scaled(rect, QPoint(x, y));
                    if (!border(r.center().x(), r.top()) || !borderLeft(r.left(), r.center().y())) {
                        all = false;
                        break;
                    }
                }
                if (all) return {x, y};
            }
        return {-1, -1};
    }
    // Keys whose legend has lit pixels on the first column inside their border: a legend
    // that runs into the key's edge, or is cut there.
    QStringList LegendsAtTheEdge(const QImage& image, const std::map<int, QRect>& keys,
                                 const QPoint& panel) const {
        QStringList touching;
        const int border = qRound(Scale());  // the 1-pixel border at the window's scale
        for (const auto& [key, rect] : keys) {
            const QRect r = Scaled(rect, panel);
            // Clear of the rounded corners, the reassigned-key mark and the light strip.
            const int top = r.top() + static_cast<int>(std::ceil(9 * Scale()));
            const int bottom = r.bottom() - static_cast<int>(std::ceil(5 * Scale()));
            bool lit = false;
            for (int x : {r.left() + border, r.right() - border})
                for (int y = top; y <= bottom; ++y) {
                    const QRgb p = image.pixel(x, y);
                    // The legend is light grey; the chosen key's accent border is not.
                    lit = lit || std::min({qRed(p), qGreen(p), qBlue(p)}) > 90;
                }
            if (lit) touching << QStringLiteral("key_%1").arg(key);
        }
        return touching;
    }

    void TabsAndWindows() {
        ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
        const std::map<int, QRect> keys = KeyRects();
        ASSERT_FALSE(keys.empty());
        const QSize mainSize = QSize(1000, 640) * Scale();
        QPoint panel(-1, -1);
        const std::pair<const char*, const char*> tabs[] = {
            {"deng_Op_tab", "lighting"}, {"key_Op_tab", "keys"}, {"system_Op_tab", "system"}};
        for (const auto& [tab, name] : tabs) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(h.Click(kMain, QString::fromLatin1(tab)));
            // The keys tab with a key chosen: the panel of what it does shows.
            if (QLatin1String(name) == QLatin1String("keys")) {
                ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_16")));
            }
            const QImage shot = ShotImage(
                QStringLiteral("keyboard_%1_%2.png").arg(QLatin1String(name), Suffix()));
            ASSERT_EQ(shot.size(), mainSize);
            if (panel.x() < 0) panel = FindPanel(shot, keys);
            ASSERT_GE(panel.x(), 0) << "the LED panel is in the picture";
            EXPECT_EQ(LegendsAtTheEdge(shot, keys, panel).join(' ').toStdString(), "");
            // Further down the lighting tab: its sound-reactive part, scrolled to as a user
            // would (the slider keeps its value).
            if (QLatin1String(name) == QLatin1String("lighting")) {
                ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("R_light_slider"), 0));
                ShotImage(QStringLiteral("keyboard_sound_%1.png").arg(Suffix()));
            }
        }

        // The skin window and a question open at the main window's scale.
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("skinbtn")));
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("UISkinFrame"); }));
        const QString skinPath =
            QStringLiteral(TARVIX_E2E_SHOT_DIR) + QStringLiteral("skin_window_%1.png").arg(Suffix());
        ASSERT_TRUE(h.Screenshot(QStringLiteral("UISkinFrame"), skinPath));
        EXPECT_EQ(QImage(skinPath).size(), QSize(300, 122) * Scale());
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("default_btn")));
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
        const QString msgPath = QStringLiteral(TARVIX_E2E_SHOT_DIR) +
                                QStringLiteral("message_window_%1.png").arg(Suffix());
        ASSERT_TRUE(h.Screenshot(QStringLiteral("MsgWnd"), msgPath));
        const QImage message = QImage(msgPath).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(message.size(), QSize(420, 220) * Scale());
        EXPECT_LT(qGray(message.pixel(message.width() / 4, message.height() * 3 / 4)), 40)
            << "a dark window";
        ASSERT_TRUE(h.Click(QStringLiteral("MsgWnd"), QStringLiteral("cancel_btn")));
    }
};

TEST_F(KeyboardPageLooks, TabsAndWindows) {
    TabsAndWindows();
}
TEST_F(KeyboardPageLooks, TabsAndWindowsAt144Dpi) {
    TabsAndWindows();
}
TEST_F(KeyboardPageLooks, TabsAndWindowsInChinese) {
    TabsAndWindows();
}
TEST_F(KeyboardPageLooks, TabsAndWindowsInChineseAt144Dpi) {
    TabsAndWindows();
}

}  // namespace
