// The window bus over the real session bus (run under dbus-run-session): two connections in
// one process stand for two programs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "platform/ipc/DBusIpcConnection.h"
#include "platform/ipc/IpcNames.h"

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char arg0[] = "ipc_dbus_test";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Processes events in slices of at most 10 ms until done() holds, and returns false once more than
// ms milliseconds have passed. done() is checked before any waiting, so a condition already met
// returns true at once.
template <typename F>
bool PumpUntil(F done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class DBusWindowBus : public ::testing::Test {
protected:
    // Skips rather than fails when there is no session bus. The Game_Start handler answers
    // wParam·10 + lParam, so a Send of (4, −2) gives 38. Copy data is taken only with identifier 5
    // and exactly 8 bytes.
    void SetUp() override {
        App();
        window = DBusIpcConnection::Open();
        peer = DBusIpcConnection::Open();
        if (!window->IsConnected() || !peer->IsConnected()) GTEST_SKIP() << "no session bus";
        table.OnMessage(QStringLiteral("Game_Start"), [this](const IpcMessage& m, IpcDelivery how) {
            seen.push_back({m, how});
            return m.wParam * 10 + m.lParam;
        });
        table.OnCopyData(5, 8, [this](const IpcCopyData& r) {
            records.push_back(r);
            return true;
        });
        ASSERT_TRUE(window->Serve(&table));
        ASSERT_TRUE(window->OwnName(ipc::WindowBusName(QStringLiteral("Work Tool Test"))));
    }
    // A raw call as any program could make it, answered asynchronously.
    QDBusMessage RawCall(const QString& member, const QList<QVariant>& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            window->UniqueName(), QString::fromLatin1(ipc::kWindowPath),
            QString::fromLatin1(ipc::kWindowInterface), member);
        call.setArguments(args);
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 3000);
        PumpUntil([&] { return pending.isFinished(); });
        return pending.reply();
    }
    struct Seen {
        IpcMessage message;
        IpcDelivery how;
    };
    std::unique_ptr<DBusIpcConnection> window, peer;
    IpcHandlerTable table;
    std::vector<Seen> seen;
    std::vector<IpcCopyData> records;
};

TEST_F(DBusWindowBus, PostSendCopyDataAndBroadcastReachTheWindowFromTheCaller) {
    const QString target = FindWindow(*peer, QStringLiteral("Work Tool Test"));
    ASSERT_EQ(target, window->UniqueName());
    ASSERT_TRUE(peer->Post(target, QStringLiteral("Game_Start"), 0, 3));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0].how, IpcDelivery::Post);
    EXPECT_EQ(seen[0].message.sender, peer->UniqueName());

    // A blocking Send from another thread, as a tool would make it; the window answers on its
    // own thread.
    std::atomic<bool> done{false};
    std::optional<int64_t> sent, copied;
    // The main thread keeps pumping until the tool thread finishes, which lets the window answer
    // both blocking calls; a copy-data handler that returns true is answered 1.
    std::thread tool([&] {
        sent = peer->Send(target, QStringLiteral("Game_Start"), 4, -2, 3000);
        copied = peer->CopyData(target, 5, QByteArray(8, 'x'), 3000);
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    tool.join();
    EXPECT_EQ(sent, 38);
    EXPECT_EQ(copied, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sender, peer->UniqueName());

    // Starts at 99 so the test can see the callback really wrote 0; nine bytes do not match the
    // eight the table accepts.
    std::optional<int64_t> refused = 99;
    bool answered = false;
    peer->CopyDataAsync(target, 5, QByteArray(9, 'x'), [&](std::optional<int64_t> r) {
        refused = r;
        answered = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    EXPECT_EQ(refused, 0);

    std::vector<IpcMessage> watched;
    peer->WatchBroadcasts([&](const IpcMessage& m) { watched.push_back(m); });
    peer->Broadcast(QStringLiteral("Game_Start"), 1, -1);
    // Three calls are handled: the post, the send and the broadcast, since copy data goes to
    // records and not to seen. The peer also watches broadcasts, so it hears its own.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3 && !watched.empty(); }));
    EXPECT_EQ(seen[2].how, IpcDelivery::Broadcast);
    EXPECT_EQ(seen[2].message.lParam, -1);
    EXPECT_EQ(watched[0].sender, peer->UniqueName());
}

// Each malformed or unmatched call still gets a normal reply holding one 0: 32-bit integers
// instead of 64-bit, a missing argument, an unlisted name, a string as copy data, or an
// unregistered identifier. A malformed Post gets a plain reply and an unknown member gets an
// error, and no handler ever runs.
TEST_F(DBusWindowBus, CallsOfAnotherFormAreAnsweredZeroAndChangeNothing) {
    const struct {
        const char* member;
        QList<QVariant> args;
    } rows[] = {
        {"Send", {QStringLiteral("Game_Start"), 1, 2}},  // 32-bit integers
        {"Send", {QStringLiteral("Game_Start"), QVariant::fromValue<qlonglong>(1)}},
        {"Send", {QStringLiteral("Nobody"), QVariant::fromValue<qlonglong>(1),
                  QVariant::fromValue<qlonglong>(2)}},
        {"CopyData", {QVariant::fromValue<qulonglong>(5), QStringLiteral("text")}},
        {"CopyData", {QVariant::fromValue<qulonglong>(6), QByteArray(8, 0)}},
    };
    for (const auto& r : rows) {
        const QDBusMessage reply = RawCall(QString::fromLatin1(r.member), r.args);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << r.member;
        ASSERT_EQ(reply.arguments().size(), 1) << r.member;
        EXPECT_EQ(reply.arguments()[0].toLongLong(), 0) << r.member;
    }
    EXPECT_EQ(RawCall(QStringLiteral("Post"), {QStringLiteral("Game_Start"), 1, 2}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(RawCall(QStringLiteral("Quit"), {}).type(), QDBusMessage::ErrorMessage);
    // Lets any delivery that was wrongly queued run before checking that nothing arrived.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(records.empty());
}

TEST_F(DBusWindowBus, ANameIsFreeAgainWhenItsOwnerLeaves) {
    const QString name = ipc::WindowBusName(QStringLiteral("Work Tool Test"));
    // The window already owns the name, so the peer is refused. Once the window's connection is
    // destroyed the bus drops the name, and the peer can then take it.
    EXPECT_FALSE(peer->OwnName(name));
    window.reset();
    EXPECT_TRUE(PumpUntil([&] { return peer->NameOwner(name).isEmpty(); }));
    EXPECT_TRUE(peer->OwnName(name));
}

}  // namespace
