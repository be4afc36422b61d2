// The sound recorder program beside the real program: started with it, registered, started
// again when it is killed, and gone when the program ends.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFileInfo>
#include <csignal>

#include "e2e/E2eTest.h"

namespace {

const QString kRecorderName = QStringLiteral(
    "org.tarvix.Window.ZEKO_20_20Q90_e4_b8_89_e6_a8_a1AUDIORECORD");

class Recorder : public E2eTest {
protected:
    // Returns the unique name that owns kRecorderName, or an empty string when there is no owner
    // or the query fails.
    static QString Owner() {
        const QDBusReply<QString> r =
            QDBusConnection::sessionBus().interface()->serviceOwner(kRecorderName);
        return r.isValid() ? r.value() : QString();
    }
    static uint Pid(const QString& owner) {
        const QDBusReply<uint> r = QDBusConnection::sessionBus().interface()->servicePid(owner);
        // 0 stands for a failed query, and Alive treats 0 as not running.
        return r.isValid() ? r.value() : 0;
    }
    // Command 9: does the recorder have a program to send to?
    static bool Registered() {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kRecorderName, QStringLiteral("/org/tarvix/Window"),
            QStringLiteral("org.tarvix.Window1"), QStringLiteral("Send"));
        call << QStringLiteral("{4695579F-999A-41d4-9FAF-EFFCE93EBE19}") << qlonglong(9)
             << qlonglong(0);
        // Blocks for up to 2 s. The result is true only for a reply message whose first argument
        // is 1; an error reply or a timeout gives false.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().first().toLongLong() == 1;
    }
    // Alive checks whether the process's /proc entry exists.
    static bool Alive(uint pid) { return pid && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }
};

TEST_F(Recorder, StartedRegisteredRestartedAfterAKillAndEndedWithTheProgram) {
    ASSERT_TRUE(E2eHarness::WaitFor([] { return !Owner().isEmpty() && Registered(); }))
        << "the program starts the recorder and registers with it";
    // The first unique name is kept so that a replacement can be told apart: a new process gets a
    // different unique name.
    const QString first = Owner();
    const uint pid = Pid(first);
    ASSERT_NE(pid, 0u);

    QElapsedTimer back;
    back.start();
    // SIGKILL gives the recorder no chance to clean up. The timer measures how long it takes for a
    // new owner to register again.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        const QString now = Owner();
        return !now.isEmpty() && now != first && Registered();
    })) << "a new recorder, registered again";
    std::printf("recorder back and registered after %lld ms\n",
                static_cast<long long>(back.elapsed()));

    // The second recorder's pid is read before the restart, because after the restart Owner names
    // the next recorder.
    const uint second = Pid(Owner());
    ASSERT_TRUE(h.RestartProgram()) << h.Error().toStdString();
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return !Alive(second); }))
        << "the recorder ends with the program that registered it";
    EXPECT_TRUE(E2eHarness::WaitFor([] { return !Owner().isEmpty() && Registered(); }))
        << "the next start has its own";
}

}  // namespace
