#include "platform/ipc/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>

#include "platform/sys/Trace.h"

namespace {
const char* kObjectPath = "/org/tarvix/Instance";
}

SingleInstance::SingleInstance(QString busName, QString lockPath, QDBusConnection bus)
    : m_bus(std::move(bus)),
      m_busName(std::move(busName)),
      m_lockPath(lockPath.isEmpty() ? DefaultLockPath() : std::move(lockPath)) {}

SingleInstance::~SingleInstance() {
    if (m_ownsName) {
        QDBusConnection& bus = m_bus;
        bus.unregisterObject(kObjectPath);
        bus.unregisterService(m_busName);
    }
    if (m_lockFd >= 0) ::close(m_lockFd);  // closing drops the lock; the file may stay
}

QString SingleInstance::DefaultLockPath() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return QStringLiteral("/tmp/tarvix-%1.lock").arg(::getuid());
    return base + QStringLiteral("/tarvix.lock");
}

SingleInstance::Outcome SingleInstance::Claim() {
    QDBusConnection& bus = m_bus;
    if (!bus.isConnected()) {
        Trace("single instance: no session bus, using the lock file");
        return ClaimLockFile();
    }
    // The object goes up before the name so an activation never finds the name without it.
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAllSlots))
        return Outcome::Failed;
    auto reply =
        bus.interface()->registerService(m_busName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsName = true;
        return Outcome::First;
    }
    bus.unregisterObject(kObjectPath);
    // Posted in spirit: the running program acts on its own time; we only wait for the bus to
    // take the message so it is not lost when this process ends right after.
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_busName, kObjectPath, QStringLiteral("org.tarvix.Instance1"), QStringLiteral("Activate"));
    call << qlonglong(0) << qlonglong(1);
    bus.call(call, QDBus::Block, 2000);
    return Outcome::AnotherRuns;
}

SingleInstance::Outcome SingleInstance::ClaimLockFile() {
    const QByteArray path = QFile::encodeName(m_lockPath);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        TraceF("single instance: cannot open lock file %s", path.constData());
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Outcome::AnotherRuns;
    }
    m_lockFd = fd;
    return Outcome::First;
}

void SingleInstance::Activate(qlonglong wParam, qlonglong lParam) {
    if (m_onActivate) m_onActivate(wParam, lParam);
}
