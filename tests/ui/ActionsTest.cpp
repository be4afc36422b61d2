// A user's actions without pointer positions, and list scrolling.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

// Two controls share the name "dup" and the hidden one comes first, so a lookup that ignored
// visibility would find the wrong twin. Options o1 and o2 share group "g" with o1 selected. The
// slider has sendmove on. The list is 100 pixels tall with itemheight 30, so the twenty items
// added later need about 600 pixels and must scroll.
const char* kSkin = R"(<Window size="400,400">
  <VerticalLayout name="root" childpadding="4">
    <Button name="dup" text="hidden twin" visible="false" height="20"/>
    <Button name="dup" text="shown twin" height="20"/>
    <Option name="o1" group="g" text="A" height="20" selected="true"/>
    <Option name="o2" group="g" text="B" height="20"/>
    <Combo name="combo" height="24"><ListLabelElement text="x"/><ListLabelElement text="y"/></Combo>
    <Slider name="live" height="20" sendmove="true"/>
    <Edit name="edit" height="24"/>
    <List name="list" height="100" itemheight="30"/>
  </VerticalLayout></Window>)";

TEST(Actions, DoWhatTheUserWouldWithTheSameNotifications) {
    EnsureApp();
    TestWnd wnd(kSkin);
    ASSERT_TRUE(wnd.Open());
    CPaintManagerUI* pm = wnd.GetPaintManager();
    // FindVisible has to pass over the hidden twin declared first; a name that no control has
    // gives nullptr, as the next check expects.
    CControlUI* dup = UIActions::FindVisible(pm, "dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->GetText(), "shown twin");
    EXPECT_EQ(UIActions::FindVisible(pm, "none"), nullptr);

    // The record is cleared before each action so that Count and Types only see what that one
    // action raised.
    wnd.seen.clear();
    EXPECT_TRUE(UIActions::Click(dup));
    EXPECT_EQ(wnd.Count("click"), 1);

    wnd.seen.clear();
    EXPECT_TRUE(UIActions::SetChecked(wnd.Find("o2"), true));
    // Checking an unselected option raises click first and selectchanged second, as a real click
    // would.
    EXPECT_EQ(wnd.Types(), (std::vector<QString>{"click", "selectchanged"}));
    EXPECT_TRUE(UIActions::SetChecked(wnd.Find("o2"), true));  // already: nothing sent
    // Still the two notifications from the first call: the repeated call returned true but sent
    // nothing.
    EXPECT_EQ(wnd.seen.size(), 2u);
    EXPECT_FALSE(UIActions::SetChecked(wnd.Find("o2"), false));  // a group keeps one

    wnd.seen.clear();
    EXPECT_TRUE(UIActions::Select(wnd.Find("combo"), 1));
    // Index 5 is past the combo's two items, so the call fails and sends nothing; only the first
    // call's itemselect is counted.
    EXPECT_FALSE(UIActions::Select(wnd.Find("combo"), 5));
    ASSERT_EQ(wnd.Count("itemselect"), 1);
    EXPECT_EQ(wnd.Last("itemselect")->wParam, 1u);

    wnd.seen.clear();
    EXPECT_TRUE(UIActions::SetValue(wnd.Find("live"), 30));
    EXPECT_EQ(wnd.Types(), (std::vector<QString>{"movevaluechanged", "valuechanged"}));

    wnd.seen.clear();
    EXPECT_TRUE(UIActions::SetText(wnd.Find("edit"), "hello"));
    // The filter is needed because the whole window's record also holds the other control's
    // killfocus.
    std::vector<QString> editTypes;  // the control focused before also hears it lose focus
    for (const Seen& s : wnd.seen)
        if (s.sender == "edit") editTypes.push_back(s.type);
    EXPECT_EQ(editTypes, (std::vector<QString>{"setfocus", "textchanged", "killfocus"}));
    EXPECT_EQ(wnd.Find("edit")->GetText(), "hello");

    // Describe reads back the state the actions left: cursel 1 and text "y" come from the Select
    // call above.
    const QVariantMap combo = UIActions::Describe(wnd.Find("combo"));
    EXPECT_EQ(combo["class"].toString(), "Combo");
    EXPECT_EQ(combo["cursel"].toInt(), 1);
    EXPECT_EQ(combo["items"].toStringList(), (QStringList{"x", "y"}));
    EXPECT_EQ(combo["text"].toString(), "y");
    EXPECT_EQ(UIActions::Describe(wnd.Find("live"))["value"].toInt(), 30);
    EXPECT_TRUE(UIActions::Describe(nullptr).isEmpty());
}

TEST(Actions, ListScrollsToTheSelectionAndWithTheWheel) {
    EnsureApp();
    TestWnd wnd(kSkin);
    ASSERT_TRUE(wnd.Open());
    auto* list = static_cast<CListUI*>(wnd.Find("list"));
    for (int i = 0; i < 20; ++i) {
        auto* item = new CListLabelElementUI;
        item->SetText(QString("item %1").arg(i));
        list->Add(item);
    }
    // Twenty items of 30 pixels in a 100-pixel list give a positive scroll range, starting at the
    // top.
    EXPECT_GT(list->GetScrollRange(), 0);
    EXPECT_EQ(list->GetScrollPos(), 0);
    // Selecting item 15 must scroll it into view: its top and bottom then fall inside the list's
    // height.
    ASSERT_TRUE(UIActions::Select(list, 15));
    EXPECT_GT(list->GetScrollPos(), 0);
    const QRect shown = list->GetItemAt(15)->geometry();
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), list->height());
    const int before = list->GetScrollPos();
    QTest::mouseMove(list->GetItemAt(15), QPoint(5, 5));
    // An angle delta of (0, 120) is one notch of the wheel turned away from the user, which
    // scrolls up, so the position must drop below the one reached by selecting.
    QWheelEvent wheel(QPointF(5, 5), list->GetItemAt(15)->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the item, not the list, so the wheel has to reach the list's scrolling
    // from a child.
    QApplication::sendEvent(list->GetItemAt(15), &wheel);
    EXPECT_LT(list->GetScrollPos(), before);
}

}  // namespace
