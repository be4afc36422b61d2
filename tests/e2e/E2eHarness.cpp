/*
 * Starts and stops the child processes one end-to-end test needs, and talks to the program over
 * D-Bus. A single dbus-daemon serves the whole test process, while each harness owns its Xvfb,
 * optional tray host, emulator, program and temporary folder. Start checks the folder and the bus,
 * then runs Xvfb, the tray host, the emulator and the program in that order. StartProgram waits
 * until the program registers its automation service and then opens the proxy that every
 * automation call uses. Environment() points each child at this harness's display and folder, and
 * the destructor stops the children in reverse order.
 */
#include "e2e/E2eHarness.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Binary names are appended directly to this prefix, so it must end with a path separator.
const char* kBin = TARVIX_BIN_DIR;

// Children die with the test process even when it crashes.
void DieWithParent(QProcess& p) {
    // The modifier runs in the child after fork and before exec, so the kernel sends the child
    // SIGKILL when its parent dies.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Created once and never deleted, so the daemon lasts for the whole test process.
QProcess* g_bus = nullptr;

}  // namespace

bool E2eHarness::StartPrivateBus() {
    // A second call reports success without checking that the daemon is still running.
    if (g_bus) return true;
    g_bus = new QProcess;
    DieWithParent(*g_bus);
    // --print-address=1 makes the daemon print its address as one line on standard output.
    g_bus->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (!g_bus->waitForStarted(5000)) return false;
    QByteArray address;
    // Reads until a full line arrives or the daemon exits; the WaitFor result is ignored because
    // an empty trimmed address already means failure.
    WaitFor([&] {
        g_bus->waitForReadyRead(50);
        address += g_bus->readAllStandardOutput();
        return address.contains('\n') || g_bus->state() == QProcess::NotRunning;
    });
    address = address.trimmed();
    if (address.isEmpty()) return false;
    // Read by the bus library at its first use, and inherited by every child.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

E2eHarness::E2eHarness() = default;

// The proxy goes first, then the program before the emulator and Xvfb it depends on; Stop skips
// children that were never created.
E2eHarness::~E2eHarness() {
    m_automation.reset();
    Stop(m_program.get());
    Stop(m_vdev.get());
    Stop(m_tray.get());
    Stop(m_xvfb.get());
}

// Null or already-ended processes return at once; otherwise SIGTERM, then SIGKILL if the process
// is still alive after 5 s.
void E2eHarness::Stop(QProcess* process) {
    if (!process || process->state() == QProcess::NotRunning) return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

// Each round spends up to 20 ms on events and sleeps 40 ms, so checks come roughly every 60 ms.
// The last check after the deadline counts a condition that turns true late, and a timeout of 0
// still checks once.
bool E2eHarness::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition()) return true;
        // Lets queued QProcess and D-Bus signals be handled while the loop polls.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(40);
    }
    return condition();
}

bool E2eHarness::StartXvfb() {
    // Xvfb picks a free display itself and tells us which, so tests running side by side never
    // share or steal one.
    m_xvfb = std::make_unique<QProcess>();
    DieWithParent(*m_xvfb);
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb->setStandardErrorFile(QProcess::nullDevice());
    // -displayfd 1 makes Xvfb write the display number it chose as a line on standard output;
    // standard error is discarded.
    m_xvfb->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), m_screen + QStringLiteral("x24"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (m_xvfb->waitForStarted(5000)) {
        QByteArray number;
        WaitFor([&] {
            m_xvfb->waitForReadyRead(50);
            number += m_xvfb->readAllStandardOutput();
            return number.contains('\n') || m_xvfb->state() == QProcess::NotRunning;
        });
        bool ok = false;
        // Output "3\n" gives display 3 and so DISPLAY ":3"; the Running check rejects a server
        // that printed a number and then quit.
        const int display = number.trimmed().toInt(&ok);
        if (ok && display >= 0 && m_xvfb->state() == QProcess::Running) {
            m_display = display;
            return true;
        }
    }
    // Every failure path, whether no start, bad output or an early exit, ends here with the same
    // message.
    m_error = QStringLiteral("Xvfb did not start");
    return false;
}

bool E2eHarness::StartTrayHost() {
    m_tray = std::make_unique<QProcess>();
    DieWithParent(*m_tray);
    m_tray->setProcessEnvironment(Environment());
    m_tray->start(QString::fromUtf8(kBin) + QStringLiteral("fake-tray-host"), {});
    QByteArray answer;
    if (m_tray->waitForStarted(5000)) {
        WaitFor([&] {
            m_tray->waitForReadyRead(50);
            answer += m_tray->readAllStandardOutput();
            return answer.contains('\n') || m_tray->state() == QProcess::NotRunning;
        });
    }
    // The tray host must print exactly "ready" on one line; no output, an exit or any other text
    // fails.
    if (answer.trimmed() == "ready") return true;
    m_error = QStringLiteral("the tray host did not start");
    return false;
}

// Built fresh on each call from the test process's own environment, which already carries
// DBUS_SESSION_BUS_ADDRESS from StartPrivateBus. m_display is -1 until StartXvfb succeeds, so only
// children started after it get a usable DISPLAY.
QProcessEnvironment E2eHarness::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(m_display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TARVIX_VHID_DIR"), m_dir.filePath(QStringLiteral("vhid")));
    env.insert(QStringLiteral("TARVIX_AUTOMATION"), QStringLiteral("1"));
    // The XDG folders under the temporary directory keep each harness's data and configuration
    // apart from the user's and from other tests.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    // The headset page's audio side goes to a store of the test's own, never to the machine's
    // sound server.
    env.insert(QStringLiteral("TARVIX_AUDIO_SIM"), m_dir.filePath(QStringLiteral("audio_sim.json")));
    // "en" maps to C.UTF-8; any other code such as "de" becomes "de.UTF-8".
    env.insert(QStringLiteral("LANG"), m_language == QLatin1String("en")
                                           ? QStringLiteral("C.UTF-8")
                                           : m_language + QStringLiteral(".UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), m_language);
    return env;
}

bool E2eHarness::Start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // The session bus connection is made once per process, so StartPrivateBus must have run before
    // this check.
    if (!QDBusConnection::sessionBus().isConnected()) {
        m_error = QStringLiteral("no session bus");
        return false;
    }
    if (!StartXvfb()) return false;
    if (m_trayHost && !StartTrayHost()) return false;
    // The vhid folder must exist before the emulator is given it with --dir and TARVIX_VHID_DIR.
    QDir().mkpath(m_dir.filePath(QStringLiteral("vhid")));

    m_vdev = std::make_unique<QProcess>();
    DieWithParent(*m_vdev);
    m_vdev->setProcessEnvironment(Environment());
    m_vdev->start(QString::fromUtf8(kBin) + QStringLiteral("tarvix-vdev"),
                  {QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("vhid"))});
    // Only the process start is checked here; the emulator's readiness shows later, when Vdev
    // commands get answers.
    if (!m_vdev->waitForStarted(5000)) {
        m_error = QStringLiteral("tarvix-vdev did not start");
        return false;
    }

    return StartProgram();
}

bool E2eHarness::StartProgram() {
    // Drops any proxy to an earlier instance before the new process is started.
    m_automation.reset();
    m_program = std::make_unique<QProcess>();
    DieWithParent(*m_program);
    m_program->setProcessEnvironment(Environment());
    // The program's output goes straight to the test's own streams, so it cannot be read through
    // this QProcess.
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(QString::fromUtf8(kBin) + QStringLiteral("tarvix"), {});
    if (!m_program->waitForStarted(5000)) {
        m_error = QStringLiteral("tarvix did not start");
        return false;
    }
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // The wait also ends when the program exits; the state check after it separates an exit from a
    // timeout, and both fail.
    if (!WaitFor([&] {
            return bus->isServiceRegistered(QStringLiteral("org.tarvix.Automation")).value() ||
                   m_program->state() == QProcess::NotRunning;
        }) ||
        m_program->state() == QProcess::NotRunning) {
        m_error = QStringLiteral("the automation service did not appear");
        return false;
    }
    m_automation = std::make_unique<QDBusInterface>(
        QStringLiteral("org.tarvix.Automation"), QStringLiteral("/org/tarvix/Automation"),
        QStringLiteral("org.tarvix.Automation1"), QDBusConnection::sessionBus());
    // Each automation call may take up to 15 s before its reply counts as invalid.
    m_automation->setTimeout(15000);
    return m_automation->isValid();
}

bool E2eHarness::RestartProgram() {
    m_automation.reset();
    Stop(m_program.get());
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // The next start must not find the old instance's names still held.
    WaitFor([&] {
        return !bus->isServiceRegistered(QStringLiteral("org.tarvix.Automation")).value() &&
               !bus->isServiceRegistered(QStringLiteral("org.tarvix.Instance")).value();
    });
    return StartProgram();
}

// Sends one line and waits for a reply line; a reply starting with "error", no reply within 20 s,
// or an emulator that is not running all give false.
bool E2eHarness::Vdev(const QString& command) {
    if (!m_vdev || m_vdev->state() != QProcess::Running) return false;
    // Discards output left by earlier commands before this command is sent.
    m_vdev->readAllStandardOutput();
    m_vdev->write((command + QLatin1Char('\n')).toUtf8());
    QByteArray answer;
    const bool answered = WaitFor([&] {
        m_vdev->waitForReadyRead(50);
        answer += m_vdev->readAllStandardOutput();
        return answer.contains('\n');
    });
    return answered && !answer.startsWith("error");
}

// The second instance gets the same environment and is expected to end by itself; after 20 s it is
// stopped and -1 returned, as for a crash.
int E2eHarness::RunSecondInstance() {
    QProcess second;
    DieWithParent(second);
    second.setProcessEnvironment(Environment());
    second.start(QString::fromUtf8(kBin) + QStringLiteral("tarvix"), {});
    if (!second.waitForFinished(20000)) {
        Stop(&second);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QString E2eHarness::VdevDump(const QString& command, const QString& file, const QString& after) {
    // The old file is removed first so the size check below waits for a fresh dump. For example,
    // "settings mouse" with file "mouse_settings.txt" and after "0" sends "settings mouse
    // <folder>/mouse_settings.txt 0".
    const QString path = Folder() + QLatin1Char('/') + file;
    QFile::remove(path);
    QString line = command + QLatin1Char(' ') + path;
    if (!after.isEmpty()) line += QLatin1Char(' ') + after;
    if (!Vdev(line)) return {};
    // The answer read may be an earlier line's that came late: the dump is there once the
    // emulator has written it.
    WaitFor([&] { return QFileInfo(path).size() > 0; }, 5000);
    QFile dump(path);
    if (!dump.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(dump.readAll());
}

// Dump words are read as hex, so "1d 07 ff" gives {29, 7, 255}. Any word that is not hex empties
// the whole result, and an empty or missing dump gives an empty vector.
std::vector<int> E2eHarness::SettingsBytes(const QString& device, const QString& profile) {
    std::vector<int> bytes;
    const QString text = VdevDump(QStringLiteral("settings ") + device,
                                  device + QStringLiteral("_settings.txt"), profile);
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")),
                                          Qt::SkipEmptyParts)) {
        bool ok = false;
        bytes.push_back(word.toInt(&ok, 16));
        if (!ok) return {};
    }
    return bytes;
}

int E2eHarness::WaitForExit() {
    if (!m_program) return -1;
    // A program that has already ended returns its code at once; otherwise the wait lasts at most
    // 20 s.
    if (m_program->state() != QProcess::NotRunning && !m_program->waitForFinished(20000)) return -1;
    return m_program->exitStatus() == QProcess::NormalExit ? m_program->exitCode() : -1;
}

bool E2eHarness::ProgramRunning() const {
    return m_program && m_program->state() == QProcess::Running;
}

qint64 E2eHarness::ProgramPid() const {
    return ProgramRunning() ? m_program->processId() : 0;
}

// Each automation call needs a successful StartProgram, because m_automation is dereferenced
// unchecked. An error reply or a timeout gives false or an empty value.
QStringList E2eHarness::Windows() {
    QDBusReply<QStringList> reply = m_automation->call(QStringLiteral("Windows"));
    return reply.isValid() ? reply.value() : QStringList();
}

bool E2eHarness::Click(const QString& window, const QString& control) {
    QDBusReply<bool> reply = m_automation->call(QStringLiteral("Click"), window, control);
    return reply.isValid() && reply.value();
}

bool E2eHarness::SetChecked(const QString& window, const QString& control, bool on) {
    QDBusReply<bool> reply = m_automation->call(QStringLiteral("SetChecked"), window, control, on);
    return reply.isValid() && reply.value();
}

bool E2eHarness::Select(const QString& window, const QString& control, int index) {
    QDBusReply<bool> reply = m_automation->call(QStringLiteral("Select"), window, control, index);
    return reply.isValid() && reply.value();
}

bool E2eHarness::SetValue(const QString& window, const QString& control, int value) {
    QDBusReply<bool> reply = m_automation->call(QStringLiteral("SetValue"), window, control, value);
    return reply.isValid() && reply.value();
}

bool E2eHarness::SetText(const QString& window, const QString& control, const QString& text) {
    QDBusReply<bool> reply = m_automation->call(QStringLiteral("SetText"), window, control, text);
    return reply.isValid() && reply.value();
}

// The arguments go out in the order window, type, control, wParam.
bool E2eHarness::Notify(const QString& window, const QString& type, const QString& control,
                        int wParam) {
    QDBusReply<bool> reply =
        m_automation->call(QStringLiteral("Notify"), window, type, control, wParam);
    return reply.isValid() && reply.value();
}

QVariantMap E2eHarness::Control(const QString& window, const QString& control) {
    QDBusReply<QVariantMap> reply = m_automation->call(QStringLiteral("Control"), window, control);
    return reply.isValid() ? reply.value() : QVariantMap();
}

bool E2eHarness::Screenshot(const QString& window, const QString& path) {
    QDBusReply<bool> reply = m_automation->call(QStringLiteral("Screenshot"), window, path);
    return reply.isValid() && reply.value();
}

// xdotool reaches the test's Xvfb through the DISPLAY in Environment(); it must exit normally with
// code 0 within 5 s to succeed.
bool E2eHarness::XdoTool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environment());
    xdotool.setStandardErrorFile(QProcess::nullDevice());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(5000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}
