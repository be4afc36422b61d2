// One entry's exchange with a real server on 127.0.0.1 (plain and TLS), what is sent and what
// the reply makes of the row; the page state; the update server setting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <fstream>
#include <thread>

#include "platform/net/HttpClient.h"
#include "settings/UpdateCheck.h"
#include "settings/UpdateServerRig.h"
#include "support/TempDir.h"

namespace {

// A firmware entry whose version's hex digits appear as text: 0x0102 becomes version=102 in the
// request and V0102 as the current version text.
UpdateEntry Keyboard(int version) {
    return UpdateEntry::FromProduct({1, 1, 0, "BRIVO", "RX07P30C", "ZEKO  Q90", "ZEKO  Q90", ""},
                                    version);
}
// An application entry: the dotted version becomes a number through ApplicationVersionNumber, for
// example 1.2.10 into 1210, and the last product field is what ListedVersionText returns.
UpdateEntry Application(const char* version) {
    return UpdateEntry::FromProduct({0, 1, 0, "BRIVO", "ALL", "ZEKO  Q90", "AP", "V0100"},
                                    ApplicationVersionNumber(version));
}

// Builds the reply the rig's server sends, HTTP status and body; the cases below also use size,
// close and delay objects in its place.
QJsonObject Reply(const QString& body, int status = 200) {
    return QJsonObject{{"status", status}, {"body", body}};
}

// Keeps the terminating zero byte in the array, because every request body is expected to end with
// it.
QByteArray WithZero(const char* text) {
    return QByteArray(text, static_cast<int>(strlen(text)) + 1);
}

}  // namespace

TEST(UpdateRequest, KeyBodyAndVersionTexts) {
    const UpdateEntry kb = Keyboard(0x0102);
    // The key joins the product's fields with underscores; the double space in the name is kept as
    // is, and the request text shows it unencoded.
    EXPECT_EQ(ApplicationKey(kb), "BRIVO_1_RX07P30C_ZEKO  Q90_1");
    EXPECT_EQ(UpdateRequestText(kb), "app_key=BRIVO_1_RX07P30C_ZEKO  Q90_1&version=102");
    EXPECT_EQ(CurrentVersionText(kb), "V0102");
    const UpdateEntry app = Application("1.2.10");
    EXPECT_EQ(app.version, 1210);
    EXPECT_EQ(UpdateRequestText(app), "app_key=BRIVO_0_ALL_ZEKO  Q90_1&version=1210");
    EXPECT_EQ(CurrentVersionText(app), "V1210");
    EXPECT_EQ(ListedVersionText(app), "V0100");
    EXPECT_EQ(ApplicationVersionNumber("0.1.0"), 10);
    // Text with a part that is not a number, or a number too large, gives 0.
    EXPECT_EQ(ApplicationVersionNumber("1.x"), 0);
    EXPECT_EQ(ApplicationVersionNumber("99999999999"), 0);
}

TEST(UpdateRequest, ServerSetting) {
    struct Case {
        const char* setting;
        const char* url;  // nullptr: nothing is sent
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/updates"},
        {"https://updates.example/", "https://updates.example/api/updates"},
        {"https://[::1]:443", "https://[::1]:443/api/updates"},
        {"ftp://updates.example", nullptr},
        {"updates.example", nullptr},
        {"http://", nullptr},
        {"http://host:0", nullptr},
        {"http://host:99999", nullptr},
        {"http://host/path", nullptr},
        {"http://user@host", nullptr},
        {"http://ho st", nullptr},
    };
    // Only http and https with a host and an optional port from 1 to 65535 are expected to give a
    // URL, with /api/updates appended after dropping a trailing slash; a path, user info, a space
    // or another scheme gives nothing.
    for (const Case& c : cases) {
        const auto url = UpdateUrlOf(c.setting);
        if (c.url)
            EXPECT_EQ(url.value_or("(none)"), c.url) << c.setting;
        else
            EXPECT_FALSE(url) << c.setting;
    }
}

// Status 1 from any entry gives HaveUpdate even when another entry was not reached; all 7 with at
// least one reached gives UpToDate; nothing reached, or no results, gives NoServer.
TEST(UpdatePage, StateFromTheResults) {
    auto result = [](int status, bool reached) {
        UpdateResult r;
        r.status = status;
        r.reached = reached;
        return r;
    };
    struct Case {
        std::vector<UpdateResult> results;
        int page;
    } cases[] = {
        {{result(7, true), result(1, true)}, kPageHaveUpdate},
        {{result(7, false), result(1, true)}, kPageHaveUpdate},
        {{result(7, true), result(7, true)}, kPageUpToDate},
        {{result(7, false), result(7, true)}, kPageUpToDate},
        {{result(7, false), result(7, false)}, kPageNoServer},
        {{}, kPageNoServer},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PageStateOf(cases[i].results), cases[i].page) << "case " << i;
}

class UpdateExchange : public ::testing::Test {
protected:
    // One QCoreApplication is made for the whole suite if none exists; argc and argv are static
    // because they must stay valid as long as the application object lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "settings_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    // Must be called after Start, since the origin includes the port the server reported.
    UpdateServerConfig Config() const {
        UpdateServerConfig c;
        c.url = UpdateUrlOf(server.Origin().toStdString());
        return c;
    }
    UpdateServerRig server;
};

TEST_F(UpdateExchange, RequestBytesAndResults) {
    ASSERT_TRUE(server.Start());
    // Proxies from the environment are not used.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    setenv("HTTP_PROXY", "http://127.0.0.1:9", 1);
    const QString big = QStringLiteral("{\"name\":\"ZEKO\",\"version\":\"0103\",\"pad\":\"%1\"}");
    // big.size() counts %1 as two characters, so the pad is 102400 - big.size() + 2 long and the
    // filled text is exactly 102400 characters.
    const QString atLimit = big.arg(QString(102400 - big.size() + 2, QLatin1Char('a')));
    ASSERT_EQ(atLimit.size(), 102400);
    struct Case {
        const char* what;
        UpdateEntry entry;
        QJsonObject reply;
        QByteArray body;  // expected request body
        int status;
        bool reached;
        const char* current;
        const char* serverText;
    } cases[] = {
        {"newer firmware", Keyboard(0x0102),
         Reply(R"({"name":"ZEKO  Q90","version":"0103","version_name":"1.3","path":"http://d/x.bin","device_id":5})"),
         WithZero("app_key=BRIVO_1_RX07P30C_ZEKO  Q90_1&version=102"), 1, true, "V0102", "V0103"},
        {"same firmware", Keyboard(0x0102), Reply(R"({"name":"ZEKO  Q90","version":"0102"})"),
         WithZero("app_key=BRIVO_1_RX07P30C_ZEKO  Q90_1&version=102"), 7, true, "V0102", ""},
        {"older firmware", Keyboard(0x0102), Reply(R"({"name":"ZEKO  Q90","version":"0101"})"),
         WithZero("app_key=BRIVO_1_RX07P30C_ZEKO  Q90_1&version=102"), 7, true, "V0102", ""},
        {"newer application", Application("1.2.10"),
         Reply(R"({"name":"AP","version":"1211","version_name":"1.2.11"})"),
         WithZero("app_key=BRIVO_0_ALL_ZEKO  Q90_1&version=1210"), 1, true, "V1210", "1.2.11"},
        {"same application", Application("1.2.10"), Reply(R"({"name":"AP","version":"1210"})"),
         WithZero("app_key=BRIVO_0_ALL_ZEKO  Q90_1&version=1210"), 7, true, "V1210", ""},
        {"a version that is no number", Keyboard(0x0102), Reply(R"({"name":"Z","version":"soon"})"),
         {}, 7, true, "V0102", ""},
        {"reply at the size limit", Keyboard(0x0102), Reply(atLimit), {}, 1, true, "V0102", "V0103"},
        {"not JSON", Keyboard(0x0102), Reply("<html>busy</html>"), {}, 7, false, "V0102", ""},
        {"no name", Keyboard(0x0102), Reply(R"({"version":"0103"})"), {}, 7, false, "V0102", ""},
        {"empty name", Keyboard(0x0102), Reply(R"({"name":"","version":"0103"})"), {}, 7, false, "V0102", ""},
        {"not an object", Keyboard(0x0102), Reply(R"(["name"])"), {}, 7, false, "V0102", ""},
        {"HTTP 500", Keyboard(0x0102), Reply(R"({"name":"Z","version":"0103"})", 500), {}, 7, false, "V0102", ""},
        {"HTTP 404", Keyboard(0x0102), Reply(R"({"name":"Z","version":"0103"})", 404), {}, 7, false, "V0102", ""},
        {"empty reply", Keyboard(0x0102), Reply(""), {}, 7, false, "V0102", ""},
        {"over 100 KiB", Keyboard(0x0102), QJsonObject{{"size", 102401}}, {}, 7, false, "V0102", ""},
        {"connection dropped", Keyboard(0x0102), QJsonObject{{"close", true}}, {}, 7, false, "V0102", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case installs its reply for every path and empties the log, so the request checked
        // below is the one this check sent.
        ASSERT_TRUE(server.SetReplies({{"*", c.reply}}));
        server.ClearRequests();
        // Row 3 must come back unchanged in r.row, whatever the reply.
        const UpdateResult r = CheckForUpdate(c.entry, 3, Config(), nullptr);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.reached, c.reached);
        EXPECT_EQ(r.row, 3);
        EXPECT_EQ(r.currentVersionText, c.current);
        EXPECT_EQ(r.serverVersionText, c.serverText);
        const auto requests = server.Requests();
        // Exactly one request per check, also for the failing replies, so a bad answer is not
        // retried.
        ASSERT_EQ(requests.size(), 1);
        const auto& q = requests[0];
        EXPECT_EQ(q.method, "POST");
        EXPECT_EQ(q.path, "/api/updates");
        // Cases with an empty expected body skip the byte comparison but still check the length,
        // the trailing zero and the headers.
        if (!c.body.isEmpty()) {
            EXPECT_EQ(q.body, c.body);
        }
        // Content-Length must count the trailing zero as well, matching the body's full size.
        EXPECT_EQ(q.Header("Content-Length").toInt(), q.body.size());
        EXPECT_EQ(q.body.back(), '\0');
        EXPECT_EQ(q.Header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(q.Header("Accept"), "application/prs.Brivo.v1+json");
        EXPECT_EQ(q.Header("Expect"), "");
    }
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    // InterpretReply is called directly to check the fields the exchange cases do not compare:
    // path, device id and version name.
    const UpdateResult newer = InterpretReply(
        Keyboard(0x0102), 0, true, 200,
        R"({"name":"ZEKO  Q90","version":"0103","version_name":"1.3","path":"http://d/x.bin","device_id":5})");
    EXPECT_EQ(newer.path, "http://d/x.bin");
    EXPECT_EQ(newer.deviceId, 5);
    EXPECT_EQ(newer.versionName, "1.3");
}

TEST_F(UpdateExchange, NoServerNoRefusedConnectionAndNoHostAreNotReached) {
    ASSERT_TRUE(server.Start());
    // No host configured: nothing at all is sent.
    UpdateResult r = CheckForUpdate(Keyboard(0x0102), 0, UpdateServerConfig{}, nullptr);
    EXPECT_FALSE(r.reached);
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.currentVersionText, "V0102");
    EXPECT_TRUE(server.Requests().isEmpty());
    // The config is taken while the server runs so it keeps the port that Stop then closes.
    const UpdateServerConfig config = Config();
    server.Stop();  // the port is closed now: the connection is refused
    r = CheckForUpdate(Keyboard(0x0102), 0, config, nullptr);
    EXPECT_FALSE(r.reached);
    EXPECT_EQ(r.status, 7);
}

TEST_F(UpdateExchange, SelfSignedServerIsTrustedOnlyThroughTheCaFile) {
    ASSERT_TRUE(server.Start(/*tls=*/true));
    ASSERT_TRUE(server.SetReplies({{"*", Reply(R"({"name":"ZEKO  Q90","version":"0103"})")}}));
    UpdateServerConfig config = Config();
    ASSERT_EQ(config.url.value_or(""), server.Origin().toStdString() + "/api/updates");
    // Without a CA file the rig's freshly made self-signed certificate must fail verification, so
    // no request reaches the log.
    UpdateResult r = CheckForUpdate(Keyboard(0x0102), 0, config, nullptr);
    EXPECT_FALSE(r.reached) << "an unknown certificate is refused";
    EXPECT_TRUE(server.Requests().isEmpty());
    // Trusted through the settings file's UpdateCAFile.
    TempDir dir;
    const std::string conf = dir / "tarvix.conf";
    std::ofstream(conf) << "[General]\nUpdateServer=" << server.Origin().toStdString()
                        << "\nUpdateCAFile=" << server.CertFile().toStdString() << "\n";
    // Both the server and the CA file are expected to be read from the [General] section of the
    // written file.
    config = ReadUpdateServerConfig(conf);
    ASSERT_EQ(config.caFile, server.CertFile().toStdString());
    r = CheckForUpdate(Keyboard(0x0102), 0, config, nullptr);
    EXPECT_TRUE(r.reached);
    EXPECT_EQ(r.status, 1);
    // The certificate names 127.0.0.1; the same server by another name is refused.
    config.url = "https://localhost:" + std::to_string(server.Port()) + "/api/updates";
    r = CheckForUpdate(Keyboard(0x0102), 0, config, nullptr);
    EXPECT_FALSE(r.reached) << "the host name is verified";
}

TEST_F(UpdateExchange, StopEndsARequestTheServerHoldsBack) {
    ASSERT_TRUE(server.Start());
    // The reply is held back, so the request is still pending when stop is set.
    ASSERT_TRUE(server.SetReplies({{"*", QJsonObject{{"delay", 20}, {"body", R"({"name":"x","version":"1"})"}}}}));
    std::atomic<bool> stop{false};
    HttpResponse response;
    // PerformHttpRequest runs on its own thread because it blocks until it has an answer or sees
    // stop set.
    std::thread t([&] {
        HttpRequest request;
        request.url = server.Origin().toStdString() + "/api/updates";
        request.body = "app_key=x";
        response = PerformHttpRequest(request, &stop);
    });
    // Once the server has the request, stop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Polls the request log every 5 ms for up to 15 s; setting stop before the server holds the
    // request would test an earlier path.
    while (server.Requests().isEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(server.Requests().isEmpty());
    stop = true;
    t.join();
    EXPECT_EQ(response.error, HttpError::Stopped);
}

TEST(HttpClient, RefusesWhatItCannotSend) {
    for (auto [method, url] : {std::pair{"POST", ""}, {"PUT", "http://127.0.0.1:1/"},
                               {"POST", "ftp://127.0.0.1/"}, {"POST", "file:///etc/passwd"}}) {
        HttpRequest request;
        request.method = method;
        request.url = url;
        // An empty URL, a method other than POST, and schemes other than http are each expected to
        // be refused with BadRequest.
        EXPECT_EQ(PerformHttpRequest(request, nullptr).error, HttpError::BadRequest) << method << url;
    }
}
