// Every text of the keyboard page and of the small windows, in English and in Chinese, at 96
// and at 144 dots per inch: none cut where it is drawn, each readable against what lies behind
// it, and the small windows at the main window's scale. Pictures of each go to the build tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QPixmap>
#include <memory>

#include "AppTestSupport.h"
#include "TextChecks.h"
#include "app/AuxWindows.h"
#include "app/CMainWnd.h"
#include "app/CTarvixUSBDevice.h"
#include "keyboard/IKeyboardPage.h"
#include "ui/CComboUI.h"
#include "ui/CMenuWnd.h"
#include "ui/CResourceManager.h"
#include "ui/UITextFit.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

struct Setting {
    const char* language;  // "en" or "cn", as the language files are named
    int dpi;
    QString Name() const { return QStringLiteral("%1_%2dpi").arg(language).arg(dpi); }
};
constexpr Setting kSettings[] = {{"en", 96}, {"en", 144}, {"cn", 96}, {"cn", 144}};

class TextsAndScale : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        devices = std::make_unique<VirtualDeviceSet>((TempFolder() + "/vhid").toStdString());
        wnd = std::make_unique<CMainWnd>();
        wnd->SetQuitOnClose(false);
        ASSERT_TRUE(
            wnd->Create(static_cast<QWidget*>(nullptr), "tarvix", WS_POPUP, 0, 0, 0, 1000, 640));
        ASSERT_TRUE(PumpUntil([&] { return wnd->GetHWND()->isVisible(); }));
        ASSERT_TRUE(devices->Plug("keyboard"));
        ASSERT_TRUE(PumpUntil([&] {
            CControlUI* key = Find("key_0");
            CControlUI* panel = Find("device_key_light");
            return key && key->isVisibleTo(wnd->GetHWND()) && panel &&
                   panel->GetUserData() == QLatin1String("mapped");
        })) << "the keyboard's page is shown and mapped";
    }
    void TearDown() override {
        Apply({"en", 96});
        wnd.reset();
        devices->UnplugAll();
        PumpUntil([] { return false; }, 50);
    }

    // On the keyboard's page first: the mouse page has controls of the same names.
    CControlUI* Find(const char* name) {
        CPaintManagerUI* pm = wnd->GetPaintManager();
        if (CControlUI* page = pm->FindControl(QStringLiteral("device_page_keyboard")))
            if (CControlUI* c = pm->FindSubControlByName(page, QString::fromLatin1(name)))
                return c;
        return pm->FindControl(QString::fromLatin1(name));
    }
    CControlUI* Root() { return wnd->GetPaintManager()->GetRoot(); }

    // The language and scale as the program sets them: texts reloaded, the page's own texts
    // written again, the window laid out at 96 dpi and then scaled.
    void Apply(const Setting& s) {
        CResourceManager* resources = CResourceManager::GetInstance();
        resources->LoadLanguage(QStringLiteral("lan_%1.xml").arg(s.language));
        resources->ReloadText();
        if (auto* page = dynamic_cast<IKeyboardPage*>(wnd ? wnd->GetCurrentDevice() : nullptr))
            page->RefreshPage();
        CPaintManagerUI::SetAllDPI(96);
        if (wnd) wnd->ResizeClient(1000, 640);
        CPaintManagerUI::SetAllDPI(s.dpi);
        Settle();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Misfits and faint texts of `root` (a window's), noted with where they were seen.
    void Check(CControlUI* root, const QString& where, bool readability) {
        for (const TextMisfit& m : FindTextMisfits(root))
            ADD_FAILURE() << where.toStdString() << ": cut: " << m.Describe().toStdString();
        if (!readability) return;
        const QImage image = root->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const FaintText& f : FindFaintTexts(root, image))
            ADD_FAILURE() << where.toStdString() << ": faint: " << f.Describe().toStdString();
    }
    void Shot(QWidget* window, const QString& file) {
        EXPECT_TRUE(window->grab().save(ShotPath(file))) << file.toStdString();
    }
    void Choose(const char* combo, int index) {
        auto* c = static_cast<CComboUI*>(Find(combo)->GetInterface(QStringLiteral("Combo")));
        c->SelectItem(index);
        Settle();
    }
    int Count(const char* combo) {
        return static_cast<CComboUI*>(Find(combo)->GetInterface(QStringLiteral("Combo")))
            ->GetCount();
    }

    std::unique_ptr<VirtualDeviceSet> devices;
    std::unique_ptr<CMainWnd> wnd;
};

constexpr int kWaveEffect = 1;
constexpr int kMacroFunction = 9;

TEST_F(TextsAndScale, KeyboardPageTabsFitAndReadInBothLanguagesAndScales) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.Name().toStdString());
        Apply(s);
        // Lighting: every effect shows its own options.
        ASSERT_TRUE(Find("deng_Op_tab")->Activate());
        for (int effect = 0; effect < Count("light_combo_modeSelect"); ++effect) {
            Choose("light_combo_modeSelect", effect);
            Check(Root(), QStringLiteral("lighting, effect %1").arg(effect), false);
        }
        Choose("light_combo_modeSelect", kWaveEffect);
        Check(Root(), QStringLiteral("lighting"), true);
        Shot(wnd->GetHWND(), QStringLiteral("keyboard_lighting_%1.png").arg(s.Name()));

        // Keys: the hint before a key is chosen, then every function's controls.
        ASSERT_TRUE(Find("key_Op_tab")->Activate());
        Settle();
        Check(Root(), QStringLiteral("keys, no key chosen"), true);
        ASSERT_TRUE(Find("key_0")->Activate());
        for (int function = 0; function < Count("keyset_function_combo"); ++function) {
            Choose("keyset_function_combo", function);
            Check(Root(), QStringLiteral("keys, function %1").arg(function), false);
        }
        Choose("keyset_function_combo", kMacroFunction);
        Choose("keyset_macro_over_combo", 1);  // repeated a number of times: the count shows
        Check(Root(), QStringLiteral("keys"), true);
        Shot(wnd->GetHWND(), QStringLiteral("keyboard_keys_%1.png").arg(s.Name()));
        Choose("keyset_function_combo", 0);

        ASSERT_TRUE(Find("system_Op_tab")->Activate());
        Settle();
        Check(Root(), QStringLiteral("system"), true);
        Shot(wnd->GetHWND(), QStringLiteral("keyboard_system_%1.png").arg(s.Name()));
    }
}

TEST_F(TextsAndScale, MousePageTabsFitAndReadInBothLanguagesAndScales) {
    ASSERT_TRUE(devices->Plug("mouse"));
    CPaintManagerUI* pm = wnd->GetPaintManager();
    CControlUI* page = pm->FindControl(QStringLiteral("device_page_mouse"));
    CControlUI* entry = pm->FindControl(QStringLiteral("device_entry_mouse"));
    ASSERT_TRUE(page && entry);
    ASSERT_TRUE(PumpUntil([&] { return entry->IsVisible(); })) << "the mouse arrived";
    auto on = [&](const char* name) {
        return pm->FindSubControlByName(page, QString::fromLatin1(name));
    };
    auto* select = pm->FindSubControlByName(entry, QStringLiteral("device_select"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->Activate());
    ASSERT_TRUE(PumpUntil([&] { return page->isVisibleTo(wnd->GetHWND()); }));
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.Name().toStdString());
        Apply(s);
        ASSERT_TRUE(on("deng_Op_tab")->Activate());
        Settle();
        Check(Root(), QStringLiteral("mouse lighting"), true);
        ASSERT_TRUE(on("key_Op_tab")->Activate());
        Settle();
        Check(Root(), QStringLiteral("mouse keys"), true);
        ASSERT_TRUE(on("system_Op_tab")->Activate());
        // DPI stages, then report rate and pointer. (The fire-key panel scrolls within its tab,
        // so its lower rows are out of view by design; its own test looks at it whole.)
        for (int tab = 0; tab < 2; ++tab) {
            ASSERT_TRUE(on(QStringLiteral("mouse_device_seting_option_%1").arg(tab).toLatin1())
                            ->Activate());
            Settle();
            Check(Root(), QStringLiteral("mouse performance %1").arg(tab), true);
        }
        Shot(wnd->GetHWND(), QStringLiteral("mouse_performance_%1.png").arg(s.Name()));
    }
}

TEST_F(TextsAndScale, SmallWindowsFollowTheMainWindowsScaleAndFit) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.Name().toStdString());
        Apply(s);
        const int dpi = s.dpi;

        // About: modal; looked at while it is open.
        bool aboutSeen = false;
        Later([&] {
            auto* about = OpenWindow<CAboutWnd>("AboutWnd");
            ASSERT_NE(about, nullptr);
            Settle();
            EXPECT_EQ(about->GetPaintManager()->GetDPI(), dpi);
            EXPECT_EQ(about->GetHWND()->size(), QSize(400, 300) * dpi / 96);
            Check(about->GetPaintManager()->GetRoot(), "about", true);
            Shot(about->GetHWND(), QStringLiteral("about_window_%1.png").arg(s.Name()));
            aboutSeen = true;
            about->Close(IDCANCEL);
        });
        wnd->OpenAboutWindow();
        EXPECT_TRUE(aboutSeen);

        // Skin: both of its pages.
        OpenSkinWindow(wnd.get(), Find("skinbtn"));
        auto* skin = OpenWindow<CSkinFrame>("UISkinFrame");
        ASSERT_NE(skin, nullptr);
        Settle();
        EXPECT_EQ(skin->GetPaintManager()->GetDPI(), dpi);
        Check(skin->GetPaintManager()->GetRoot(), "skin, images", true);
        Shot(skin->GetHWND(), QStringLiteral("skin_window_%1.png").arg(s.Name()));
        skin->GetPaintManager()->FindControl("skin_color")->Activate();
        Settle();
        Check(skin->GetPaintManager()->GetRoot(), "skin, colours", true);
        skin->Close(IDCANCEL);
        PumpUntil([] { return OpenWindow<CSkinFrame>("UISkinFrame") == nullptr; });

        // A question, with both buttons.
        bool messageSeen = false;
        Later([&] {
            auto* msg = OpenWindow<CMsgWnd>("MsgWnd");
            ASSERT_NE(msg, nullptr);
            Settle();
            EXPECT_EQ(msg->GetPaintManager()->GetDPI(), dpi);
            Check(msg->GetPaintManager()->GetRoot(), "message", true);
            Shot(msg->GetHWND(), QStringLiteral("message_window_%1.png").arg(s.Name()));
            messageSeen = true;
            msg->Close(0);
        });
        CMsgWnd::ShowMessage(wnd.get(), QString(), QStringLiteral("message_text_22"), dpi, true, 1);
        EXPECT_TRUE(messageSeen);

        // The tray menu.
        CMenuWnd* menu = CMenuWnd::CreateMenu(wnd.get(), QStringLiteral("menu.xml"),
                                              wnd->GetHWND()->geometry().center());
        ASSERT_NE(menu, nullptr);
        Settle();
        EXPECT_EQ(menu->GetPaintManager()->GetDPI(), dpi);
        Check(menu->GetPaintManager()->GetRoot(), "menu", true);
        Shot(menu->GetHWND(), QStringLiteral("tray_menu_%1.png").arg(s.Name()));
        QPointer<QWidget> menuHost = menu->GetHWND();
        menu->Close(IDCANCEL);
        PumpUntil([&] { return menuHost.isNull(); });
    }
}

}  // namespace
