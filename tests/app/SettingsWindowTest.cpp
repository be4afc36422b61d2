// The settings window in the shell: opened from "setbtn" and the tray menu, the language
// chosen there changes the main window, the keyboard page and the window itself at once and is
// saved; the update page against a local server; closing it while a request hangs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <filesystem>
#include <memory>

#include "AppTestSupport.h"
#include "TextChecks.h"
#include "app/CMainWnd.h"
#include "controls/CUpdateInfoListItemUI.h"
#include "platform/sys/ConfigFile.h"
#include "settings/CSetWnd.h"
#include "settings/UpdateServerRig.h"
#include "settings/UpdateTimeFile.h"
#include "ui/CComboUI.h"
#include "ui/CListUI.h"
#include "ui/CMenuWnd.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/UITextFit.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

// Opens the settings window from a main window with an emulated keyboard plugged and a local
// update server answering. Each test starts and ends without the config and update-time files, and
// TearDown closes any settings window still open and reloads lan_en.xml for later tests. The
// settings window is modal, so each test queues its checks with Later before opening it and those
// checks end it, with ran proving they ran. The tests cover the language choice and its saving,
// the update page for a newer version, an up-to-date one and an unreachable server, and closing
// while a request is pending; kChinese is the language combo index the tests expect to show
// Chinese.
constexpr int kChinese = 1;

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        // Removing both files means no saved language, update server or last check carries over
        // between tests.
        std::filesystem::remove(ConfigFilePath());
        std::filesystem::remove(UpdateTimeFilePath());
        devices = std::make_unique<VirtualDeviceSet>((TempFolder() + "/vhid").toStdString());
        wnd = std::make_unique<CMainWnd>();
        wnd->SetQuitOnClose(false);
        ASSERT_TRUE(
            wnd->Create(static_cast<QWidget*>(nullptr), "tarvix", WS_POPUP, 0, 0, 0, 1000, 640));
        ASSERT_TRUE(PumpUntil([&] { return wnd->GetHWND()->isVisible(); }));
        ASSERT_TRUE(devices->Plug("keyboard"));
        // Waits for the keyboard's page to show and for two update entries, which become the
        // update page's rows.
        ASSERT_TRUE(PumpUntil([&] {
            CControlUI* page = Main("device_page_keyboard");
            return page && page->isVisibleTo(wnd->GetHWND()) && !wnd->UpdateEntries().empty() &&
                   wnd->UpdateEntries().size() == 2;
        })) << "the keyboard's page is shown";
    }
    void TearDown() override {
        // A settings window left open by a failed test is cancelled and awaited before the main
        // window goes.
        if (CSetWnd* set = OpenWindow<CSetWnd>("SetWnd")) set->Close(IDCANCEL);
        PumpUntil([] { return OpenWindow<CSetWnd>("SetWnd") == nullptr; });
        wnd.reset();
        devices->UnplugAll();
        std::filesystem::remove(ConfigFilePath());
        std::filesystem::remove(UpdateTimeFilePath());
        // Back to the language every other test expects.
        CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
        // Clearing the families undoes the CJK face taken with Chinese.
        CPaintManagerUI::SetLanguageFamilies({});
        PumpUntil([] { return false; }, 50);
    }

    CControlUI* Main(const char* name) {
        return wnd->GetPaintManager()->FindControl(QString::fromLatin1(name));
    }
    // The label of the page whose text is that language id.
    QString TextOf(CPaintManagerUI* pm, CControlUI* under, const QString& id) {
        // The whole window is searched when under is null.
        CControlUI* root = under ? under : pm->GetRoot();
        CControlUI* c = root->FindControl([&](CControlUI* x) {
            return x->IsResourceText() && x->GetRawText() == id;
        });
        // A missing control gives a text naming the id, so the failure shows which id was not
        // found.
        return c ? c->GetText() : QStringLiteral("(no control with %1)").arg(id);
    }
    void UseServer(const UpdateServerRig& server) {
        // The update check is pointed at the local server through the config file's UpdateServer
        // key.
        ASSERT_TRUE(WriteConfigValue(ConfigFilePath(), "UpdateServer",
                                     server.Origin().toStdString()));
    }
    // Every text of the window whole and readable against what lies behind it.
    static void CheckTexts(CSetWnd* set, const char* where) {
        // Events are processed first so layout and text are current before measuring.
        QCoreApplication::processEvents();
        CControlUI* root = set->GetPaintManager()->GetRoot();
        for (const TextMisfit& m : FindTextMisfits(root))
            ADD_FAILURE() << where << ": cut: " << m.Describe().toStdString();
        const QImage image = set->GetHWND()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const FaintText& f : FindFaintTexts(root, image))
            ADD_FAILURE() << where << ": faint: " << f.Describe().toStdString();
    }
    static CControlUI* In(CSetWnd* set, const char* name) {
        return set->GetPaintManager()->FindControl(QString::fromLatin1(name));
    }
    static CUpdateInfoListItemUI* Row(CSetWnd* set, int i) {
        auto* list = dynamic_cast<CListUI*>(In(set, "device_update_list_info"));
        // Null when the index is past the list or the item is not an update row.
        return list && i < list->GetCount() ? dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(i))
                                            : nullptr;
    }
    static QString RowText(CSetWnd* set, int i, const char* child) {
        CUpdateInfoListItemUI* row = Row(set, i);
        CControlUI* c = row ? set->GetPaintManager()->FindSubControlByName(row, child) : nullptr;
        // A hidden child gives an empty string and a missing row or child gives (none), so the two
        // cases stay distinct.
        return c ? (c->IsVisible() ? c->GetText() : QString()) : QStringLiteral("(none)");
    }

    std::unique_ptr<VirtualDeviceSet> devices;
    std::unique_ptr<CMainWnd> wnd;
};

}  // namespace

TEST_F(SettingsWindow, LanguageChangesEveryWindowAtOnceAndIsSavedOnlyWhenChosen) {
    UpdateServerRig server;
    ASSERT_TRUE(server.Start());
    // Every request gets version 0, and the page ends in kPageUpToDate.
    ASSERT_TRUE(server.SetReplies({{"*", QJsonObject{{"status", 200},
                                                      {"body", R"({"name":"x","version":"0"})"}}}}));
    UseServer(server);
    const std::string conf = ConfigFilePath();
    bool ran = false;
    EXPECT_FALSE(Main("setbtn")->GetForeImage().isEmpty()) << "the badge shows until all is checked";
    // This runs once the modal window opened by the setbtn activation below is running.
    Later([&] {
        ran = true;
        CSetWnd* set = OpenWindow<CSetWnd>("SetWnd");
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return set->PageState() == kPageUpToDate; }));
        EXPECT_TRUE(Main("setbtn")->GetForeImage().isEmpty()) << "everything up to date: no badge";
        // The status text ends with today's date, the time of the last check.
        const QString date = QString::fromStdString(TodayText());
        EXPECT_EQ(In(set, "Update_Status_text")->GetText(),
                  "Everything is up to date. Last checked: " + date);
        auto* combo = In(set, "Language_combox_info");
        ASSERT_NE(combo, nullptr);
        CheckTexts(set, "English");
        EXPECT_TRUE(set->GetHWND()->grab().save(ShotPath("settings_window_en.png")));

        // Chosen in the settings window: every window changes at once.
        ASSERT_TRUE(set->GetPaintManager()->FindControl("Language_combox_info"));
        // Choosing item kChinese applies at once; no OK is needed for the main window or the
        // settings window to change.
        ASSERT_TRUE(static_cast<CComboUI*>(combo->GetInterface("Combo"))->SelectItem(kChinese));
        EXPECT_EQ(wnd->LanguageIndex(), kChinese);
        EXPECT_EQ(TextOf(wnd->GetPaintManager(), nullptr, "devices_title_text"), "设备");
        EXPECT_EQ(TextOf(set->GetPaintManager(), nullptr, "setwnd_title_text"), "设置");
        // The page state keeps its date after the new text.
        EXPECT_EQ(In(set, "Update_Status_text")->GetText(), "已是最新版本。上次检查：" + date);
        EXPECT_FALSE(CPaintManagerUI::GetLanguageFamilies().isEmpty()) << "a CJK face is used";
        // The choice is saved as 2052, and the server setting written earlier survives the
        // rewrite.
        EXPECT_EQ(ReadConfigValue(conf, "LANGUAGE").value_or(""), "2052");
        EXPECT_EQ(ReadConfigValue(conf, "UpdateServer").value_or(""), server.Origin().toStdString());
        CheckTexts(set, "Chinese");
        EXPECT_TRUE(set->GetHWND()->grab().save(ShotPath("settings_window_cn.png")));
        set->GetPaintManager()->FindControl("closebtn")->Activate();
    });
    // ran is checked after Activate, so the queued checks must have run inside it.
    ASSERT_TRUE(Main("setbtn")->Activate());
    EXPECT_TRUE(ran);
    // The keyboard page speaks Chinese too.
    CControlUI* page = Main("device_page_keyboard");
    EXPECT_EQ(TextOf(wnd->GetPaintManager(), page, "kb_tab_light_text"), "灯光");
    CControlUI* entry = Main("device_entry_keyboard");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(wnd->GetPaintManager()->FindSubControlByName(entry, "device_select_name")->GetText(),
              CResourceManager::GetInstance()->GetText("device_name_keyboard_text"));
    // The entry's name must differ from the English text, showing it took the new language.
    EXPECT_NE(CResourceManager::GetInstance()->GetText("device_name_keyboard_text"), "Keyboard");
    EXPECT_TRUE(wnd->GetHWND()->grab().save(ShotPath("main_window_cn.png")));

    // The current language again writes nothing (the file is gone, it stays gone).
    std::filesystem::remove(conf);
    // Applying the index already in use returns false and writes nothing, through the direct call
    // and the window message alike.
    EXPECT_FALSE(wnd->ApplyLanguage(kChinese, true));
    wnd->SendMessage(3089, kChinese, 0);
    EXPECT_FALSE(std::filesystem::exists(conf));
    // Another choice creates the file anew.
    wnd->SendMessage(3089, 0, 0);
    EXPECT_EQ(ReadConfigValue(conf, "LANGUAGE").value_or(""), "1033");
    EXPECT_EQ(wnd->LanguageIndex(), 0);
    EXPECT_NE(TextOf(wnd->GetPaintManager(), nullptr, "devices_title_text"), "设备");
}

TEST_F(SettingsWindow, UpdatePageForNewerEqualAndUnreachable) {
    UpdateServerRig server;
    ASSERT_TRUE(server.Start());
    // The emulated keyboard is version 0x0103.
    ASSERT_TRUE(server.SetReplies(
        {{"BRIVO_1_RX07P30C_ZEKO  Q90_1",
          QJsonObject{{"body", R"({"name":"ZEKO  Q90","version":"0104","path":"http://d/kb.bin"})"}}},
         {"*", QJsonObject{{"status", 500}, {"body", ""}}}}));
    UseServer(server);
    bool ran = false;
    Later([&] {
        ran = true;
        CSetWnd* set = OpenWindow<CSetWnd>("SetWnd");
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return set->PageState() == kPageHaveUpdate; }));
        EXPECT_EQ(RowText(set, 0, "check_name_select"), "ZEKO  Q90");
        // The installed 0x0103 shows as V0103 and the server's 0104 as V0104, one step newer.
        EXPECT_EQ(RowText(set, 0, "OldRev"), "V0103");
        EXPECT_EQ(RowText(set, 0, "updateRev"), "V0104");
        // State 1 goes with a newer version; the path is kept as the row's user data and the row
        // starts ticked.
        EXPECT_EQ(Row(set, 0)->GetState(), 1);
        EXPECT_EQ(Row(set, 0)->GetUserData(), "http://d/kb.bin");
        EXPECT_TRUE(Row(set, 0)->GetCheckOption()->IsSelected());
        EXPECT_EQ(RowText(set, 1, "check_name_select"), "AP");
        EXPECT_EQ(RowText(set, 1, "updateRev"), "");
        // A row the server did not answer gets state 7, no version and a disabled tick box.
        EXPECT_EQ(Row(set, 1)->GetState(), 7);
        EXPECT_FALSE(Row(set, 1)->GetCheckOption()->IsEnabled());
        EXPECT_TRUE(In(set, "update_fw_and_ap")->IsVisible());
        EXPECT_FALSE(In(set, "update_status_ring")->IsVisible());
        CheckTexts(set, "update available");
        EXPECT_TRUE(set->GetHWND()->grab().save(ShotPath("settings_window_update_available.png")));
        // Unticking the only row hides the button; the confirmation marks the ticked rows.
        Row(set, 0)->SetChecked(false);
        EXPECT_FALSE(In(set, "update_fw_and_ap")->IsVisible());
        Row(set, 0)->SetChecked(true);
        ASSERT_TRUE(In(set, "update_fw_and_ap")->Activate());
        QCoreApplication::processEvents();
        EXPECT_TRUE(set->GetHWND()->grab().save(ShotPath("settings_window_confirm.png")));
        ASSERT_TRUE(In(set, "update_OK_btn")->Activate());
        // After confirmation the ticked row moves to state 3 and the button is disabled.
        EXPECT_EQ(Row(set, 0)->GetState(), 3);
        EXPECT_FALSE(In(set, "update_fw_and_ap")->IsEnabled());
        // A row waiting for a download that nothing performs does not keep the window open.
        In(set, "closebtn")->Activate();
    });
    ASSERT_TRUE(Main("setbtn")->Activate());
    EXPECT_TRUE(ran);
    // The window must close even though the row is left waiting.
    EXPECT_TRUE(PumpUntil([] { return OpenWindow<CSetWnd>("SetWnd") == nullptr; }));

    // Nothing reached: every row up to date without a server version, and page state 2.
    ASSERT_TRUE(server.SetReplies({{"*", QJsonObject{{"body", "not json"}}}}));
    ran = false;
    Later([&] {
        ran = true;
        CSetWnd* set = OpenWindow<CSetWnd>("SetWnd");
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return set->PageState() == kPageNoServer; }));
        EXPECT_EQ(Row(set, 0)->GetState(), 7);
        EXPECT_EQ(RowText(set, 0, "updateRev"), "");
        EXPECT_EQ(In(set, "Update_Status_text")->GetText(), "The update server could not be reached");
        QCoreApplication::processEvents();
        EXPECT_TRUE(set->GetHWND()->grab().save(ShotPath("settings_window_no_server.png")));
        set->Close(IDCANCEL);
    });
    // This time the window is opened by a window message rather than the button.
    wnd->SendMessage(3093, 0, 0);
    EXPECT_TRUE(ran);
}

TEST_F(SettingsWindow, ClosingWhileARequestHangsEndsTheCheck) {
    UpdateServerRig server;
    ASSERT_TRUE(server.Start());
    // Replies are held back for 30 s, so the request is still open when the window closes.
    ASSERT_TRUE(server.SetReplies({{"*", QJsonObject{{"delay", 30}, {"body", "{}"}}}}));
    UseServer(server);
    bool ran = false, wasRunning = false;
    Later([&] {
        ran = true;
        CSetWnd* set = OpenWindow<CSetWnd>("SetWnd");
        ASSERT_NE(set, nullptr);
        // Waiting until the server has seen a request puts the check in flight before it is read
        // and the window closed.
        ASSERT_TRUE(PumpUntil([&] { return !server.Requests().isEmpty(); }));
        wasRunning = set->CheckRunning();
        EXPECT_EQ(set->PageState(), kPageChecking);
        QCoreApplication::processEvents();
        EXPECT_TRUE(set->GetHWND()->grab().save(ShotPath("settings_window_checking.png")));
        In(set, "closebtn")->Activate();
    });
    // Opened from the tray menu's entry, centred.
    wnd->SendMessage(WM_MENUCLICK, reinterpret_cast<WPARAM>(new MenuCmd{"setwnd_menu"}), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(wasRunning);
    // The modal run returned long before the server's 30 s: the request was cut short.
    EXPECT_TRUE(PumpUntil([] { return OpenWindow<CSetWnd>("SetWnd") == nullptr; }));
    // The server saw exactly one request, the one cut short.
    EXPECT_EQ(server.Requests().size(), 1);
}
