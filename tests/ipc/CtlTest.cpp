// tarvixctl without a session bus: its command line as a table, and each command against a
// stand-in main window on the in-process bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "ctl/CtlRun.h"
#include "device/ToolQueryRecord.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/LocalIpcHub.h"
#include "platform/ipc/RegisteredMessages.h"

namespace {

// Each row gives the arguments and the command they must parse to. Numbers take decimal or 0x hex
// with a sign, so "0x10" is 16 and "-0x10" is -16. INT64_MAX still fits, while 0x8000000000000000
// is one past it and makes the command Invalid. A missing or non-numeric argument, trailing
// characters, an unknown lighting word, an empty post name or an extra argument also make it
// Invalid.
TEST(CtlCommandLine, EveryCommandAndItsMistakes) {
    using K = CtlCommand::Kind;
    const QString request = QString::fromUtf8(kLightingRequestMessageName);
    const struct {
        QStringList args;
        K kind;
        QString name;
        int64_t w, l;
    } rows[] = {
        {{"game-start", "0", "3"}, K::Post, "Game_Start", 0, 3},
        {{"game-end", "1", "0x10"}, K::Post, "Game_End", 1, 16},
        {{"game-kill", "-1", "2"}, K::Post, "Game_Kill", -1, 2},
        {{"game-death", "2", "4"}, K::Post, "Game_Death", 2, 4},
        {{"lighting", "off"}, K::Post, request, 1, 0},
        {{"lighting", "on"}, K::Post, request, 1, 1},
        {{"post", "EBF17", "1", "0"}, K::Post, request, 1, 0},
        {{"post", "Custom Name", "-0x10", "9223372036854775807"}, K::Post, "Custom Name", -16,
         INT64_MAX},
        {{"broadcast", "EBF16", "1", "1"}, K::Broadcast,
         QString::fromUtf8(kLightingAnnounceMessageName), 1, 1},
        {{"query"}, K::Query, "", 0, 0},
        {{"watch"}, K::Watch, "", 0, 0},
        {{"--help"}, K::Help, "", 0, 0},
        {{}, K::Invalid, "", 0, 0},
        {{"game-start", "0"}, K::Invalid, "", 0, 0},
        {{"game-start", "zero", "3"}, K::Invalid, "", 0, 0},
        {{"game-start", "0", "3x"}, K::Invalid, "", 0, 0},
        {{"lighting", "dim"}, K::Invalid, "", 0, 0},
        {{"post", "", "1", "1"}, K::Invalid, "", 0, 0},
        {{"post", "X", "0x8000000000000000", "1"}, K::Invalid, "", 0, 0},
        {{"query", "now"}, K::Invalid, "", 0, 0},
        {{"reboot"}, K::Invalid, "", 0, 0},
    };
    for (const auto& r : rows) {
        const CtlCommand c = ParseCtlCommand(r.args);
        EXPECT_EQ(c.kind, r.kind) << r.args.join(' ').toStdString();
        // Name and parameters are compared only once the kind matches, and only for valid
        // commands, whose fields the parser is expected to fill.
        if (c.kind != r.kind || r.kind == K::Invalid) continue;
        EXPECT_EQ(c.name, r.name) << r.args.join(' ').toStdString();
        EXPECT_EQ(c.wParam, r.w) << r.args.join(' ').toStdString();
        EXPECT_EQ(c.lParam, r.l) << r.args.join(' ').toStdString();
    }
}

// One application object serves the whole test binary: it is created on first use and never
// deleted, and argc and argv are static because QCoreApplication keeps references to them.
QCoreApplication& App() {
    static int argc = 1;
    static char arg0[] = "ctl_test";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// A stand-in main window: takes posts, answers the query through the hub while the tool's
// event loop runs.
struct StandInMain {
    // Handlers go into the table before Serve, and the main window name is owned last, so a tool
    // that finds the name finds the handlers already in place.
    StandInMain(LocalIpcHub& hub, bool answers) : bus(hub.Connect()) {
        table.OnMessage(QString::fromUtf8(kGameStartMessageName), [this](const IpcMessage& m, IpcDelivery) {
            posts.push_back(m);
            return 0;
        });
        // When answering, it replies to the query by copying the first 1024 bytes of the built
        // record, with identifier 5, to whoever owns the WorkTool title; otherwise it stays silent
        // so the tool times out.
        table.OnMessage(QString::fromUtf8(kToolQueryMessageName), [this, answers](const IpcMessage&, IpcDelivery) {
            if (!answers) return 0;
            const QString tool = FindWindow(*bus, QStringLiteral("WorkTool"));
            const auto r = BuildToolQueryRecord();
            bus->CopyData(tool, 5, QByteArray(reinterpret_cast<const char*>(r.data()), 1024));
            return 0;
        });
        bus->Serve(&table);
        bus->OwnName(QString::fromLatin1(ipc::kMainWindowName));
    }
    std::unique_ptr<IpcConnection> bus;
    IpcHandlerTable table;
    std::vector<IpcMessage> posts;
};

struct CtlRunResult {
    int status = -1;
    QString out, err;
};

// RunCtlCommand waits in its own event loop, so the 5 ms timer pumps the hub from inside it. The
// pump after it returns delivers posts still queued, such as the game-start post the test then
// counts.
CtlRunResult RunCtl(LocalIpcHub& hub, IpcConnection& bus, const QStringList& args, int timeoutMs = 3000) {
    App();
    // The hub delivers posts when pumped: pump it from the tool's own event loop.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&hub] { hub.Pump(); });
    pump.start(5);
    CtlRunResult r;
    QTextStream out(&r.out), err(&r.err);
    r.status = RunCtlCommand(ParseCtlCommand(args), bus, out, err, timeoutMs);
    hub.Pump();
    return r;
}

TEST(CtlRunning, CommandsReachTheMainWindowAndTellWhenItIsNotThere) {
    LocalIpcHub hub;
    auto tool = hub.Connect();
    CtlRunResult r = RunCtl(hub, *tool, {"game-start", "0", "3"});
    // With no main window yet, a command fails with status 1 and says so on the error stream; an
    // unparsable command also ends with 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("not running"));
    EXPECT_EQ(RunCtl(hub, *tool, {"lighting", "dim"}).status, 1);

    StandInMain main(hub, true);
    r = RunCtl(hub, *tool, {"game-start", "0", "3"});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(main.posts.size(), 1u);
    EXPECT_EQ(main.posts[0].lParam, 3);

    r = RunCtl(hub, *tool, {"query"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The query prints the record's first four numbers and the kind count, then lines such as the
    // one checked next for the kind at index 3.
    EXPECT_TRUE(r.out.startsWith("numbers 2 3 0 2\nkinds 4\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("kind 3 vendor 0x0c76 product 0x1630 type 7\n")) << r.out.toStdString();
    EXPECT_TRUE(FindWindow(*tool, QStringLiteral("WorkTool")).isEmpty() ||
                FindWindow(*tool, QStringLiteral("WorkTool")) == tool->UniqueName());
}

TEST(CtlRunning, AQueryWithoutAnswerEndsWithStatusOne) {
    LocalIpcHub hub;
    StandInMain main(hub, false);
    auto tool = hub.Connect();
    // A 200 ms timeout keeps the test short; without an answer, nothing goes to standard output.
    const CtlRunResult r = RunCtl(hub, *tool, {"query"}, 200);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("no answer"));
    EXPECT_TRUE(r.out.isEmpty());
}

}  // namespace
