// tarvix-audiorecord against a real sound server started for the test: what the computer plays
// reaches the registered program as frames that change, silence as frames that do not, and
// capture comes back by itself after the server restarts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "e2e/E2eHarness.h"
#include "platform/ipc/DBusIpcConnection.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/RegisteredMessages.h"

namespace {

// The name the recorder is expected to claim on the bus; SetUp polls for an owner of it before
// sending any command, and TearDown addresses it as well.
const QString kRecorderName = QStringLiteral(
    "org.tarvix.Window.ZEKO_20_20Q90_e4_b8_89_e6_a8_a1AUDIORECORD");
// Sample rate for the tone sent to pacat, and the divisor of the sine index, so PlayTone(2.0)
// writes 20000 samples, which is 40000 bytes.
constexpr int kRate = 10000;

class RecorderCapture : public ::testing::Test {
protected:
    // Runs once for the suite. A QCoreApplication is created only if none exists, and argc and
    // argv are static because QCoreApplication keeps references to them. The bus result is stored
    // so that each SetUp can fail on it.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "e2e_recorder_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        busStarted = E2eHarness::StartPrivateBus();
    }

    void SetUp() override {
        ASSERT_TRUE(busStarted);
        ASSERT_TRUE(runtime.isValid());
        // Each test's server, pactl, pacat and recorder share runtime, pulse and home directories
        // under the temporary folder, so they all reach this server through env rather than a
        // desktop one.
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime.path() + QStringLiteral("/pulse"));
        env.insert(QStringLiteral("HOME"), runtime.path());
        ASSERT_TRUE(StartServer());
        bus = DBusIpcConnection::Open();
        ASSERT_TRUE(bus && bus->IsConnected());
        // Each copy-data payload the handler accepts is appended to frames in arrival order. The
        // handler is registered before Serve is given the table.
        table.OnCopyDataUpTo(1, 4000, [this](const IpcCopyData& r) {
            frames.push_back(r.data);
            return true;
        });
        ASSERT_TRUE(bus->Serve(&table));
        recorder.setProcessEnvironment(env);
        recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        recorder.start(QStringLiteral(TARVIX_BIN_DIR "tarvix-audiorecord"), {});
        ASSERT_TRUE(recorder.waitForStarted(5000));
        // Commands can only be delivered once the recorder owns its name.
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return !bus->NameOwner(kRecorderName).isEmpty(); }));
        // These three commands are sent in this order, and each must answer 1; any other answer,
        // or none, fails the setup.
        for (int64_t command : {0, 3, 1})
            ASSERT_EQ(bus->Send(kRecorderName, QString::fromLatin1(kRecorderMessageName), command, 0),
                      std::optional<int64_t>(1));
    }
    void TearDown() override {
        // bus may be null if SetUp failed before Open. The recorder gets 5 s to end before it is
        // killed, and the server is stopped last.
        if (bus) bus->Send(kRecorderName, QString::fromLatin1(kRecorderMessageName), 5, 0);
        if (!recorder.waitForFinished(5000)) recorder.kill();
        StopServer();
    }

    // Builds a new process on each call so the test can restart the server. The null sink named
    // tarvix_test is the device PlayTone writes to. The server counts as ready only once a pactl
    // info call succeeds.
    bool StartServer() {
        server = std::make_unique<QProcess>();
        server->setProcessEnvironment(env);
        server->start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                       QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                       QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=tarvix_test")});
        if (!server->waitForStarted(5000)) return false;
        return E2eHarness::WaitFor([&] { return Pactl({QStringLiteral("info")}); });
    }
    void StopServer() {
        // After reset this returns at once, so TearDown can follow a StopServer made by the test
        // itself.
        if (!server) return;
        server->terminate();
        if (!server->waitForFinished(5000)) server->kill();
        server.reset();
    }
    bool Pactl(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pactl"), args);
        // True only for a normal exit with code 0 within 5 s.
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // Plays a tone into the test sink for `seconds`.
    std::unique_ptr<QProcess> PlayTone(double seconds) {
        auto player = std::make_unique<QProcess>();
        player->setProcessEnvironment(env);
        player->start(QStringLiteral("pacat"),
                      {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                       QStringLiteral("--device=tarvix_test")});
        if (!player->waitForStarted(5000)) return nullptr;
        QByteArray pcm;
        const int count = static_cast<int>(seconds * kRate);
        for (int i = 0; i < count; ++i) {
            // A 440 Hz sine at amplitude 12000, which stays inside the int16 range, written low
            // byte first to match s16le.
            const auto s = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / kRate));
            pcm.append(static_cast<char>(s & 0xFF)).append(static_cast<char>((s >> 8) & 0xFF));
        }
        player->write(pcm);
        // Closing the write channel lets pacat finish once the data is played, so the test's
        // waitForFinished can return.
        player->closeWriteChannel();
        return player;
    }
    static bool Silent(const QByteArray& frame) {
        // An empty frame also counts as silent.
        return std::all_of(frame.begin(), frame.end(), [](char c) { return c == 0; });
    }
    // Starting at index from, a frame counts only if it is not silent and differs from the frame
    // before it, so a repeated non-zero frame does not count. The i == 0 check keeps the
    // comparison from reading before the vector's start.
    bool SomeFrameSounds(size_t from) {
        for (size_t i = from; i < frames.size(); ++i)
            if (!Silent(frames[i]) && (i == 0 || frames[i] != frames[i - 1])) return true;
        return false;
    }

    static inline bool busStarted = false;
    QTemporaryDir runtime;
    QProcessEnvironment env;
    std::unique_ptr<QProcess> server;
    std::unique_ptr<DBusIpcConnection> bus;
    IpcHandlerTable table;
    QProcess recorder;
    std::vector<QByteArray> frames;
};

TEST_F(RecorderCapture, ToneGivesChangingFramesSilenceStillOnesAndCaptureSurvivesARestart) {
    // At least six frames must arrive before any sound, so the last two can be compared while the
    // sink is silent.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return frames.size() >= 6; })) << "frames while silent";
    EXPECT_TRUE(Silent(frames.back()));
    EXPECT_EQ(frames.back(), frames[frames.size() - 2]) << "silence: the frames do not differ";
    EXPECT_EQ(frames.back().size(), 2000) << "500 values of 32 bits";

    // Frames from this index onward may carry the tone.
    const size_t before = frames.size();
    auto tone = PlayTone(2.0);
    ASSERT_TRUE(tone);
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return SomeFrameSounds(before); }))
        << "a tone gives frames that differ";
    tone->waitForFinished(5000);

    StopServer();
    ASSERT_TRUE(StartServer());
    // After the restart, five further frames must arrive for capture to count as resumed.
    const size_t afterRestart = frames.size();
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return frames.size() >= afterRestart + 5; }))
        << "capture resumes on the new server";
}

}  // namespace
