// The profile panel with its real skin: the combo mirrors the list, the menu's buttons reach the
// operations, questions are asked before anything is lost, and the device hears about the
// profiles it must take.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUuid>

#include "AppTestSupport.h"
#include "app/profilepanel/CDeviceProfileUI.h"
#include "platform/sys/JsonFile.h"
#include "profile/ProfileListFile.h"
#include "ui/CComboUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CPaintManagerUI.h"

namespace {

// Hosts the profile panel from its real skin inside a window built from skin text, with one option
// per function tab in the order of kTabs. Each test gets a fresh folder holding a minimal default
// profile, binds the panel to a device kind and that folder, then drives it through click
// notifications and direct calls. A messenger records every message id and confirms only
// questions, and only while confirm is set. An apply handler records the uuid handed to the
// device, and the file chooser can be replaced. Results are read back from the combo's rows and
// from the profile list file.
const char* const kTabs[] = {"deng_Op_tab",    "key_Op_tab",        "macro_Op_tab",
                             "system_Op_tab",  "cursor_Op_tab",     "6533_voice_Op_tab",
                             "magic_Op_tab",   "Virtual7.1_Op_tab"};

QString PageSkin() {
    QString tabs;
    // Each tab becomes an Option in group t, in the order of kTabs.
    for (const char* t : kTabs)
        tabs += QStringLiteral("<Option name=\"%1\" group=\"t\" width=\"60\" height=\"24\"/>")
                    .arg(QLatin1String(t));
    // The panel sits in a 214-wide slot at the right of the top row and the tabs in the row below,
    // while a trailing Control fills the rest of host, where the menu unfolds.
    return QStringLiteral(
               "<Window size=\"620,420\"><VerticalLayout name=\"host\" bkcolor=\"#FF0F1216\" "
               "inset=\"20,16,20,16\" childpadding=\"10\"><HorizontalLayout height=\"32\">"
               "<Control/><HorizontalLayout width=\"214\"><Include "
               "source=\"XML/CustomControlXML/DeviceProfile.xml\"/></HorizontalLayout>"
               "</HorizontalLayout><HorizontalLayout height=\"24\">%1</HorizontalLayout>"
               "<Control/></VerticalLayout></Window>")
        .arg(tabs);
}

class ProfilePanel : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        // A new uuid per test keeps one test's profile files out of the next.
        folder = TempFolder() + QStringLiteral("/profiles-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("/");
        ASSERT_TRUE(QDir().mkpath(folder));
        defaults = (folder + QStringLiteral("default.json")).toStdString();
        // The defaults carry profilename "default" and one Device with an empty CustomEQNameInfo
        // array.
        Json::Value d(Json::objectValue);
        d["profilename"] = "default";
        d["Device"][0]["CustomEQNameInfo"] = Json::Value(Json::arrayValue);
        ASSERT_TRUE(WriteJsonFile(defaults, d));
        wnd = new SkinTextWnd(QStringLiteral("ProfilePanelWnd"), PageSkin());
        ASSERT_TRUE(wnd->Create(static_cast<QWidget*>(nullptr), QStringLiteral("profiles"), 0, 0));
        pm = wnd->GetPaintManager();
        CControlUI* c = pm->FindSubControlByClass(pm->GetRoot(), QStringLiteral("DeviceProfile"));
        ASSERT_NE(c, nullptr);
        panel = static_cast<CDeviceProfileUI*>(c->GetInterface(QStringLiteral("DeviceProfile")));
        // host is given to the panel as the container its menu is shown in.
        host = static_cast<CContainerUI*>(
            pm->FindControl(QStringLiteral("host"))->GetInterface(QStringLiteral("Container")));
        // Returns true only for a question while confirm is set; plain notices always get false,
        // and each id is recorded either way.
        panel->SetMessenger([this](const QString& id, int, bool ask) {
            messages << id;
            return ask && confirm;
        });
        // Records the uuid that is current when the panel hands a profile to the device.
        panel->SetApplyHandler([this] { applied.push_back(panel->GetCurrentUuid()); });
        wnd->ShowWindow(true);
    }
    void TearDown() override {
        // Closing, then running the event loop for its limit of 30, lets the window go before its
        // folder is removed.
        if (wnd) wnd->Close(0);
        PumpUntil([] { return false; }, 30);
        QDir(folder).removeRecursively();
    }
    // The kind, the folders and the menu host are all set before InitProfileList loads the list.
    void Bind(int kind) {
        panel->SetDeviceKind(kind);
        panel->SetFolders(folder.toStdString(), defaults);
        panel->AttachMenu(host);
        panel->InitProfileList();
    }
    CControlUI* C(const char* name) { return pm->FindControl(QString::fromLatin1(name)); }
    void Click(const char* name) {
        TNotifyUI msg;
        msg.sType = QStringLiteral("click");
        msg.pSender = C(name);
        ASSERT_NE(msg.pSender, nullptr) << name;
        // The click goes straight to HandleNotify, which must report it handled; a missing control
        // fails with its name.
        EXPECT_TRUE(panel->HandleNotify(msg)) << name;
    }
    CComboUI* Combo() {
        return static_cast<CComboUI*>(
            C("device_profile_combo")->GetInterface(QStringLiteral("Combo")));
    }
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < Combo()->GetCount(); ++i) rows << Combo()->GetItemAt(i)->GetText();
        return rows;
    }
    ProfileList ListFile() {
        ProfileList list;
        // A list file that cannot be read fails the test and yields an empty list.
        EXPECT_TRUE(ReadProfileList(folder.toStdString(), list));
        return list;
    }

    QString folder;
    std::string defaults;
    SkinTextWnd* wnd = nullptr;
    CPaintManagerUI* pm = nullptr;
    CDeviceProfileUI* panel = nullptr;
    CContainerUI* host = nullptr;
    QStringList messages;
    std::vector<std::string> applied;
    bool confirm = true;
};

TEST_F(ProfilePanel, AFreshFolderGetsProfile1InTheComboWithRowsThirtyHigh) {
    Bind(1);
    // An empty folder gets a first profile named profile1, both listed and written to disk.
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("profile1")});
    EXPECT_EQ(Combo()->GetCurSel(), 0);
    EXPECT_EQ(Combo()->GetItemAt(0)->GetFixedHeight(), 30);
    EXPECT_EQ(Combo()->GetItemAt(0)->GetUserData(), QStringLiteral("profile1"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(panel->CurrentProfilePath())));
    EXPECT_EQ(panel->GetEditedName(), QStringLiteral("profile1"));
}

TEST_F(ProfilePanel, TheDeviceKindChoosesTheFunctionTabs) {
    struct Case {
        int kind;
        const char* visible;  // one letter per tab of kTabs: 1 shown, 0 hidden
    };
    // Each string is read against kTabs: kind 3 shows only deng_Op_tab, and kind 4 adds
    // system_Op_tab.
    for (const Case& c : {Case{1, "11110000"}, Case{2, "11111000"}, Case{3, "10000000"},
                          Case{4, "10010000"}, Case{7, "10000111"}}) {
        SCOPED_TRACE(c.kind);
        // As a page has them: the voice tabs start hidden, only the headset shows them.
        for (int i = 0; i < 8; ++i) C(kTabs[i])->SetVisible(i < 5);
        // The same window serves every case, so visibility is reset first; kind 7 then shows the
        // first tab and the three voice tabs and hides the four in between.
        Bind(c.kind);
        std::string got;
        for (const char* t : kTabs) got += C(t)->IsVisible() ? '1' : '0';
        EXPECT_EQ(got, c.visible);
    }
}

TEST_F(ProfilePanel, TheMenuUnfoldsBelowThePanelAndRenames) {
    Bind(1);
    EXPECT_FALSE(panel->MenuShown());
    Click("profile_fun_spread_btn");
    ASSERT_TRUE(panel->MenuShown());
    // The menu's height is awaited, for up to 2000, before its place is measured.
    PumpUntil([&] { return C("profile_menu_layout")->height() > 0; }, 2000);
    const QRect menu = C("profile_menu_layout")->geometry();
    // The panel's rectangle in host coordinates; the menu must start below it and share its right
    // edge.
    const QRect combo(panel->mapTo(host, QPoint(0, 0)), panel->size());
    EXPECT_GT(menu.top(), combo.bottom());
    EXPECT_EQ(menu.right(), combo.right());
    EXPECT_TRUE(wnd->GetHWND()->grab().save(ShotPath(QStringLiteral("profile_menu_open.png"))));

    struct Case {
        const char* typed;
        const char* message;  // empty: renamed
        const char* row;
    };
    panel->AddProfile();  // "profile2", for a name that is taken
    // Blank input gets message 25 and a name taken by profile2, compared without case, gets
    // message 5, both leaving profile1; a case change of the profile's own name is allowed, and
    // each case starts from the one before.
    for (const Case& c : {Case{"  ", "message_text_25", "profile1"},
                          Case{"PROFILE2", "message_text_5", "profile1"},
                          Case{"PROFILE1", "", "PROFILE1"}, Case{"Raid night", "", "Raid night"}}) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        C("device_profile_name_edit")->SetText(QString::fromUtf8(c.typed));
        Click("device_profile_edit_save_btn");
        EXPECT_EQ(messages, c.message[0] ? QStringList{QLatin1String(c.message)} : QStringList{});
        EXPECT_EQ(Rows().front(), QLatin1String(c.row));
        // The list file is checked too, so a rename is saved and not only shown.
        EXPECT_EQ(ListFile().entries.front().name, c.row);
    }
    Click("profile_fun_spread_btn");
    EXPECT_FALSE(panel->MenuShown());
    EXPECT_TRUE(wnd->GetHWND()->grab().save(ShotPath(QStringLiteral("profile_menu_folded.png"))));
}

TEST_F(ProfilePanel, AddAndCopyListButDoNotSwitch) {
    Bind(1);
    Click("device_add_btn");
    Click("device_copy_btn");
    // Copy names its profile after the current one, profile1, and appends it after the added
    // profile2.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("profile1"), QStringLiteral("profile2"),
                                   QStringLiteral("profile1 copy")}));
    // Neither operation moves the selection or applies anything to the device.
    EXPECT_EQ(Combo()->GetCurSel(), 0);
    EXPECT_TRUE(applied.empty());
}

TEST_F(ProfilePanel, ASwitchSelectsTheComboRowAndHandsItToTheDevice) {
    Bind(1);
    panel->AddProfile();
    Combo()->SelectItem(1, false, false);
    // Selecting a combo row alone applies nothing; SwitchToComboSelection makes it current, saves
    // select 1 in the list file and applies entry 1's uuid.
    ASSERT_TRUE(panel->SwitchToComboSelection());
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], ListFile().entries[1].uuid);
    EXPECT_EQ(ListFile().select, 1);
    EXPECT_EQ(panel->GetEditedName(), QStringLiteral("profile2"));
}

TEST_F(ProfilePanel, DeleteMovesTheDeviceToTheProfileNowSelected) {
    Bind(1);
    panel->AddProfile();
    panel->AddProfile();
    Combo()->SelectItem(1, false, false);
    panel->SwitchToComboSelection();
    // The path is taken before the delete, since afterwards the current profile is another one.
    const std::string deleted = panel->CurrentProfilePath();
    applied.clear();
    Click("device_sub_btn");
    // Deleting profile2 at row 1 leaves profile1 and profile3 and moves the selection to row 0,
    // whose profile is applied.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("profile1"), QStringLiteral("profile3")}));
    EXPECT_EQ(Combo()->GetCurSel(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(deleted)));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], ListFile().entries[0].uuid);
}

TEST_F(ProfilePanel, ResetAsksFirstAndAppliesOnlyWhenConfirmed) {
    Bind(1);
    Json::Value mine = ReadJsonFile(panel->CurrentProfilePath());
    // A marker key shows whether the reset rewrote the file.
    mine["Device"][0]["Mine"] = 1;
    ASSERT_TRUE(WriteJsonFile(panel->CurrentProfilePath(), mine));

    confirm = false;
    Click("device_reset_btn");
    // The question is asked even when it is refused; a refusal keeps the file and applies nothing.
    EXPECT_EQ(messages, QStringList{QStringLiteral("message_text_22")});
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(ReadJsonFile(panel->CurrentProfilePath())["Device"][0]["Mine"].asInt(), 1);

    confirm = true;
    Click("device_reset_btn");
    ASSERT_EQ(applied.size(), 1u);
    const Json::Value reset = ReadJsonFile(panel->CurrentProfilePath());
    EXPECT_FALSE(reset["Device"][0].isMember("Mine"));
    // The reset keeps the profile's own name rather than the defaults' "default".
    EXPECT_EQ(reset["profilename"].asString(), "profile1");
}

TEST_F(ProfilePanel, ExportThenImportThroughTheChooserAndCancelDoesNothing) {
    Bind(1);
    const std::string exported = (folder + QStringLiteral("out/raid.json")).toStdString();
    QDir().mkpath(folder + QStringLiteral("out"));
    std::string chosen;
    // The chooser returns whatever chosen holds; an empty path plays a cancelled dialog.
    panel->SetFileChooser([&](bool) { return chosen; });

    chosen.clear();  // cancelled
    Click("device_export_btn");
    Click("device_import_btn");
    // A cancelled export writes nothing and a cancelled import lists nothing.
    EXPECT_EQ(Rows().size(), 1);

    chosen = exported;
    Click("device_export_btn");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(exported)));
    Click("device_import_btn");
    // Importing the same file twice gives the second copy a (1) suffix instead of a duplicate
    // name.
    Click("device_import_btn");
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("profile1"), QStringLiteral("raid"),
                                   QStringLiteral("raid(1)")}));
    // Valid imports and exports raise no message.
    EXPECT_TRUE(messages.isEmpty());

    // A file that is not a profile is refused with a message, and nothing is listed.
    const std::string junk = (folder + QStringLiteral("out/junk.json")).toStdString();
    // A JSON array is valid JSON but not a profile object.
    ASSERT_TRUE(WriteJsonFile(junk, Json::Value(Json::arrayValue)));
    chosen = junk;
    Click("device_import_btn");
    EXPECT_EQ(messages, QStringList{QStringLiteral("message_profile_not_a_profile_text")});
    EXPECT_EQ(Rows().size(), 3);
}

}  // namespace
