// Interface language, popup menus and the tray icon.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

TEST(Language, ReloadTextSwitchesTextsAndTooltipsOfOpenWindows) {
    EnsureApp();
    CResourceManager* rm = CResourceManager::GetInstance();
    // Naming the language and loading its file are separate calls; controls marked
    // resourcetext="true" then take their text and tooltip as keys into the loaded file.
    rm->SetLanguage("English");
    ASSERT_TRUE(rm->LoadLanguage("lang/en.xml"));
    TestWnd wnd(R"(<Window size="300,100"><VerticalLayout name="root" bkcolor="#FF111318">
        <Label name="title" text="title_text" tooltip="tip_text" resourcetext="true" height="40"/>
        <Label name="plain" text="title_text" height="40"/></VerticalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    CControlUI* title = wnd.Find("title");
    EXPECT_EQ(title->GetText(), "Lighting");
    EXPECT_EQ(title->GetToolTip(), "Change the effect");
    EXPECT_EQ(wnd.Find("plain")->GetText(), "title_text");  // not a language key
    const QImage before = wnd.GetHWND()->grab().toImage();

    // Switching takes three steps: set the name, load the new file, then ReloadText, which
    // rewrites the texts and tooltips of controls already open.
    rm->SetLanguage("Deutsch");
    ASSERT_TRUE(rm->LoadLanguage("lang/de.xml"));
    rm->ReloadText();
    EXPECT_EQ(rm->GetLanguage(), "Deutsch");
    EXPECT_EQ(title->GetText(), "Beleuchtung");
    EXPECT_EQ(title->GetToolTip(), "Effekt ändern");
    EXPECT_NE(wnd.GetHWND()->grab().toImage(), before);  // the window shows the new text

    // A missing language file keeps the current texts; an unknown id shows itself.
    EXPECT_FALSE(rm->LoadLanguage("lang/xx.xml"));
    // The failed load of the missing file left the German texts in place.
    EXPECT_EQ(title->GetText(), "Beleuchtung");
    EXPECT_EQ(rm->GetText("no_such_id"), "no_such_id");
}

TEST(Menu, ChosenItemReachesTheOwnerAsMessage1145WithARecordItReleases) {
    EnsureApp();
    CResourceManager::GetInstance()->LoadLanguage("lang/en.xml");
    TestWnd owner(R"(<Window size="300,200"><VerticalLayout name="root"/></Window>)");
    std::vector<MenuCmd> chosen;
    // Message 1145 carries a heap-allocated MenuCmd in wParam. The handler takes ownership through
    // unique_ptr, so it is freed after a copy is stored, and it marks the message handled. Any
    // other message returns 0 without being handled.
    owner.onMessage = [&](UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
        if (m != 1145) return 0;
        handled = true;
        std::unique_ptr<MenuCmd> cmd(reinterpret_cast<MenuCmd*>(w));  // the owner releases it
        chosen.push_back(*cmd);
        return 0;
    };
    ASSERT_TRUE(owner.Open());
    // CreateMenu takes a global point; the check below expects the menu's top-left corner exactly
    // there.
    const QPoint at = owner.GetHWND()->mapToGlobal(QPoint(20, 20));

    CMenuWnd* menu = CMenuWnd::CreateMenu(&owner, "menu.xml", at);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu->GetHWND()));
    EXPECT_EQ(menu->GetHWND()->pos(), at);
    auto* exit = menu->GetPaintManager()->FindControl("menu_exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetText(), "Exit");
    ClickAt(exit);
    // Delivery is polled with WaitFor instead of being checked right after the click.
    ASSERT_TRUE(WaitFor([&] { return chosen.size() == 1; }));
    EXPECT_EQ(chosen[0].szName, "menu_exit");
    EXPECT_EQ(chosen[0].szText, "Exit");

    // A disabled item cannot be chosen; a checked one reports its mark.
    menu = CMenuWnd::CreateMenu(&owner, "menu.xml", at);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->ChooseItem("menu_off"));
    EXPECT_TRUE(menu->ChooseItem("menu_sync"));
    ASSERT_TRUE(WaitFor([&] { return chosen.size() == 2; }));
    EXPECT_EQ(chosen[1].szName, "menu_sync");
    EXPECT_TRUE(chosen[1].bChecked);

    // Dismissed without a choice: nothing reaches the owner.
    menu = CMenuWnd::CreateMenu(&owner, "menu.xml", at);
    ASSERT_NE(menu, nullptr);
    menu->GetHWND()->close();
    QTest::qWait(30);
    EXPECT_EQ(chosen.size(), 2u);
    // Markup that is not a menu gives no menu window.
    EXPECT_EQ(CMenuWnd::CreateMenu(&owner, "<Window><Label/></Window>", at), nullptr);
}

TEST(Tray, WithoutATrayHostNothingShowsButClicksWouldBeDelivered) {
    EnsureApp();
    TestWnd owner(R"(<Window size="200,100"><VerticalLayout name="root"/></Window>)");
    std::vector<LPARAM> mouse;
    // WM_USER + 1 is the tray's callback message here; its lParam names the mouse event.
    owner.onMessage = [&](UINT m, WPARAM, LPARAM l, bool& handled) -> LRESULT {
        if (m == WM_USER + 1) {
            mouse.push_back(l);
            handled = true;
        }
        return 0;
    };
    ASSERT_TRUE(owner.Open());
    CTrayIcon tray;
    EXPECT_FALSE(tray.CreateTrayIcon(&owner, "img/logo.svg", "Tarvix"));  // offscreen: no host
    EXPECT_FALSE(tray.Enabled());
    EXPECT_FALSE(tray.IsVisible());
    // Without a tray host the new tooltip cannot be shown, so the call fails, yet the next check
    // expects the text to be kept.
    EXPECT_FALSE(tray.SetTooltipText("Tarvix 2"));
    EXPECT_EQ(tray.GetTooltipText(), "Tarvix 2");
    tray.SetShowIcon();
    // Activation 0 must arrive as WM_LBUTTONUP and activation 1 as WM_RBUTTONUP, in that order.
    tray.OnActivated(0);
    tray.OnActivated(1);
    ASSERT_TRUE(WaitFor([&] { return mouse.size() == 2; }));
    EXPECT_EQ(mouse[0], WM_LBUTTONUP);
    EXPECT_EQ(mouse[1], WM_RBUTTONUP);
}

}  // namespace
