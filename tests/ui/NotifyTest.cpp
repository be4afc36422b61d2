// Notifications raised by real input sent to the controls.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>

#include "UiTestSupport.h"

namespace {

// One of each control that raises notifications: a disabled button, a two-option group with opt1
// selected, a checkbox, a combo and a list whose items carry userdata, two sliders that differ
// only in sendmove, a free edit and a digits-only edit limited to four characters, and a colour
// palette.
const char* kControls = R"(<Window size="520,420">
  <VerticalLayout name="root" bkcolor="#FF111318" inset="10,10,10,10" childpadding="6">
    <HorizontalLayout height="30" childpadding="6">
      <Button name="btn" text="Go"/>
      <Button name="off" text="Off" enabled="false"/>
      <Option name="opt1" group="g" text="A" selected="true"/>
      <Option name="opt2" group="g" text="B"/>
      <CheckBox name="chk" text="C"/>
    </HorizontalLayout>
    <Combo name="combo" height="30">
      <ListLabelElement text="Zero" userdata="z"/>
      <ListLabelElement text="One" userdata="o"/>
      <ListLabelElement text="Two" userdata="t"/>
    </Combo>
    <Slider name="slow" height="24" min="0" max="100" value="0"/>
    <Slider name="live" height="24" min="0" max="100" value="0" sendmove="true"/>
    <Edit name="edit" height="30"/>
    <Edit name="num" height="30" numberonly="true" maxchar="4"/>
    <List name="list" height="100">
      <ListLabelElement name="li0" text="first" userdata="u0"/>
      <ListLabelElement name="li1" text="second" userdata="u1"/>
    </List>
    <ColorPalette name="pal" height="60"/>
  </VerticalLayout></Window>)";

// Each test gets a fresh window; the record is cleared after Open so that notifications raised
// while opening are not counted.
class Notify : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        wnd = std::make_unique<TestWnd>(kControls);
        ASSERT_TRUE(wnd->Open());
        wnd->seen.clear();
    }
    std::unique_ptr<TestWnd> wnd;
};

TEST_F(Notify, ClickOnButtonOnlyWhenReleasedOverItAndEnabled) {
    ClickAt(wnd->Find("btn"));
    ASSERT_EQ(wnd->Count("click"), 1);
    EXPECT_EQ(wnd->Last("click")->sender, "btn");
    // A click on a disabled button raises nothing, so the count stays at 1.
    ClickAt(wnd->Find("off"));
    EXPECT_EQ(wnd->Count("click"), 1);
    // Pressed on the button, released outside: no click.
    CControlUI* btn = wnd->Find("btn");
    // A press inside the button followed by a release 40 pixels to its left must not count as a
    // click.
    PressAt(btn, QPoint(5, 5));
    MoveTo(btn, QPoint(-40, 5));
    ReleaseAt(btn, QPoint(-40, 5));
    EXPECT_EQ(wnd->Count("click"), 1);
}

TEST_F(Notify, OptionGroupSelectsOneAndReportsOnlyTheNewOne) {
    auto* opt1 = static_cast<COptionUI*>(wnd->Find("opt1"));
    auto* opt2 = static_cast<COptionUI*>(wnd->Find("opt2"));
    ClickAt(opt2);
    EXPECT_TRUE(opt2->IsSelected());
    EXPECT_FALSE(opt1->IsSelected());
    ASSERT_EQ(wnd->Count("selectchanged"), 1);
    EXPECT_EQ(wnd->Last("selectchanged")->sender, "opt2");
    // Clicking an option also raises a plain click next to the selectchanged.
    EXPECT_EQ(wnd->Count("click"), 1);
    ClickAt(opt2);  // already selected in its group: stays, no change reported
    EXPECT_TRUE(opt2->IsSelected());
    EXPECT_EQ(wnd->Count("selectchanged"), 1);
    auto* chk = static_cast<CCheckBoxUI*>(wnd->Find("chk"));
    ClickAt(chk);
    ClickAt(chk);
    EXPECT_FALSE(chk->GetCheck());
    // Three selectchanged in all: one from opt2, then one for each checkbox toggle, on and then
    // off. Unlike an option in its group, the checkbox reports both directions.
    EXPECT_EQ(wnd->Count("selectchanged"), 3);
}

TEST_F(Notify, ComboDropDownItemSelectCarriesIndexAndUserData) {
    auto* combo = static_cast<CComboUI*>(wnd->Find("combo"));
    QString chosenData;
    // The handler runs when itemselect arrives and reads the current selection's userdata, so the
    // selection must already be updated before the notification goes out.
    wnd->onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == UINOTIFY_ITEMSELECT && msg.pSender == combo)
            chosenData = combo->GetItemAt(combo->GetCurSel())->GetUserData();
    };
    ClickAt(combo);
    ASSERT_TRUE(combo->IsDropDownOpen());
    CControlUI* item = combo->GetItemAt(2);
    // The popup lays its items out after it opens, so the item is waited for until it is visible
    // with a width before it is clicked.
    ASSERT_TRUE(WaitFor([&] { return item->isVisible() && item->width() > 0; }));
    EXPECT_NE(item->window(), wnd->GetHWND());  // shown in the popup
    ClickAt(item);
    ASSERT_EQ(wnd->Count("itemselect"), 1);
    EXPECT_EQ(wnd->Last("itemselect")->sender, "combo");
    // wParam is the chosen index, 2; the test expects lParam to be -1 here.
    EXPECT_EQ(wnd->Last("itemselect")->wParam, 2u);
    EXPECT_EQ(wnd->Last("itemselect")->lParam, -1);
    EXPECT_EQ(chosenData, "t");
    EXPECT_EQ(combo->GetText(), "Two");
    EXPECT_TRUE(WaitFor([&] { return !combo->IsDropDownOpen(); }));
    // The items came home with their data.
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetItemAt(1)->GetUserData(), "o");
}

TEST_F(Notify, ListSelectClickAndActivate) {
    auto* list = static_cast<CListUI*>(wnd->Find("list"));
    // One click on an item raises itemselect from the list itself, with the index in wParam, and
    // itemclick from the item.
    ClickAt(wnd->Find("li1"));
    ASSERT_EQ(wnd->Count("itemselect"), 1);
    EXPECT_EQ(wnd->Last("itemselect")->sender, "list");
    EXPECT_EQ(wnd->Last("itemselect")->wParam, 1u);
    EXPECT_EQ(list->GetItemAt(list->GetCurSel())->GetUserData(), "u1");
    EXPECT_EQ(wnd->Last("itemclick")->sender, "li1");
    // A double click raises itemactivate from the item and also moves the selection to it, index
    // 0.
    DoubleClickAt(wnd->Find("li0"));
    EXPECT_EQ(wnd->Last("itemactivate")->sender, "li0");
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(Notify, SliderMovesReportOnlyWithSendMoveAndReleaseReportsValue) {
    for (const char* name : {"slow", "live"}) {
        wnd->seen.clear();
        auto* s = static_cast<CSliderUI*>(wnd->Find(name));
        // Press at a quarter of the width, drag through the half to three quarters and release
        // there. On a 0..100 slider that ends near 75, within 3 for the thumb and rounding.
        const int y = s->height() / 2;
        PressAt(s, QPoint(s->width() / 4, y));
        MoveTo(s, QPoint(s->width() / 2, y));
        MoveTo(s, QPoint(s->width() * 3 / 4, y));
        ReleaseAt(s, QPoint(s->width() * 3 / 4, y));
        const bool live = QString(name) == "live";
        // Only the sendmove slider reports values during the drag; both report valuechanged once,
        // as the very last notification, on release.
        EXPECT_EQ(wnd->Count("movevaluechanged") > 0, live) << name;
        ASSERT_EQ(wnd->Count("valuechanged"), 1) << name;
        EXPECT_EQ(wnd->Types().back(), "valuechanged") << name;
        EXPECT_NEAR(s->GetValue(), 75, 3) << name;
    }
}

TEST_F(Notify, EditTypingFocusAndLimits) {
    auto* edit = static_cast<CEditUI*>(wnd->Find("edit"));
    ClickAt(edit);
    ASSERT_EQ(wnd->Count("setfocus"), 1);
    EXPECT_EQ(wnd->Last("setfocus")->sender, "edit");
    QTest::keyClicks(edit->GetLineEdit(), "hi");
    // One textchanged for each character typed: two for "hi".
    EXPECT_EQ(wnd->Count("textchanged"), 2);
    EXPECT_EQ(edit->GetText(), "hi");
    QTest::keyClick(edit->GetLineEdit(), Qt::Key_Return);
    EXPECT_EQ(wnd->Last("return")->sender, "edit");
    auto* num = static_cast<CEditUI*>(wnd->Find("num"));
    ClickAt(num);
    // Clicking the second edit moves the focus: the first reports killfocus and the second
    // setfocus.
    EXPECT_EQ(wnd->Last("killfocus")->sender, "edit");
    EXPECT_EQ(wnd->Last("setfocus")->sender, "num");
    QTest::keyClicks(num->GetLineEdit(), "12a345");
    // "12a345": the 'a' is refused by numberonly, and maxchar 4 cuts the remaining "12345" to
    // "1234".
    EXPECT_EQ(num->GetText(), "1234");
    // Code sets text silently; the user-like entry point reports it.
    const int before = wnd->Count("textchanged");
    // SetText from code raises no textchanged; SetTextByUser raises exactly one and sets the text.
    edit->SetText("quiet");
    EXPECT_EQ(wnd->Count("textchanged"), before);
    edit->SetTextByUser("loud");
    EXPECT_EQ(wnd->Count("textchanged"), before + 1);
    EXPECT_EQ(edit->GetText(), "loud");
}

TEST_F(Notify, ColorPaletteReportsTheChosenColourOnRelease) {
    auto* pal = static_cast<CColorPaletteUI*>(wnd->Find("pal"));
    // Pressing near the top-right corner raises nothing yet; the colour is reported only on
    // release, with wParam equal to the palette's selected colour.
    PressAt(pal, QPoint(pal->width() - 12, 12));
    EXPECT_EQ(wnd->Count("colorchanged"), 0);
    ReleaseAt(pal, QPoint(pal->width() - 12, 12));
    ASSERT_EQ(wnd->Count("colorchanged"), 1);
    EXPECT_EQ(static_cast<DWORD>(wnd->Last("colorchanged")->wParam), pal->GetSelectColor());
}

TEST_F(Notify, ControlTimersReachTheControlUntilKilled) {
    CControlUI* btn = wnd->Find("btn");
    CPaintManagerUI* pm = wnd->GetPaintManager();
    // Timer id 7 fires every 5 ms and reaches the test as a "timer" notification from btn with the
    // id in wParam.
    ASSERT_TRUE(pm->SetTimer(btn, 7, 5));
    ASSERT_TRUE(WaitFor([&] { return wnd->Count("timer") >= 2; }));
    EXPECT_EQ(wnd->Last("timer")->sender, "btn");
    EXPECT_EQ(wnd->Last("timer")->wParam, 7u);
    EXPECT_TRUE(pm->KillTimer(btn, 7));
    const int n = wnd->Count("timer");
    // After KillTimer, 40 ms (eight periods) must pass without a single further tick.
    QTest::qWait(40);
    EXPECT_EQ(wnd->Count("timer"), n);
}

TEST_F(Notify, WindowSizeFollowsResize) {
    wnd->GetHWND()->resize(600, 450);
    // Resizing the window raises windowsize, and the root is laid out to the full new size.
    EXPECT_TRUE(WaitFor([&] { return wnd->Count("windowsize") > 0; }));
    EXPECT_EQ(wnd->Find("root")->GetPos().size(), QSize(600, 450));
}

// Virtual windows receive the notifications of their part of the window.
class Pump : public CNotifyPump {
public:
    // Records the type of each notification routed to this pump, in order of arrival.
    void Notify(TNotifyUI& msg) override { types.push_back(msg.sType); }
    std::vector<QString> types;
};

TEST(NotifyRouting, VirtualWindowPumpAndAsyncAndFilters) {
    EnsureApp();
    TestWnd wnd(R"(<Window size="200,100"><VerticalLayout name="root">
        <HorizontalLayout virtualwnd="page"><Button name="inner" text="x"/></HorizontalLayout>
        <Button name="outer" text="y"/></VerticalLayout></Window>)");
    Pump pump;
    ASSERT_TRUE(wnd.Open());
    // The pump is bound to the "page" name after Open; the inner button sits inside the layout
    // that carries virtualwnd="page".
    ASSERT_TRUE(wnd.AddVirtualWnd("page", &pump));
    ClickAt(wnd.Find("inner"));
    ClickAt(wnd.Find("outer"));
    // The inner button's click (and its focus changes) go to the pump, the outer's do not.
    EXPECT_EQ(std::count(pump.types.begin(), pump.types.end(), "click"), 1);
    EXPECT_EQ(wnd.Last("click")->sender, "outer");
    // Asynchronous notifications arrive later, not at all when the sender is gone.
    wnd.seen.clear();
    CControlUI* outer = wnd.Find("outer");
    // With the last argument true the notification is queued: it is not there right after the call
    // and arrives once events are processed.
    wnd.GetPaintManager()->SendNotify(outer, "later", 1, 2, true);
    EXPECT_EQ(wnd.Count("later"), 0);
    EXPECT_TRUE(WaitFor([&] { return wnd.Count("later") == 1; }));
    wnd.GetPaintManager()->SendNotify(outer, "never", 0, 0, true);
    // Remove only detaches outer, and the test deletes it itself before the queue runs; the queued
    // "never" must then be dropped rather than delivered for a deleted sender.
    static_cast<CContainerUI*>(wnd.Find("root"))->Remove(outer);
    delete outer;
    QTest::qWait(20);
    EXPECT_EQ(wnd.Count("never"), 0);
}

}  // namespace
