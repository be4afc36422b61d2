// The key-set panel's widgets: every function type goes through the controls and back to the
// same code, and edits made in the controls build the codes the keyboard expects.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "AppTestSupport.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "keyboard/KeyCode.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/WindowImplBase.h"

namespace {

class KeySetPanel : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        wnd = new SkinTextWnd(QStringLiteral("KeySetWnd"),
                              QStringLiteral("<Window size=\"760,260\"><VerticalLayout>"
                                             "<Include source=\"XML/CustomControlXML/"
                                             "KeySetControl.xml\"/></VerticalLayout></Window>"));
        ASSERT_TRUE(wnd->Create(static_cast<QWidget*>(nullptr), QStringLiteral("keyset"), 0, 0));
        pm = wnd->GetPaintManager();
        CControlUI* root = pm->FindControl(QStringLiteral("keyset_layout"));
        ASSERT_NE(root, nullptr);
        for (CControlUI* c = root; c && !panel; c = c->GetParent())
            panel =
                static_cast<CKeySetControlUI*>(c->GetInterface(QStringLiteral("KeySetControl")));
        ASSERT_NE(panel, nullptr);
        panel->Bind();
        panel->SetDeviceType(1);
        panel->FillMacroList({"burst", "reload"});
    }
    void TearDown() override {
        if (wnd) wnd->Close(0);
        PumpUntil([] { return false; }, 50);
    }

    static KeyListEntry Entry(uint32_t current, uint32_t factory = 0x200029) {
        KeyListEntry e;
        e.current.SetCode(current);
        e.factory.SetCode(factory);
        return e;
    }
    CControlUI* C(const char* name) { return pm->FindControl(QString::fromLatin1(name)); }
    int Cursel(const char* name) {
        return static_cast<CComboUI*>(C(name)->GetInterface(QStringLiteral("Combo")))->GetCurSel();
    }
    void Choose(const char* name, int item) {
        static_cast<CComboUI*>(C(name)->GetInterface(QStringLiteral("Combo")))->SelectItem(item);
    }
    void Type(const char* name, const char* text) { C(name)->SetText(QString::fromLatin1(text)); }
    void Pick(const char* name) {
        static_cast<COptionUI*>(C(name)->GetInterface(QStringLiteral("Option")))->Selected(true);
    }
    int Tab() {
        return static_cast<CTabLayoutUI*>(
                   C("function_switch_tablayout")->GetInterface(QStringLiteral("TabLayout")))
            ->GetCurSel();
    }

    SkinTextWnd* wnd = nullptr;
    CPaintManagerUI* pm = nullptr;
    CKeySetControlUI* panel = nullptr;
};

TEST_F(KeySetPanel, EveryFunctionTypeShowsAndBuildsTheSameCode) {
    struct Case {
        uint32_t code;
        int function;  // shown function type and tab
    } cases[] = {
        {0x200029, 0},   // the key's own default
        {0x100200, 1},   // right button
        {0x11250A, 2},   // swing: delay 2, speed 5, count 10
        {0x1233FD, 3},   // wheel, second direction, count 3
        {0x140503, 5},   // fire
        {0x200104, 6},   // Ctrl+A
        {0x20082C, 6},   // Win+Space
        {0x30E900, 7},   // volume up
        {0x400200, 8},   // sleep
        {0x700102, 9},   // macro "reload", play mode 2
        {0x710005, 9},   // macro "burst" repeated 5 times
        {0x201016, 11},  // Ctrl+S, shown as a combination
    };
    for (const Case& c : cases) {
        panel->ShowAssignment(Entry(c.code));
        EXPECT_TRUE(C("keyset_layout")->IsVisible()) << std::hex << c.code;
        EXPECT_EQ(Cursel("keyset_function_combo"), c.function) << std::hex << c.code;
        EXPECT_EQ(Tab(), c.function) << std::hex << c.code;
        EXPECT_EQ(panel->BuildAssignment().current.Code(), c.code) << std::hex << c.code;
    }
    panel->ShowAssignment(Entry(0x201016));
    EXPECT_EQ(Cursel("keyset_combokey_combo"), 3);
    panel->ShowAssignment(Entry(0x710005));
    EXPECT_TRUE(C("keyset_macro_cycle_layout")->IsVisible());
    EXPECT_EQ(C("keyset_macro_cycle_edit")->GetText(), "5");
    // Types the panel cannot show hide it.
    panel->ShowAssignment(Entry(0xA00100));
    EXPECT_FALSE(C("keyset_layout")->IsVisible());
}

TEST_F(KeySetPanel, EditsInTheControlsBuildTheKeyboardsCodes) {
    // Wheel, second direction, count 3: the count is stored as 128 - 3 with the direction bit.
    panel->ShowAssignment(Entry(0x120001));
    Choose("keyset_mousewheel_combo", 1);
    Type("keyset_mousewheel_num_edit", "3");
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x1200FDu);

    // Swing typed in: delay 2, speed 5, count 10.
    panel->ShowAssignment(Entry(0x110000));
    Type("keyset_mouseswing_delay_edit", "2");
    Type("keyset_mouseswing_speed_edit", "5");
    Type("keyset_mouseswing_num_edit", "10");
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x11250Au);

    // Keyboard keys: Ctrl chosen, then A captured; right Ctrl captured alone is Ctrl.
    panel->ShowAssignment(Entry(0x200004));
    Pick("key_ComBox_check_1");
    panel->ChooseModifier(1);
    ASSERT_TRUE(panel->CaptureKey(0x1E, false));
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x200104u);
    EXPECT_EQ(C("keyset_keyboard_text_edit")->GetText(), "A");
    ASSERT_TRUE(panel->CaptureKey(0x1D, true));
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x200100u);
    EXPECT_FALSE(panel->CaptureKey(0x00, false)) << "a scan code no row has changes nothing";

    // A media key chosen after switching the function.
    panel->ShowAssignment(Entry(0x200029));
    Choose("keyset_function_combo", 7);
    panel->ShowChosenFunction();
    EXPECT_EQ(Tab(), 7);
    Choose("keyset_media_combo", 6);
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x30E900u);
}

TEST_F(KeySetPanel, KeysPressedInTheKeyboardFieldAreCapturedNotTyped) {
    int captured = 0;
    panel->SetCapturedHandler([&] { ++captured; });
    panel->ShowAssignment(Entry(0x200004));
    Pick("key_ComBox_check_2");
    QLineEdit* field =
        static_cast<CEditUI*>(C("keyset_keyboard_text_edit")->GetInterface("Edit"))->GetLineEdit();
    auto press = [&](Qt::Key key, quint32 xKeyCode) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, xKeyCode, 0, 0);
        QCoreApplication::sendEvent(field, &event);
    };
    press(Qt::Key_Space, 65);  // evdev 57: Space
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x20022Cu) << "Shift chosen, Space pressed";
    EXPECT_EQ(C("keyset_keyboard_text_edit")->GetText(), "Space");
    press(Qt::Key_Tab, 23);  // Tab is assigned, not a focus move
    EXPECT_EQ(panel->BuildAssignment().current.Code(), 0x20022Bu);
    press(Qt::Key_unknown, 0);  // a press without a native code changes nothing
    EXPECT_EQ(captured, 2);
}

TEST_F(KeySetPanel, KeyboardHidesDpiAndGameActions) {
    auto* combo = static_cast<CComboUI*>(C("keyset_function_combo")->GetInterface("Combo"));
    ASSERT_EQ(combo->GetCount(), 12);
    for (int i = 0; i < combo->GetCount(); ++i)
        EXPECT_EQ(combo->GetItemAt(i)->IsVisible(), i != 4 && i != 10) << i;
    panel->SetDeviceType(2);
    EXPECT_TRUE(combo->GetItemAt(4)->IsVisible()) << "a mouse has DPI actions";
}

}  // namespace
