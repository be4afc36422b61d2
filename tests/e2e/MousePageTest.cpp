// The mouse page as a user meets it: every tab and part of the performance area drawn, in
// English and Chinese.
#include <QImage>

#include "e2e/E2eTest.h"

namespace {

const QString kMain;  // "" names the main window

class MousePage : public E2eTest {
protected:
    void BeforeStart() override {
        if (TestNameHas("Chinese")) h.SetLanguage(QStringLiteral("zh_CN"));
    }
    bool Shown(const QString& control) {
        return h.Control(kMain, control).value(QStringLiteral("visible")).toBool();
    }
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
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
        EXPECT_TRUE(Shown(QStringLiteral("light_combo_modeSelect")));
        Shot(QStringLiteral("mouse_lighting") + suffix);
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("system_Op_tab")));
        EXPECT_TRUE(Shown(QStringLiteral("DPI_slider_0")));
        EXPECT_TRUE(Shown(QStringLiteral("DPI_slider_4")));
        Shot(QStringLiteral("mouse_dpi") + suffix);
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("mouse_device_seting_option_1")));
        EXPECT_TRUE(Shown(QStringLiteral("polling_rate_option_4")));
        EXPECT_FALSE(Shown(QStringLiteral("DPI_slider_0")));
        Shot(QStringLiteral("mouse_pointer") + suffix);
    }
};

TEST_F(MousePage, EveryTabIsShown) {
    ShowEveryTab(QStringLiteral(".png"));
    // The chips carry the buttons' names; the list has a row a button.
    EXPECT_EQ(h.Control(kMain, QStringLiteral("key_0")).value("text").toString(), "Left click");
    EXPECT_EQ(h.Control(kMain, QStringLiteral("device_setkeyinfo_list"))
                  .value("items")
                  .toStringList()
                  .size(),
              11);
}

TEST_F(MousePage, EveryTabIsShownInChinese) {
    ShowEveryTab(QStringLiteral("_cn.png"));
}

}  // namespace
