// The light control built from the program's own skin: the record it shows and gives back,
// silence while the page sets it, the effects it hides, its panels per effect, and screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <array>
#include <string>
#include <vector>

#include "controls/CLightControlUI.h"
#include "controls/PageBinding.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/UIUtils.h"
#include "ui/COptionUI.h"
#include "ui/UiTestSupport.h"

namespace {

// As wide as the keyboard page gives the panel in the 1000-pixel window.
const char* kSkin =
    R"(<Window size="712,280" defaultfontcolor="#FFFFFFFF" disabledfontcolor="#FF596170">
  <Font id="0" name="Noto Sans" size="13" default="true"/>
  <Font id="1" name="Noto Sans" size="16" bold="true"/>
  <VerticalLayout name="root" bkcolor="#FF0C0E12" inset="20,20,20,20">
    <Include source="XML/CustomControlXML/LightControl.xml"/>
  </VerticalLayout>
</Window>)";

// The keyboard's effect list, in order.
const std::vector<std::string> kNames = {"light_custom",
                                         "light_wave",
                                         "light_ripple",
                                         "light_reactive",
                                         "light_spectrum",
                                         "light_breathing",
                                         "light_static",
                                         "light_wave_cross",
                                         "light_raindrop",
                                         "light_snake",
                                         "light_ripple_colour",
                                         "light_reactive_line",
                                         "light_starlight",
                                         "light_wave_round",
                                         "light_spiral",
                                         "light_neon",
                                         "light_flow",
                                         "light_sweep",
                                         "light_stack",
                                         "light_fireworks",
                                         "light_off",
                                         "light_ripple_cross",
                                         "light_reactive_fade",
                                         "light_flash",
                                         "light_breathing_wave",
                                         "light_wave_bounce",
                                         "light_breathing_four",
                                         "light_flash_four",
                                         "light_sequence",
                                         "light_music",
                                         "light_game"};

// Opens a window holding the program's light control skin in the test language, finds the control
// by name and sets it up with all 31 effect names. Control stays null when the skin gives no
// CLightControlUI, which tests check before use.
struct Fixture {
    Fixture() : wnd(kSkin, "LightControlTestWnd") {
        EnsureApp();
        RegisterCustomControls();
        CResourceManager::GetInstance()->LoadLanguage(TARVIX_LIGHT_TEST_LANG);
        opened = wnd.Open();
        control = dynamic_cast<CLightControlUI*>(wnd.Find("LightControlItem"));
        if (control) {
            std::vector<uint8_t> visible(kNames.size(), 1);
            // Hides light_ripple and light_neon; the hidden-effects test expects exactly these two
            // combo items hidden.
            visible[2] = visible[15] = 0;
            control->Init(kNames, visible, 4, 4);
            control->SetDeviceType(1);
        }
    }
    // False both for a name not in the window and for a control that is hidden.
    bool Shown(const char* name) {
        CControlUI* c = wnd.Find(name);
        return c && c->IsVisible();
    }
    TestWnd wnd;
    bool opened = false;
    CLightControlUI* control = nullptr;
};

// Record order is effect, brightness, speed, direction, multicolour, then red, green and blue,
// which is why the tests read the user's colour from entries 5 to 7 and the direction from entry
// 3.
CLightControlUI::Record MakeRecord(uint8_t effect, uint8_t brightness, uint8_t speed,
                                   uint8_t direction, uint8_t multi, uint8_t r, uint8_t g,
                                   uint8_t b) {
    // Bytes the control has no control for (8-10, 12, 13) must come back as they went in.
    return {effect, brightness, speed, direction, multi, r, g, b, 0xA8, 0xA9, 1, 0, 5, 4};
}

// Each record must come back unchanged from the controls, first as the record itself and then
// through the four words.
TEST(LightControl, RecordRoundTripsThroughTheControls) {
    Fixture f;
    ASSERT_TRUE(f.opened);
    ASSERT_NE(f.control, nullptr);
    const CLightControlUI::Record records[] = {
        MakeRecord(1, 4, 4, 1, 0, 0, 153, 255),    // wave, left to right
        MakeRecord(1, 2, 0, 0, 1, 255, 0, 0),      // wave, right to left, multicolour
        MakeRecord(13, 3, 2, 7, 0, 10, 20, 30),    // round wave, outwards
        MakeRecord(8, 0, 1, 5, 0, 1, 2, 3),        // raindrop, top to bottom, brightness 0
        MakeRecord(6, 4, 2, 0, 0, 255, 255, 255),  // static
        MakeRecord(20, 0, 0, 0, 0, 0, 0, 0),       // off
    };
    for (const auto& record : records) {
        SCOPED_TRACE(int(record[0]));
        f.control->SetLightInfo(record);
        EXPECT_EQ(f.control->GetLightInfo(), record);
        // The same through the four words the device object exchanges.
        uint32_t words[4];
        f.control->GetLightInfo(words);
        // A breathing record is set between reading the words and setting them back, so the final
        // check reads the words' values and not what the controls still held.
        f.control->SetLightInfo(MakeRecord(5, 0, 0, 0, 0, 0, 0, 0));
        f.control->SetLightInfo(words[0], words[1], words[2], words[3]);
        EXPECT_EQ(f.control->GetLightInfo(), record);
    }
    // The three light options must also come back as given.
    f.control->SetLightOptions(2, 17, 1);
    int sub = 0, index = 0, option = 0;
    f.control->GetLightOptions(&sub, &index, &option);
    EXPECT_EQ((std::array<int, 3>{sub, index, option}), (std::array<int, 3>{2, 17, 1}));
}

TEST(LightControl, SettingTheRecordSendsNoNotification) {
    Fixture f;
    ASSERT_NE(f.control, nullptr);
    // Waits so notifications from opening the window are already in seen before counting starts.
    QTest::qWait(30);
    const size_t before = f.wnd.seen.size();
    f.control->SetLightInfo(MakeRecord(1, 2, 3, 1, 1, 9, 8, 7));
    f.control->SetLightInfo(MakeRecord(23, 4, 0, 0, 0, 200, 100, 50));
    f.control->SetMultiDevice(true);
    QTest::qWait(50);
    std::vector<QString> after;
    // Timer events are left out; any other notification sent while the record or the multi-device
    // flag is set makes the test fail, naming its type and sender.
    for (size_t i = before; i < f.wnd.seen.size(); ++i) {
        if (f.wnd.seen[i].type != "timer")
            after.push_back(f.wnd.seen[i].type + " " + f.wnd.seen[i].sender);
    }
    EXPECT_TRUE(after.empty()) << after.front().toStdString();
}

TEST(LightControl, HiddenEffectsAreNotOffered) {
    Fixture f;
    ASSERT_NE(f.control, nullptr);
    auto* combo = static_cast<CComboUI*>(f.wnd.Find("light_combo_modeSelect"));
    // The combo keeps an item for every name, 31 in all; hidden effects stay in it as items that
    // are not visible.
    ASSERT_EQ(combo->GetCount(), static_cast<int>(kNames.size()));
    for (int i = 0; i < combo->GetCount(); ++i) {
        EXPECT_EQ(combo->GetItemAt(i)->IsVisible(), i != 2 && i != 15) << i;
    }
    // A visible list shorter than the names hides nothing beyond it.
    f.control->Init(kNames, {1, 0}, 4, 4);
    EXPECT_FALSE(combo->GetItemAt(1)->IsVisible());
    EXPECT_TRUE(combo->GetItemAt(30)->IsVisible());
}

TEST(LightControl, PanelsFollowTheEffect) {
    struct Case {
        uint8_t effect;
        bool options, brightness, speed, colour, custom, second, direction;
        const char* leftText;  // the left option's text, in the test language
    };
    // Each case names the panels shown for one effect; off (20) hides the whole options layout, so
    // its remaining fields are not checked.
    const Case cases[] = {
        {1, true, true, true, true, false, false, true, "Right to left"},
        {13, true, true, true, true, false, false, true, "Inwards"},
        {8, true, true, true, true, false, false, true, "Bottom to top"},
        {4, true, true, true, false, false, false, true, "Anticlockwise"},
        {6, true, true, false, true, false, false, false, nullptr},
        {20, false, false, false, false, false, false, false, nullptr},
        {28, true, true, false, false, true, false, false, nullptr},
        {29, true, true, false, false, false, true, true, "Anticlockwise"},
    };
    Fixture f;
    ASSERT_NE(f.control, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.effect));
        f.control->SetLightInfo(MakeRecord(c.effect, 4, 2, 0, 0, 0, 0, 0));
        EXPECT_EQ(f.Shown("lighteffect_layout"), c.options);
        if (!c.options) continue;
        EXPECT_EQ(f.Shown("deng_light_layout"), c.brightness);
        EXPECT_EQ(f.Shown("deng_speed_layout"), c.speed);
        EXPECT_EQ(f.Shown("light_color_tablayout"), c.colour);
        EXPECT_EQ(f.Shown("lightcustom_layout"), c.custom);
        EXPECT_FALSE(f.Shown("custom_color_layout"));
        EXPECT_EQ(f.Shown("light_combo_ZZCCmodeSelectLayout"), c.second);
        EXPECT_EQ(f.Shown("deng_direction_layout"), c.direction);
        if (c.leftText) {
            // The left direction option's text follows the effect: wave left to right, round wave
            // inwards, raindrop vertically, spectrum (4) and music (29) in turns.
            EXPECT_EQ(f.wnd.Find("deng_FXL_check")->GetText(), QString(c.leftText));
        }
    }
    // The buttons that colour the marked keys come with the keyboard's key colour effect.
    f.control->Init({"light_wave", "light_key_colours"}, {1, 1}, 4, 4);
    // With this two-name list, effect 1 is light_key_colours, so the panel follows the name at the
    // record's effect index: with the full list effect 1 is the wave, which showed no such panel.
    f.control->SetLightInfo(MakeRecord(1, 4, 2, 0, 0, 0, 0, 0));
    EXPECT_TRUE(f.Shown("custom_color_layout"));
    EXPECT_TRUE(f.Shown("custom_bright_color_btn") && f.Shown("custom_off_color_btn"));
    EXPECT_FALSE(f.Shown("deng_speed_layout"));
    f.control->SetLightInfo(MakeRecord(0, 4, 2, 0, 0, 0, 0, 0));
    EXPECT_FALSE(f.Shown("custom_color_layout"));
    // Restores the full list with every effect visible before the same-mode checks.
    f.control->Init(kNames, std::vector<uint8_t>(kNames.size(), 1), 4, 4);

    // "deng_same_mode": only with several devices, and only for effects all devices share.
    struct Same {
        bool multi;
        uint8_t effect;
        bool shown;
    };
    // Breathing (5) and flash (23) show the button with several devices, reactive (7) does not,
    // and a single device never shows it.
    for (const Same& s :
         {Same{true, 5, true}, Same{true, 23, true}, Same{true, 7, false}, Same{false, 5, false}}) {
        f.control->SetMultiDevice(s.multi);
        f.control->SetLightInfo(MakeRecord(s.effect, 4, 2, 0, 0, 0, 0, 0));
        EXPECT_EQ(f.Shown("deng_same_mode"), s.shown) << int(s.effect) << " " << s.multi;
    }
}

TEST(LightControl, UserColourReachesTheRecordBeforeThePageReadsIt) {
    Fixture f;
    ASSERT_NE(f.control, nullptr);
    f.control->SetLightInfo(MakeRecord(6, 4, 2, 0, 0, 0, 0, 0));
    CLightControlUI::Record got{};
    // Reads the record only when HandleNotify reports that it took the message, as the page does,
    // so the colour must already be in the record by then.
    f.wnd.onNotify = [&](TNotifyUI& msg) {
        // What the page does: the control first, then the record.
        if (f.control->HandleNotify(msg)) got = f.control->GetLightInfo();
    };
    static_cast<CColorPaletteUI*>(f.wnd.Find("deng_Color_Pallet"))
        ->SetSelectColorByUser(0xFF204060);
    // 0xFF204060 gives red 0x20, green 0x40 and blue 0x60 in entries 5 to 7, and the preview
    // swatch shows the same colour.
    EXPECT_EQ((std::array<uint8_t, 3>{got[5], got[6], got[7]}),
              (std::array<uint8_t, 3>{0x20, 0x40, 0x60}));
    EXPECT_EQ(f.wnd.Find("deng_color_show")->GetBkColor(), 0xFF204060u);

    auto* preset = static_cast<COptionUI*>(f.wnd.Find("color_option_7"));
    preset->Selected(true, true);
    const DWORD c = preset->GetBkColor();
    // A preset's background gives red from bits 16 to 23 and blue from the low byte.
    EXPECT_EQ(got[5], static_cast<uint8_t>(c >> 16));
    EXPECT_EQ(got[7], static_cast<uint8_t>(c));

    // Typed values past 255 are the brightest value, not a wrapped one.
    static_cast<CEditUI*>(f.wnd.Find("deng_edit_G"))->SetTextByUser("300");
    // Typed 300 is stored as 255, not as 300 minus 256.
    EXPECT_EQ(got[6], 255);
    // A preset or typed colour moves the palette to it: it never shows a stale colour.
    auto* palette = static_cast<CColorPaletteUI*>(f.wnd.Find("deng_Color_Pallet"));
    const QColor shown = UIUtils::ToQColor(palette->GetSelectColor());
    // The palette's selection may differ from the record by up to 3 in each channel.
    EXPECT_NEAR(shown.red(), got[5], 3);
    EXPECT_NEAR(shown.green(), 255, 3);
    EXPECT_NEAR(shown.blue(), got[7], 3);
}

TEST(LightControl, TwoPagesInOneWindowKeepTheirOwnChoices) {
    EnsureApp();
    RegisterCustomControls();
    // The same skin is included twice, so both controls carry the same child names and must be
    // told apart by searching inside each.
    TestWnd wnd(R"(<Window size="960,580">
  <HorizontalLayout name="root" bkcolor="#FF0C0E12">
    <Include source="XML/CustomControlXML/LightControl.xml"/>
    <Include source="XML/CustomControlXML/LightControl.xml"/>
  </HorizontalLayout>
</Window>)",
                "TwoLightControlsWnd");
    ASSERT_TRUE(wnd.Open());
    std::vector<CLightControlUI*> controls;
    // The callback returns false so the search goes on through every control while collecting both
    // light controls.
    wnd.GetPaintManager()->GetRoot()->FindControl([&](CControlUI* c) {
        if (auto* l = dynamic_cast<CLightControlUI*>(c)) controls.push_back(l);
        return false;
    });
    ASSERT_EQ(controls.size(), 2u);
    for (CLightControlUI* c : controls) {
        c->Init(kNames, std::vector<uint8_t>(kNames.size(), 1), 4, 4);
        c->SetLightInfo(MakeRecord(1, 4, 2, 1, 0, 0, 0, 0));  // wave, left to right
    }
    // The first page's user turns the wave round and picks a preset.
    auto find = [&](CLightControlUI* c, const char* name) {
        return static_cast<COptionUI*>(wnd.GetPaintManager()->FindSubControlByName(c, name));
    };
    find(controls[0], "deng_FXL_check")->Selected(true, true);
    find(controls[1], "color_option_3")->Selected(true, true);
    find(controls[0], "color_option_5")->Selected(true, true);
    // Choosing the left direction on the first control sets its direction to 0, while the second
    // keeps 1 with its right option and preset 3 still selected.
    EXPECT_EQ(controls[0]->GetLightInfo()[3], 0);
    EXPECT_EQ(controls[1]->GetLightInfo()[3], 1);
    EXPECT_TRUE(find(controls[1], "deng_FXR_check")->IsSelected());
    EXPECT_TRUE(find(controls[1], "color_option_3")->IsSelected());
}

// Builds a fresh fixture at the given DPI, shows a multi-device wave with preset 7, saves two
// grabs to the screenshot folder and returns the first; a missing control gives a null image.
QImage Shoot(int dpi) {
    Fixture f;
    if (!f.control) return QImage();
    f.wnd.GetPaintManager()->SetDPI(dpi);
    f.control->SetMultiDevice(true);
    f.control->SetLightInfo(MakeRecord(1, 3, 2, 1, 0, 0, 153, 255));
    static_cast<COptionUI*>(f.wnd.Find("color_option_7"))->Selected(true, false);
    QTest::qWait(30);
    const QImage shot = f.wnd.GetHWND()->grab().toImage();
    const QString dir = QString(TARVIX_UI_SHOT_DIR);
    QDir().mkpath(dir);
    shot.save(dir + QString("light_control_%1dpi.png").arg(dpi));
    // Breathing in colours with a second device connected: the multicolour panel and the
    // button that gives every device this lighting.
    f.control->SetLightInfo(MakeRecord(5, 4, 2, 1, 1, 0, 153, 255));
    QTest::qWait(30);
    f.wnd.GetHWND()->grab().toImage().save(dir +
                                           QString("light_control_multicolour_%1dpi.png").arg(dpi));
    return shot;
}

TEST(LightControl, ScreenshotsAt96And144DotsPerInch) {
    const QImage s96 = Shoot(96);
    const QImage s144 = Shoot(144);
    ASSERT_FALSE(s96.isNull());
    // At 144 DPI the window scales by 1.5: 712 by 280 becomes 1068 by 420.
    EXPECT_EQ(s96.size(), QSize(712, 280));
    EXPECT_EQ(s144.size(), QSize(1068, 420));
}

}  // namespace
