// The program's own controls in a gallery, at 96 and 144 dpi, written to the build tree.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>

#include "controls/CAudioRecordUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "controls/CUpdateInfoListItemUI.h"
#include "controls/PageBinding.h"
#include "ui/UiTestSupport.h"

namespace {

// Opens the gallery window, sets the requested DPI, fills every control with sample state, waits
// briefly, grabs the window and saves it under TARVIX_UI_SHOT_DIR with the DPI in the file name.
// It returns the grabbed image, or a null image when the window could not be opened, which the
// test's isNull check catches.
QImage Shoot(int dpi) {
    TestWnd wnd("gallery.xml", "ControlsGalleryWnd");
    if (!wnd.Open()) return QImage();
    EXPECT_FALSE(wnd.HadSkinErrors());
    CPaintManagerUI* pm = wnd.GetPaintManager();
    pm->SetDPI(dpi);
    // Lights in a rainbow across the keys, as a wave effect leaves them.
    PageButtons buttons;
    // The loop below walks the same 28 indices; an LED slot may be left unset by the binding,
    // hence the null skip, while keys 9, 16 and 17 are dereferenced unchecked and must be bound.
    BindPageButtons(pm, pm->GetRoot(), 28, 28, buttons);
    for (int i = 0; i < 28; ++i) {
        if (!buttons.leds[i]) continue;
        // Hue steps by 13 degrees, so i=0 gives 0, i=1 gives 13 and i=27 gives 351; the mask keeps
        // the 24 colour bits and drops alpha.
        const QColor c = QColor::fromHsv((i * 13) % 360, 230, 255);
        // The second argument cycles through 150, 180, 210 and 240 as i % 4 goes from 0 to 3.
        buttons.leds[i]->SetLight(c.rgb() & 0xFFFFFF, 150 + (i % 4) * 30, true);
    }
    for (int i : {9, 16, 17}) buttons.keys[i]->SetKeySetHidden(0);  // reassigned keys
    auto* power = static_cast<CMpDevicePowerUI*>(wnd.Find("power"));
    power->SetKind(2, 0);
    const unsigned char record[] = {28, 2, 0, 1};
    power->ShowPowerStatus(record, sizeof record);
    auto* audio = static_cast<CAudioRecordUI*>(wnd.Find("audio"));
    // Levels stay within 600..7599; for example i=1 gives 1123 and i=14 gives 7322 % 7000 + 600 =
    // 922.
    for (int i = 0; i < 120; ++i) audio->SetLevel(i, (i * 523) % 7000 + 600);
    struct Row {
        const char* name;
        const char* product;
        const char* current;
        const char* server;
        int state;
    };
    // The third row has an empty server version and state 0, so the gallery also shows a row with
    // nothing on the server.
    const Row rows[] = {{"row0", "Keyboard", "V0100", "V0102", 1},
                        {"row1", "Mouse", "V0201", "V0203", 4},
                        {"row2", "Receiver", "V0105", "", 0}};
    for (const Row& r : rows) {
        auto* row = static_cast<CUpdateInfoListItemUI*>(wnd.Find(r.name));
        row->SetProductName(r.product);
        row->SetCurrentVersion(r.current);
        row->SetServerVersion(r.server);
        row->SetProgress(45);
        row->SetState(r.state);
    }
    static_cast<CUpdateInfoListItemUI*>(wnd.Find("row0"))->SetChecked(true);
    // Lets pending layout and paint events run before the grab.
    QTest::qWait(20);
    const QImage shot = wnd.GetHWND()->grab().toImage();
    const QString dir = QString(TARVIX_UI_SHOT_DIR);
    QDir().mkpath(dir);
    shot.save(dir + QString("controls_gallery_%1dpi.png").arg(dpi));
    return shot;
}

TEST(ControlsGallery, ScreenshotsAt96And144DotsPerInch) {
    EnsureApp();
    RegisterCustomControls();
    CResourceManager::GetInstance()->LoadLanguage("lang/en.xml");
    const QImage s96 = Shoot(96);
    const QImage s144 = Shoot(144);
    ASSERT_FALSE(s96.isNull());
    EXPECT_EQ(s96.size(), QSize(980, 620));
    // 144 dpi is 1.5 times 96, so 980x620 scales to 1470x930.
    EXPECT_EQ(s144.size(), QSize(1470, 930));
}

}  // namespace
