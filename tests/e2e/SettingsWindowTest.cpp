// The settings window in the real program, keyboard plugged, against a local update server:
// "setbtn" opens it, its rows and page for a newer, an equal and an unreachable answer, the
// language chosen there changes the main window, the keyboard page and the window itself and
// survives a restart, and closing it while the server holds a request back.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>

#include "e2e/E2eTest.h"
#include "settings/UpdateServerRig.h"

namespace {

const QString kMain;
const QString kSet = QStringLiteral("SetWnd");
const char* const kKeyboardKey = "BRIVO_1_RX07P30C_ZEKO  Q90_1";
const char* const kApplicationKey = "BRIVO_0_ALL_ZEKO  Q90_1";

QJsonObject Answer(const char* body, int status = 200) {
    return QJsonObject{{"status", status}, {"body", body}};
}

class SettingsFlows : public E2eTest {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(server.Start());
        // The program reads its settings file at the start of each check.
        const QString folder = h.Folder() + QStringLiteral("/config/tarvix");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile conf(folder + QStringLiteral("/tarvix.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(("[General]\nUpdateServer=" + server.Origin() + "\n").toUtf8());
    }
    void SetUp() override {
        E2eTest::SetUp();
        ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
        ASSERT_TRUE(E2eHarness::WaitFor([&] {
            return Prop(QStringLiteral("device_entry_keyboard"), "visible").toBool();
        }));
    }
    QString Text(const QString& window, const char* control) {
        return h.Control(window, QString::fromLatin1(control)).value("text").toString();
    }
    bool Open() {
        return h.Click(kMain, QStringLiteral("setbtn")) && h.Windows().contains(kSet);
    }
    bool CloseSettings() {
        return h.Click(kSet, QStringLiteral("closebtn")) &&
               E2eHarness::WaitFor([&] { return !h.Windows().contains(kSet); });
    }
    bool WaitForPage(const QString& text) {
        return E2eHarness::WaitFor([&] { return Text(kSet, "Update_Status_text") == text; });
    }
    void Shot(const QString& window, const QString& file) {
        const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + file;
        ASSERT_TRUE(h.Screenshot(window, path));
        EXPECT_FALSE(QImage(path).isNull());
    }
    UpdateServerRig server;
};

}  // namespace

TEST_F(SettingsFlows, UpdatePageAndLanguageAcrossWindowsAndRestarts) {
    // The keyboard (0x0103) has newer firmware; the application's answer fails.
    ASSERT_TRUE(server.SetReplies({{kKeyboardKey, Answer(R"({"name":"ZEKO  Q90","version":"0104"})")},
                                   {"*", Answer("", 500)}}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitForPage(QStringLiteral("Updates are available")))
        << Text(kSet, "Update_Status_text").toStdString();
    EXPECT_EQ(Text(kSet, "OldRev"), "V0103");  // the first row: the keyboard
    EXPECT_EQ(Text(kSet, "updateRev"), "V0104");
    EXPECT_EQ(Text(kSet, "update_status_text"), "Update available");
    EXPECT_TRUE(h.Control(kSet, QStringLiteral("update_fw_and_ap")).value("visible").toBool());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].body, QByteArray("app_key=BRIVO_1_RX07P30C_ZEKO  Q90_1&version=103", 49));
    Shot(kSet, QStringLiteral("settings_update_available_en.png"));

    // Chinese, chosen in the settings window: every window at once.
    ASSERT_TRUE(h.Select(kSet, QStringLiteral("Language_combox_info"), 1));
    EXPECT_EQ(Text(kSet, "Update_Status_text"), "有可用的更新");
    EXPECT_EQ(Text(kMain, "device_select_name"), "键盘");
    EXPECT_EQ(Text(kMain, "default_btn"), "恢复默认");
    Shot(kSet, QStringLiteral("settings_update_available_cn.png"));
    Shot(kMain, QStringLiteral("settings_main_window_cn.png"));
    ASSERT_TRUE(CloseSettings());

    // The choice survives a restart.
    ASSERT_TRUE(h.RestartProgram());
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown(); }));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Text(kMain, "device_select_name") == "键盘"; }));

    // Everything equal: page state 4 with the date, which stays after a language change.
    ASSERT_TRUE(server.SetReplies({{kKeyboardKey, Answer(R"({"name":"ZEKO  Q90","version":"0103"})")},
                                   {kApplicationKey, Answer(R"({"name":"AP","version":"10"})")}}));
    ASSERT_TRUE(Open());
    const QDate today = QDate::currentDate();
    const QString date = QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    ASSERT_TRUE(WaitForPage(QStringLiteral("已是最新版本。上次检查：") + date))
        << Text(kSet, "Update_Status_text").toStdString();
    EXPECT_EQ(Text(kSet, "update_status_text"), "已是最新");
    Shot(kSet, QStringLiteral("settings_up_to_date_cn.png"));
    ASSERT_TRUE(h.Select(kSet, QStringLiteral("Language_combox_info"), 0));
    EXPECT_EQ(Text(kSet, "Update_Status_text"), "Everything is up to date. Last checked: " + date);
    EXPECT_EQ(Text(kMain, "device_select_name"), "Keyboard");
    ASSERT_TRUE(CloseSettings());

    // Nothing reached.
    ASSERT_TRUE(server.SetReplies({{"*", Answer("not json")}}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitForPage(QStringLiteral("The update server could not be reached")));
    EXPECT_EQ(Text(kSet, "updateRev"), "");
    Shot(kSet, QStringLiteral("settings_no_server_en.png"));
    ASSERT_TRUE(CloseSettings());
}

TEST_F(SettingsFlows, ClosingWhileTheServerHoldsARequestBack) {
    ASSERT_TRUE(server.SetReplies({{"*", QJsonObject{{"delay", 60}, {"body", "{}"}}}}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !server.Requests().isEmpty(); }));
    EXPECT_EQ(Text(kSet, "Update_Status_text"), "Checking for updates…");
    // Closed long before the server would answer.
    ASSERT_TRUE(CloseSettings());
    EXPECT_EQ(server.Requests().size(), 1);
    // The program goes on: the window opens again at once.
    ASSERT_TRUE(server.SetReplies({{"*", Answer("", 500)}}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitForPage(QStringLiteral("The update server could not be reached")));
    ASSERT_TRUE(CloseSettings());
}
