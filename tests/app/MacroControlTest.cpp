// The macro editor's widgets on a host of the test's own: the lists follow the files, the
// recorder's rows appear as events arrive, the editor locks while recording, and the menu's
// mouse items insert rows. Pictures of the tab while recording and after.
#include <gtest/gtest.h>

#include <QDir>

#include "AppTestSupport.h"
#include "app/macropanel/CMacroControlUI.h"
#include "app/macropanel/IMacroHost.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"
#include "platform/input/CapturedInput.h"
#include "ui/CListUI.h"
#include "ui/CPaintManagerUI.h"

namespace {

// Records what the editor asks of its host: the folder, each message id, the hook mode and the
// number of list changes. answer is what every message returns.
class FakeHost : public IMacroHost {
public:
    std::string folder;
    std::vector<QString> messages;
    bool answer = true;
    int hookMode = 0, listChanges = 0;

    std::string MacroFolder() const override { return folder; }
    std::string MacroProfilePath() const override { return folder + "none.Json"; }
    std::vector<KeyListEntry> MacroKeyList() override { return {}; }
    void TakeRenumberedKeys(const std::vector<KeyListEntry>&) override {}
    void MacroListChanged() override { ++listChanges; }
    bool MacroMessage(const QString& id, bool) override {
        messages.push_back(id);
        return answer;
    }
    // Reports success and keeps the mode. StopMacroHook resets it to 0, so tests read hookMode to
    // see whether recording is on.
    bool StartMacroHook(int mode) override {
        hookMode = mode;
        return true;
    }
    void StopMacroHook() override { hookMode = 0; }
    CWindowWnd* MacroMenuOwner() override { return nullptr; }
};

// The window hands its notifications to the editor, as the page does.
class MacroWnd : public SkinTextWnd {
public:
    using SkinTextWnd::SkinTextWnd;
    // Notifications are dropped until SetUp sets panel.
    void Notify(TNotifyUI& msg) override {
        if (panel) panel->HandleNotify(msg);
    }
    CMacroControlUI* panel = nullptr;
};

class MacroPanel : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        // Each test gets its own numbered folder, so files from one test never show up in the
        // next. The trailing slash is needed because paths are built by appending to it.
        host.folder = (TempFolder() + QStringLiteral("/macros-%1/").arg(++s_run)).toStdString();
        QDir().mkpath(QString::fromStdString(host.folder));
        wnd = new MacroWnd(QStringLiteral("MacroWnd"),
                           QStringLiteral("<Window size=\"672,256\"><VerticalLayout inset=\"0,0,0,0\" bkcolor=\"#FF0B0D10\">"
                                          "<Include source=\"XML/CustomControlXML/MacroControl.xml\"/>"
                                          "</VerticalLayout></Window>"));
        ASSERT_TRUE(wnd->Create(static_cast<QWidget*>(nullptr), QStringLiteral("macros"), 0, 0));
        pm = wnd->GetPaintManager();
        CControlUI* list = pm->FindControl(QStringLiteral("macro_name_list"));
        ASSERT_NE(list, nullptr);
        // Walks up from the list until an ancestor answers to the "MacroControl" interface.
        for (CControlUI* c = list; c && !panel; c = c->GetParent())
            panel = static_cast<CMacroControlUI*>(c->GetInterface(QStringLiteral("MacroControl")));
        ASSERT_NE(panel, nullptr);
        wnd->panel = panel;
        panel->Bind(&host);
        wnd->ShowWindow(true);
    }
    void TearDown() override {
        if (wnd) wnd->Close(0);
        PumpUntil([] { return false; }, 50);
    }
    CControlUI* C(const char* name) { return pm->FindControl(QString::fromLatin1(name)); }
    CListUI* List(const char* name) {
        return static_cast<CListUI*>(C(name)->GetInterface(QStringLiteral("List")));
    }
    // Builds a click notification and hands it straight to the editor, with no mouse input
    // involved.
    void Click(const char* name) {
        TNotifyUI msg;
        msg.sType = QStringLiteral("click");
        msg.pSender = C(name);
        panel->HandleNotify(msg);
    }
    static CapturedInput Key(uint8_t scan, bool down, uint32_t t) {
        CapturedInput in;
        in.scanCode = scan;
        in.down = down;
        in.timeMs = t;
        return in;
    }
    // Pumps for 100 ms so layout and painting finish before the grab.
    void Shot(const char* file) {
        PumpUntil([] { return false; }, 100);
        EXPECT_TRUE(wnd->GetHWND()->grab().save(ShotPath(QString::fromLatin1(file))));
    }

    static inline int s_run = 0;
    FakeHost host;
    MacroWnd* wnd = nullptr;
    CPaintManagerUI* pm = nullptr;
    CMacroControlUI* panel = nullptr;
};

TEST_F(MacroPanel, RecordsWhileLockedAndSavesWhenStopped) {
    // There is one stored macro, so two adds give three entries. The newest, at index 2, is named
    // macro_2 and selected, and each add reports one list change.
    ASSERT_TRUE(WriteMacroList(host.folder, {{"Reload", "g-reload"}}));
    panel->ReloadMacros();
    Click("macro_btn_name_add");
    Click("macro_btn_name_add");
    EXPECT_EQ(List("macro_name_list")->GetCount(), 3);
    EXPECT_EQ(List("macro_name_list")->GetCurSel(), 2);
    EXPECT_EQ(ReadMacroList(host.folder)[2].name, "macro_2");
    EXPECT_EQ(host.listChanges, 2);
    EXPECT_TRUE(C("macro_action_layout")->IsEnabled());

    // Starting to record asks for hook mode 4, swaps the start and stop buttons, and disables the
    // lists and tabs.
    Click("macro_btn_starredio");
    EXPECT_EQ(host.hookMode, 4);
    EXPECT_FALSE(C("macro_btn_starredio")->IsVisible());
    EXPECT_TRUE(C("macro_btn_stopredio")->IsVisible());
    for (const char* locked : {"macro_name_list", "macro_action_list", "macro_delay_tab", "macro_action_tab"})
        EXPECT_FALSE(C(locked)->IsEnabled()) << locked;
    // Ctrl+A, then a right click: each pause lands on the row before it.
    uint32_t t = 5000;
    // The times are 5000, 5090, 5120, 5230 and 5270. The repeated A press at 5120 adds no row, so
    // its 30 ms folds into the 140 between A down and A up. The Ctrl-up to right-down gap is 5670
    // − 5270 = 400.
    for (auto [scan, down, dt] : {std::tuple{0x1D, true, 0}, {0x1E, true, 90}, {0x1E, true, 30},
                                  {0x1E, false, 110}, {0x1D, false, 40}})
        panel->OnCapturedInput(Key(static_cast<uint8_t>(scan), down, t += dt));
    CapturedInput right;
    right.kind = CapturedInput::Kind::Button;
    // Captured button 3 is stored in the file as Button 2.
    right.button = 3;
    right.down = true;
    right.timeMs = t += 400;
    panel->OnCapturedInput(right);
    right.down = false;
    right.timeMs = t += 80;
    panel->OnCapturedInput(right);
    // Four key rows and two button rows give 6, and the newest row is selected.
    EXPECT_EQ(List("macro_action_list")->GetCount(), 6);
    EXPECT_EQ(List("macro_action_list")->GetCurSel(), 5);
    Shot("macro_tab_recording.png");

    // Stopping clears the hook and writes the recorded rows to the new macro's file.
    Click("macro_btn_stopredio");
    EXPECT_EQ(host.hookMode, 0);
    EXPECT_TRUE(C("macro_btn_starredio")->IsVisible());
    EXPECT_TRUE(C("macro_name_list")->IsEnabled());
    const Json::Value events = ReadMacroEvents(host.folder, ReadMacroList(host.folder)[2].guid);
    ASSERT_EQ(events.size(), 6u);
    std::vector<std::string> delays;
    for (const Json::Value& e : events) delays.push_back(e["Delay"].asString());
    EXPECT_EQ(delays, (std::vector<std::string>{"90", "140", "40", "400", "80", "0"}));
    EXPECT_EQ(events[0]["Type"].asInt(), kMacroEventModifierKey);
    EXPECT_EQ(events[4]["Button"].asInt(), 2);  // the right button
    // The stopped recorder takes nothing more.
    panel->OnCapturedInput(Key(0x1E, true, t + 10));
    EXPECT_EQ(List("macro_action_list")->GetCount(), 6);
}

TEST_F(MacroPanel, MenuItemsInsertAfterTheSelectionAndRenameIsRefused) {
    Json::Value events(Json::arrayValue);
    // Four keys, each pressed and released, give 8 rows.
    for (int key : {4, 5, 6, 7}) {
        events.append(MakeMacroEvent(true, key, 35, kMacroEventKey));
        events.append(MakeMacroEvent(false, key, 60, kMacroEventKey));
    }
    ASSERT_TRUE(WriteMacroList(host.folder, {{"Combo", "g-combo"}, {"Jump", "g-jump"}}));
    ASSERT_TRUE(WriteMacroFile(host.folder, "g-combo", "Combo", events));
    panel->ReloadMacros();
    panel->SelectMacro(0);
    ASSERT_EQ(List("macro_action_list")->GetCount(), 8);
    // Rows are inserted after the selection, which moves to each new row. Left click adds down and
    // up at 2 and 3, forward down lands at 4, and the right move at 5 makes 12. "Up to top" then
    // lifts that move to row 0.
    List("macro_action_list")->SelectItem(1);
    EXPECT_TRUE(panel->HandleMenuCommand(QStringLiteral("left_click")));
    EXPECT_TRUE(panel->HandleMenuCommand(QStringLiteral("forward_down")));
    Click("macro_inset_moverightkey_btn");
    EXPECT_EQ(List("macro_action_list")->GetCount(), 12);
    const Json::Value saved = ReadMacroEvents(host.folder, "g-combo");
    ASSERT_EQ(saved.size(), 12u);
    EXPECT_EQ(saved[2]["Button"].asInt(), 1);
    EXPECT_EQ(saved[3]["Action"].asString(), "up");
    EXPECT_EQ(saved[4]["Button"].asInt(), 16);
    EXPECT_EQ(saved[5]["Type"].asInt(), kMacroEventMoveX);
    EXPECT_EQ(saved[5]["Button"].asInt(), 10);
    Click("macro_btn_uptop");
    EXPECT_EQ(ReadMacroEvents(host.folder, "g-combo")[0]["Type"].asInt(), kMacroEventMoveX);
    Shot("macro_tab.png");

    // "JUMP" differs from the existing "Jump" only in case. The host is shown message_text_5 and
    // the name is left unchanged.
    C("macro_edit_macroname")->SetText(QStringLiteral("JUMP"));
    Click("macro_btn_name_edit");
    EXPECT_EQ(host.messages, std::vector<QString>{QStringLiteral("message_text_5")});
    EXPECT_EQ(ReadMacroList(host.folder)[0].name, "Combo");
}

}  // namespace
