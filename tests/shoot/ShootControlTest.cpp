// The fire-key panel built from the program's skin: choosing guns and bullets, editing a
// bullet through its controls, the file actions with their outcomes, the upload through the
// page's port to the emulated mouse, and screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/TextChecks.h"
#include "channel/ChannelRig.h"
#include "controls/CShootControlUI.h"
#include "controls/CShootPatternViewUI.h"
#include "controls/PageBinding.h"
#include "device/ReportResult.h"
#include "mouse/shoot/ShootUpload.h"
#include "platform/sys/JsonFile.h"
#include "support/TempDir.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/UiTestSupport.h"

namespace {

// As wide as the mouse page gives its panels in the 1000-pixel window.
const char* kSkin =
    R"(<Window size="760,440" defaultfontcolor="#FFFFFFFF" disabledfontcolor="#FF596170">
  <Font id="0" name="Noto Sans" size="13" default="true"/>
  <Font id="1" name="Noto Sans" size="17" bold="true"/>
  <Font id="2" name="Noto Sans" size="12"/>
  <Font id="3" name="Noto Sans" size="14" bold="true"/>
  <VerticalLayout name="root" bkcolor="#FF0C0E12" inset="20,20,20,20">
    <Include source="XML/CustomControlXML/ShootControl.xml"/>
  </VerticalLayout>
</Window>)";

// Reads the whole file as raw bytes, so comparisons are byte for byte; a file that cannot be
// opened gives an empty string, because the stream fails and the iterator range is empty.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the skin's window and finds the panel in it. It wires the outcome handler and the file
// chooser before calling Init, so every outcome and dialog from then on is recorded. Init seeds
// the temporary user folder, and its result lands in found.
struct Panel {
    Panel() : wnd(kSkin, "ShootControlTestWnd") {
        EnsureApp();
        RegisterCustomControls();
        // Loaded before the window opens, so the direction labels the edit test checks come from
        // the shoot language.
        CResourceManager::GetInstance()->LoadLanguage(TARVIX_SHOOT_LANG);
        // The page forwards every notification; the panel takes its own.
        wnd.onNotify = [this](TNotifyUI& msg) {
            // Adds what HandleNotify returns, so handled counts the notifications the panel
            // claims; the file-action test expects six after six clicks.
            if (control) handled += control->HandleNotify(msg);
        };
        opened = wnd.Open();
        control = dynamic_cast<CShootControlUI*>(wnd.Find("ShootControlItem"));
        // Without the panel, found stays false and each test stops at its ASSERT on found or
        // control.
        if (!control) return;
        control->SetOutcomeHandler([this](const ShootOutcome& o) { outcomes.push_back(o); });
        // Stands in for the open and save dialogs: each call is counted, and it returns saveTo
        // when saving and openFrom when opening. The first file-action test leaves both unset and
        // expects no outcome.
        control->SetFileChooser([this](bool forSaving) {
            ++chooserCalls;
            return forSaving ? saveTo : openFrom;
        });
        found = control->Init(user.Path() + "/", TARVIX_DEFAULT_DATA);
    }
    CControlUI* C(const char* name) { return wnd.Find(QString::fromLatin1(name)); }
    COptionUI* O(const char* name) { return static_cast<COptionUI*>(C(name)); }
    CEditUI* E(const char* name) { return static_cast<CEditUI*>(C(name)); }
    // Delivers the click straight through the paint manager, synchronously. ClickAt, by contrast,
    // goes through real input and needs WaitFor.
    void Click(const char* name) { wnd.GetPaintManager()->SendNotify(C(name), UINOTIFY_CLICK); }
    // Setting the text alone stores nothing; the kill-focus notification is what makes the panel
    // take the value, as the edit tests rely on.
    void Commit(const char* name, const char* text) {
        E(name)->SetText(QString::fromLatin1(text));
        wnd.GetPaintManager()->SendNotify(C(name), UINOTIFY_KILLFOCUS);
    }
    std::string GunFile(int gun) { return user / ShootFileName(gun); }
    // Counts the selected bullet options over all kShootBulletCount of them. A correct panel shows
    // 0 before any bullet is chosen and exactly 1 after.
    int SelectedBulletOptions() {
        int n = 0;
        for (int k = 0; k < kShootBulletCount; ++k)
            n += O(QStringLiteral("bullet_op_%1").arg(k).toLatin1().constData())->IsSelected();
        return n;
    }

    TempDir user;
    TestWnd wnd;
    bool opened = false, found = false;
    CShootControlUI* control = nullptr;
    int handled = 0, chooserCalls = 0;
    std::string openFrom, saveTo;
    std::vector<ShootOutcome> outcomes;
};

TEST(ShootPanel, BuiltWithEveryControlAndEveryGunsFile) {
    Panel p;
    ASSERT_TRUE(p.opened);
    ASSERT_NE(p.control, nullptr);
    EXPECT_TRUE(p.found);
    for (int gun = 0; gun < kShootGunCount; ++gun)
        EXPECT_EQ(ReadAll(p.GunFile(gun)), ReadAll(std::string(TARVIX_DEFAULT_DATA) + ShootFileName(gun)));
    EXPECT_EQ(p.control->CurrentGun(), 0);
    // -1 means no bullet is chosen yet; the edit layout stays disabled until one is.
    EXPECT_EQ(p.control->CurrentBullet(), -1);
    EXPECT_TRUE(p.O("shoot_gun_op_0")->IsSelected());
    EXPECT_EQ(p.SelectedBulletOptions(), 0);
    EXPECT_FALSE(p.C("bullet_edit_layout")->IsEnabled()) << "nothing to edit before a bullet";
    // With no bullet chosen an edit commits nothing.
    p.Commit("bullet_x_eidt", "9");
    EXPECT_EQ(ReadAll(p.GunFile(0)), ReadAll(std::string(TARVIX_DEFAULT_DATA) + ShootFileName(0)));
}

TEST(ShootPanel, ChoosingBulletsAndGuns) {
    Panel p;
    ASSERT_TRUE(p.found);
    struct Case {
        int asked, shown;
    } cases[] = {{3, 3}, {35, 29}, {-1, 0}, {29, 29}};
    for (const Case& c : cases) {
        p.control->SelectBullet(c.asked);
        EXPECT_EQ(p.control->CurrentBullet(), c.shown) << c.asked;
        EXPECT_EQ(p.C("bullet_select_index")->GetText(), QString::number(c.shown + 1)) << c.asked;
        EXPECT_EQ(p.SelectedBulletOptions(), 1) << c.asked;
    }
    // The arrows stop at the ends.
    p.Click("bullet_selected_next");
    EXPECT_EQ(p.control->CurrentBullet(), 29);
    p.control->SelectBullet(0);
    p.Click("bullet_selected_prev");
    EXPECT_EQ(p.control->CurrentBullet(), 0);
    p.Click("bullet_selected_next");
    EXPECT_EQ(p.control->CurrentBullet(), 1);

    // A click on an option, as the user gives it: the panel follows, the page only forwards.
    ClickAt(p.C("bullet_op_7"));
    EXPECT_TRUE(WaitFor([&] { return p.control->CurrentBullet() == 7; }));
    EXPECT_GT(p.handled, 0);
    ClickAt(p.C("shoot_gun_op_2"));
    EXPECT_TRUE(WaitFor([&] { return p.control->CurrentGun() == 2; }));
    auto* tabs = static_cast<CTabLayoutUI*>(p.C("shoot_image_display_switch"));
    // The pattern tab follows the gun index.
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(p.control->CurrentBullet(), 7) << "the bullet stays when the gun changes";
    // Gun 2's factory bullet 7: 3 to the right, 6 down, 110 ms.
    EXPECT_EQ(p.E("bullet_x_eidt")->GetText(), "3");
    EXPECT_FALSE(p.O("bullet_x_check")->IsSelected());
    EXPECT_EQ(p.E("bullet_y_eidt")->GetText(), "6");
    EXPECT_EQ(p.E("bullet_delay_eidt")->GetText(), "110");
    // Clamped to 3, the last of the four guns.
    p.control->SelectGun(9);
    EXPECT_EQ(p.control->CurrentGun(), 3);
}

TEST(ShootPanel, EditsLandInTheGunsFileAtOnce) {
    Panel p;
    ASSERT_TRUE(p.found);
    // Bullet 3 owns events 18 to 23, six per bullet: a click down and up, the X move (type 4), the
    // Y move with the pause (type 5), and two zero moves.
    p.control->SelectGun(1);
    p.control->SelectBullet(3);
    // X 12 to the left, Y 7 downwards, 90 ms.
    p.O("bullet_x_check")->Selected(true, true);
    p.O("bullet_y_check")->Selected(false, true);
    p.Commit("bullet_x_eidt", "12");
    p.Commit("bullet_y_eidt", "7");
    p.Commit("bullet_delay_eidt", "90");
    EXPECT_EQ(p.O("bullet_x_check")->GetText(), QString::fromUtf8("← To the left"));
    EXPECT_EQ(p.O("bullet_y_check")->GetText(), QString::fromUtf8("↓ Downwards"));
    // A selected X check means left and is stored as Action "down". An unselected Y check means
    // downwards and is stored as "up"; the Y event carries the 90 ms delay.
    const Json::Value events = ReadJsonFile(p.GunFile(1))["Events"];
    const std::string expected[] = {
        R"({"Action":"down","Button":1,"Delay":10,"Type":1})",
        R"({"Action":"up","Button":1,"Delay":0,"Type":1})",
        R"({"Action":"down","Button":12,"Delay":5,"Type":4})",
        R"({"Action":"up","Button":7,"Delay":90,"Type":5})",
        R"({"Action":"down","Button":0,"Delay":0,"Type":4})",
        R"({"Action":"up","Button":0,"Delay":0,"Type":5})",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(events[18 + i], ParseJsonText(expected[i])) << 18 + i;

    // More than the mouse holds is stored at its largest, and the edit says so.
    p.Commit("bullet_x_eidt", "300");
    EXPECT_EQ(p.E("bullet_x_eidt")->GetText(), "255");
    EXPECT_EQ(ReadJsonFile(p.GunFile(1))["Events"][20]["Button"], 255);
    // The direction alone is an edit too.
    p.O("bullet_y_check")->Selected(true, true);
    EXPECT_EQ(p.O("bullet_y_check")->GetText(), QString::fromUtf8("↑ Upwards"));
    // Event 21 is bullet 3's Y move; upwards turns its Action to "down".
    EXPECT_EQ(ReadJsonFile(p.GunFile(1))["Events"][21]["Action"], "down");
    // Other guns are untouched.
    EXPECT_EQ(ReadAll(p.GunFile(0)), ReadAll(std::string(TARVIX_DEFAULT_DATA) + ShootFileName(0)));
}

TEST(ShootPanel, FileActionsAndWhatTheyReport) {
    Panel p;
    ASSERT_TRUE(p.found);
    p.control->SelectGun(3);
    p.control->SelectBullet(0);
    TempDir outside;

    // Cancelled dialogs do nothing.
    p.Click("shootdate_import_btn");
    p.Click("shootdate_export_btn");
    EXPECT_EQ(p.chooserCalls, 2);
    EXPECT_TRUE(p.outcomes.empty());

    // Something that is not a pattern: refused, said so, nothing changed.
    const std::string before = ReadAll(p.GunFile(3));
    // Events is a string rather than a list, so the import is refused and reported with the
    // failure key.
    p.openFrom = outside / "macro.shoot";
    std::ofstream(p.openFrom) << R"({"Events":"burst"})";
    p.Click("shootdate_import_btn");
    ASSERT_EQ(p.outcomes.size(), 1u);
    EXPECT_FALSE(p.outcomes[0].ok);
    EXPECT_EQ(p.outcomes[0].messageKey, "shoot_import_failed_text");
    EXPECT_EQ(ReadAll(p.GunFile(3)), before);

    // A pattern: in place byte for byte, and on show.
    p.openFrom = outside / "mine.shoot";
    std::ofstream(p.openFrom)
        << R"({"Events":[{"Action":"down","Button":1,"Delay":10,"Type":1},)"
           R"({"Action":"up","Button":1,"Delay":0,"Type":1},)"
           R"({"Action":"down","Button":9,"Delay":5,"Type":4},)"
           R"({"Action":"up","Button":14,"Delay":77,"Type":5}]})";
    // X event: Button 9, type 4, Action "down", so the X check shows left. The Y event's delay of
    // 77 fills the delay edit.
    p.Click("shootdate_import_btn");
    EXPECT_TRUE(p.outcomes.back().ok);
    EXPECT_EQ(ReadAll(p.GunFile(3)), ReadAll(p.openFrom));
    EXPECT_EQ(p.E("bullet_x_eidt")->GetText(), "9");
    EXPECT_TRUE(p.O("bullet_x_check")->IsSelected());
    EXPECT_EQ(p.E("bullet_delay_eidt")->GetText(), "77");

    p.saveTo = outside / "out.shoot";
    p.Click("shootdate_export_btn");
    EXPECT_TRUE(p.outcomes.back().ok);
    EXPECT_EQ(ReadAll(p.saveTo), ReadAll(p.openFrom));

    p.Click("shootdate_reset_btn");
    EXPECT_TRUE(p.outcomes.back().ok);
    EXPECT_EQ(ReadAll(p.GunFile(3)), ReadAll(std::string(TARVIX_DEFAULT_DATA) + ShootFileName(3)));
    // 120 ms is the delay of gun 3's factory bullet 0.
    EXPECT_EQ(p.E("bullet_delay_eidt")->GetText(), "120");
    // Two cancelled dialogs, the refused import, the import, the export and the reset make six.
    EXPECT_EQ(p.handled, 6) << "each click once";
}

TEST(ShootPanel, SaveSendsTheFourFilesThroughThePagesPort) {
    // Mode 1 runs over the cable and mode 2 through the receiver; each mode gets a fresh panel and
    // rig.
    for (int mode : {1, 2}) {
        Panel p;
        ASSERT_TRUE(p.found);
        ChannelRig rig(MouseModel(mode == 2), mode);
        // The upload port is how the panel reaches a device. Without one, as in the last case,
        // saving reports no reply.
        p.control->SetUploadPort(
            [&](std::span<const uint8_t> image) { return SendShootImage(rig.channel, image); });
        p.control->SelectGun(2);
        p.control->SelectBullet(5);
        p.Commit("bullet_y_eidt", "11");
        p.Click("shootdate_save_btn");
        ASSERT_EQ(p.outcomes.size(), 1u);
        EXPECT_TRUE(p.outcomes[0].ok) << mode;
        EXPECT_EQ(p.outcomes[0].messageKey, "shoot_upload_done_text");
        // The expected image is rebuilt from the same user files, so it includes the edited Y
        // value.
        const std::vector<uint8_t> image = BuildShootImageFromFiles(
            CShootFiles(p.user.Path() + "/", TARVIX_DEFAULT_DATA));
        ASSERT_EQ(image.size(), 2920u);
        EXPECT_EQ(rig.firmware.FixedChunks(), image) << mode;
        // Gun 2's bullet 5 vertical move: 11 with its pause, as the region holds it.
        const size_t gun2 = image[20] | (image[21] << 8);
        // The +4 skips the gun's event count. Bullet 5's Y event is event 5*6+3 = 33, four bytes
        // each, and byte 3 of an event holds its Button value.
        EXPECT_EQ(rig.firmware.FixedChunks()[gun2 + 4 + 4 * 33 + 3], 11);

        // Refused by the mouse: the page hears of it, with the code.
        FirmwareFault fault;
        fault.kind = FirmwareFaultKind::StatusRefused;
        // The fault targets the chunk-write command. In the upload test, 0x17 is the command byte
        // of each chunk frame.
        fault.command = 0x17;
        rig.firmware.InjectFault(fault);
        p.Click("shootdate_save_btn");
        EXPECT_FALSE(p.outcomes.back().ok);
        EXPECT_EQ(p.outcomes.back().code, report::kStatusRefusedResult);
        EXPECT_EQ(p.outcomes.back().messageKey, "shoot_upload_failed_text");
    }
    // Without a device (no port): nothing sent, said so.
    Panel p;
    p.Click("shootdate_save_btn");
    ASSERT_EQ(p.outcomes.size(), 1u);
    EXPECT_EQ(p.outcomes[0].code, report::kNoReply);
    EXPECT_EQ(p.outcomes[0].messageKey, "shoot_upload_no_device_text");
}

// The DPI is set before the bullet is chosen so the pattern is laid out at that scale. The 30 ms
// wait lets painting finish before the grab. Any text FindFaintTexts reports fails the test. A
// panel that failed to build returns a null image.
QImage Shot(int dpi) {
    Panel p;
    if (!p.found) return QImage();
    p.wnd.GetPaintManager()->SetDPI(dpi);
    // The third gun's factory pattern sways from side to side as it pulls down.
    p.control->SelectGun(2);
    p.control->SelectBullet(11);
    QTest::qWait(30);
    const QImage shot = p.wnd.GetHWND()->grab().toImage();
    const QString dir = QString(TARVIX_UI_SHOT_DIR);
    QDir().mkpath(dir);
    shot.save(dir + QString("shoot_control_%1dpi.png").arg(dpi));
    for (const FaintText& t : FindFaintTexts(p.wnd.GetPaintManager()->GetRoot(), shot))
        ADD_FAILURE() << dpi << " dpi: " << t.Describe().toStdString();
    return shot;
}

TEST(ShootPanel, ScreenshotsAt96And144DotsPerInch) {
    const QImage s96 = Shot(96);
    const QImage s144 = Shot(144);
    ASSERT_FALSE(s96.isNull());
    EXPECT_EQ(s96.size(), QSize(760, 440));
    // 144 dpi is 1.5 times 96, so 760 by 440 becomes 1140 by 660.
    EXPECT_EQ(s144.size(), QSize(1140, 660));
}

}  // namespace
