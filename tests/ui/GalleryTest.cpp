// The gallery skin at 96 and 144 dpi, written to the build tree for people to look at, with a
// few pixel checks that the look did not fall apart.
#include <gtest/gtest.h>

#include <QDir>

#include "UiTestSupport.h"

namespace {

QImage Shoot(int dpi, const QString& file) {
    TestWnd wnd("XML_GALLERY", "GalleryWnd");
    CResourceManager::GetInstance()->LoadResource("res.xml");
    if (!wnd.Open()) return QImage();
    wnd.GetPaintManager()->SetDPI(dpi);
    // Show the list with a selection and the palette's colour as a user left them.
    if (auto* list = dynamic_cast<CListUI*>(wnd.Find("macro_list")))
        list->SelectItem(1, false, false);
    // The pointer rests on "Reset" and on a list item: their hot look shows.
    QTest::mouseMove(wnd.Find("btn_reset"));
    QTest::mouseMove(wnd.Find("macro_list")->FindControl([](CControlUI* c) {
        return c->GetText() == "Team call";
    }));
    QTest::mouseMove(wnd.Find("btn_reset"));
    QTest::qWait(20);
    const QImage shot = wnd.GetHWND()->grab().toImage();
    QDir().mkpath(TARVIX_UI_SHOT_DIR);
    shot.save(QString(TARVIX_UI_SHOT_DIR) + file);
    EXPECT_FALSE(wnd.HadSkinErrors());
    return shot;
}

TEST(Gallery, ScreenshotsAt96And144DotsPerInch) {
    EnsureApp();
    const QImage s96 = Shoot(96, "gallery_96dpi.png");
    const QImage s144 = Shoot(144, "gallery_144dpi.png");
    ASSERT_FALSE(s96.isNull());
    ASSERT_FALSE(s144.isNull());
    EXPECT_EQ(s96.size(), QSize(980, 660));
    EXPECT_EQ(s144.size(), QSize(1470, 990));
    // Near-black background inside the rounded outline, transparent outside it.
    const QColor bg = s96.pixelColor(490, 640);
    EXPECT_LT(bg.lightness(), 30);
    EXPECT_EQ(s96.pixelColor(0, 0).alpha(), 0);
    // The same place of the primary button is accent-blue at both scales.
    for (const auto& [img, scale] : {std::pair{s96, 1.0}, std::pair{s144, 1.5}}) {
        bool accent = false;
        for (int x = 240; x < 330 && !accent; ++x) {
            const QColor c = img.pixelColor(qRound(x * scale), qRound(115 * scale));
            accent = c.blue() > 200 && c.red() < 40 && c.green() > 120 && c.green() < 180;
        }
        EXPECT_TRUE(accent) << "scale " << scale;
    }
}

}  // namespace
