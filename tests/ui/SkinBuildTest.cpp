// Building control trees from skins, finding controls, layouts and scaling.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

// Only the class name sets this apart. The window's CreateControl hook returns it for a "Swatch"
// tag.
class SwatchUI : public CControlUI {
public:
    QString GetClass() const override { return "Swatch"; }
};

// Reaches the tree only through the control factory, which covers the fallback after the window's
// hook.
class RegisteredUI : public CLabelUI {
public:
    QString GetClass() const override { return "Registered"; }
};

TEST(SkinBuild, TreeFromFileWithIncludesDefaultsFontsAndCustomTags) {
    EnsureApp();
    // The registration must come before the skin is built, or the "Registered" tag would find no
    // maker.
    CControlFactory::GetInstance()->Regist<RegisteredUI>("Registered");
    // Loads the resource index, so the window can take the id "XML_BUILD" instead of skin text.
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadResource("res.xml"));
    TestWnd wnd("XML_BUILD");  // an id of the resource index
    // The hook answers only "Swatch". Returning nullptr for any other class lets the builder go on
    // to the factory.
    wnd.onCreate = [](const QString& cls) -> CControlUI* {
        return cls == "Swatch" ? new SwatchUI : nullptr;
    };
    ASSERT_TRUE(wnd.Open());
    EXPECT_FALSE(wnd.HadSkinErrors());
    EXPECT_EQ(wnd.GetHWND()->size(), QSize(400, 300));

    CControlUI* root = wnd.Find("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(wnd.GetPaintManager()->GetRoot(), root);
    EXPECT_EQ(root->GetClass(), "VerticalLayout");
    // Window-wide and below a control.
    CControlUI* row = wnd.Find("row");
    ASSERT_NE(row, nullptr);
    // FindSubControlByName searches only below the given control: b2 sits under row and is found,
    // while title lies outside it.
    EXPECT_EQ(wnd.GetPaintManager()->FindSubControlByName(row, "b2"), wnd.Find("b2"));
    EXPECT_EQ(wnd.GetPaintManager()->FindSubControlByName(row, "title"), nullptr);
    EXPECT_EQ(wnd.Find("nothing"), nullptr);
    // Unknown tags: the window's CreateControl, then the factory.
    EXPECT_EQ(wnd.Find("sw")->GetClass(), "Swatch");
    EXPECT_EQ(wnd.Find("reg")->GetClass(), "Registered");
    // Index 1 means the second Button in root's subtree. That is b2, so b1 comes before it in
    // search order.
    EXPECT_EQ(wnd.GetPaintManager()->FindSubControlByClass(root, "Button", 1), wnd.Find("b2"));
    // Default attributes come first; the control's own win.
    auto* b1 = static_cast<CButtonUI*>(wnd.Find("b1"));
    auto* b2 = static_cast<CButtonUI*>(wnd.Find("b2"));
    EXPECT_EQ(b1->GetTextColor(), 0xFFFF0000u);
    EXPECT_EQ(b2->GetTextColor(), 0xFF00FF00u);
    EXPECT_EQ(b1->GetFixedHeight(), 30);
    // Include with count="2" adds the file's controls twice.
    auto* container = static_cast<CContainerUI*>(root);
    int included = 0;
    // Only direct children of root are counted, so the two included copies must sit at that level.
    for (int i = 0; i < container->GetCount(); ++i)
        included += container->GetItemAt(i)->GetName() == "included";
    EXPECT_EQ(included, 2);
    // Fonts by id, the window's default text colour, the tab chosen by the skin.
    EXPECT_EQ(wnd.GetPaintManager()->GetFont(1).pixelSize(), 18);
    EXPECT_TRUE(wnd.GetPaintManager()->GetFont(1).bold());
    EXPECT_EQ(wnd.Find("title")->GetTextColor(), 0xFFEEEEEEu);
    auto* tabs = static_cast<CTabLayoutUI*>(wnd.Find("tabs"));
    // The skin selects tab index 1, and only the selected page is visible.
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_FALSE(wnd.Find("page0")->IsVisible());
    EXPECT_TRUE(wnd.Find("page1")->IsVisible());
}

// Worked layout: 300 wide minus the 10+10 inset leaves 280, and minus three gaps of 10 leaves 250.
// Taking away fixed 60 and col 50 leaves 140, so a and b get 70 each. That puts a at x 80, b at
// 160 and col at 240. The heights are 200-20=180, and fixed's vertical padding of 5 gives y 15 and
// height 170. The floating control takes no share, and its pos is read as left, top, right,
// bottom.
TEST(SkinBuild, LayoutSharesSpaceAndKeepsFixedSizesAndFloats) {
    EnsureApp();
    TestWnd wnd(R"(<Window size="300,200">
      <HorizontalLayout name="root" inset="10,10,10,10" childpadding="10">
        <Control name="fixed" width="60" padding="0,5,0,5"/>
        <Control name="a"/>
        <Control name="b"/>
        <VerticalLayout name="col" width="50">
          <Control name="top" height="20"/>
          <Control name="rest"/>
        </VerticalLayout>
        <Control name="floating" float="true" pos="5,6,25,16"/>
      </HorizontalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    // 280 inside the inset, 3 gaps of 10, 60 and 50 fixed: 140 shared by two.
    EXPECT_EQ(wnd.Find("fixed")->GetPos(), QRect(10, 15, 60, 170));
    EXPECT_EQ(wnd.Find("a")->GetPos(), QRect(80, 10, 70, 180));
    EXPECT_EQ(wnd.Find("b")->GetPos(), QRect(160, 10, 70, 180));
    EXPECT_EQ(wnd.Find("col")->GetPos(), QRect(240, 10, 50, 180));
    EXPECT_EQ(wnd.Find("top")->GetPos(), QRect(240, 10, 50, 20));
    EXPECT_EQ(wnd.Find("rest")->GetPos(), QRect(240, 30, 50, 160));
    EXPECT_EQ(wnd.Find("floating")->GetPos(), QRect(5, 6, 20, 10));
    // Hiding a child gives its share to the others.
    wnd.Find("b")->SetVisible(false);
    EXPECT_EQ(wnd.Find("a")->GetPos().width(), 150);
}

// The bottom alignment puts the 40-high row at 200-40=160. In the row, the two 50-wide children
// (100 together) are centred in 300 and start at 100. a, 20 high, is centred in 40 at y 170. b has
// no height and fills all 40.
TEST(SkinBuild, AlignmentPlacesFixedSizeRowsAndColumns) {
    EnsureApp();
    TestWnd wnd(R"(<Window size="300,200"><VerticalLayout name="root" childvalign="bottom">
        <HorizontalLayout name="row" height="40" childalign="center" childvalign="vcenter">
          <Control name="a" width="50" height="20"/><Control name="b" width="50"/>
        </HorizontalLayout></VerticalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    EXPECT_EQ(wnd.Find("row")->GetPos(), QRect(0, 160, 300, 40));
    EXPECT_EQ(wnd.Find("a")->GetPos(), QRect(100, 170, 50, 20));
    EXPECT_EQ(wnd.Find("b")->GetPos(), QRect(150, 160, 50, 40));
}

// 144 dpi is 1.5 times 96. The window goes from 200x100 to 300x150, the inset from 4 to 6, and the
// label from 192x20 to 288x30.
TEST(SkinBuild, ScalingTo144DotsPerInchScalesWindowLayoutAndFonts) {
    EnsureApp();
    TestWnd wnd(R"(<Window size="200,100"><VerticalLayout name="root" inset="4,4,4,4">
        <Label name="l" height="20" text="x"/></VerticalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    const int fontBefore = wnd.GetPaintManager()->GetFont(-1).pixelSize();
    wnd.GetPaintManager()->SetDPI(144);
    EXPECT_EQ(wnd.GetHWND()->size(), QSize(300, 150));
    EXPECT_EQ(wnd.Find("l")->GetPos(), QRect(6, 6, 288, 30));
    EXPECT_EQ(wnd.GetPaintManager()->GetFont(-1).pixelSize(), qRound(fontBefore * 1.5));
    // Going back to 96 restores the skin sizes exactly, so scaling is worked out again from the
    // skin and not piled on the scaled values.
    CPaintManagerUI::SetAllDPI(96);
    EXPECT_EQ(wnd.GetHWND()->size(), QSize(200, 100));
    EXPECT_EQ(wnd.Find("l")->GetPos(), QRect(4, 4, 192, 20));
}

TEST(SkinBuild, ContainersAddRemoveAndIndex) {
    EnsureApp();
    TestWnd wnd(R"(<Window size="200,100"><VerticalLayout name="root"/></Window>)");
    ASSERT_TRUE(wnd.Open());
    auto* root = static_cast<CContainerUI*>(wnd.Find("root"));
    auto* a = new CLabelUI;
    a->SetName("a");
    auto* b = new CLabelUI;
    b->SetName("b");
    EXPECT_TRUE(root->Add(a));
    // AddAt index 0 puts b in front of a, which was added first.
    EXPECT_TRUE(root->AddAt(b, 0));
    EXPECT_EQ(root->GetCount(), 2);
    EXPECT_EQ(root->GetItemAt(0), b);
    EXPECT_EQ(wnd.Find("a"), a);
    EXPECT_EQ(a->GetManager(), wnd.GetPaintManager());
    EXPECT_TRUE(root->Remove(b));
    EXPECT_EQ(root->GetCount(), 1);
    EXPECT_EQ(wnd.Find("b"), nullptr);
    delete a;  // deleted by its owner's code: the container forgets it
    EXPECT_EQ(root->GetCount(), 0);
}

}  // namespace
