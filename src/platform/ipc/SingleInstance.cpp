/*
 * Decides whether this start is the first. With a session bus connected, it serves the main
 * handler table and then tries to own the instance name. Without one, it takes an exclusive
 * non-blocking flock on a lock file. The constructor fills in the default name and path and opens
 * its own bus connection when none is given. The destructor stops serving and closes the lock
 * descriptor.
 */
#include "platform/ipc/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/ipc/DBusIpcConnection.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/RegisteredMessages.h"
#include "platform/sys/Trace.h"

SingleInstance::SingleInstance(std::unique_ptr<IpcConnection> connection, QString busName,
                               QString lockPath)
    : m_connection(std::move(connection)),
      m_busName(busName.isEmpty() ? QString::fromLatin1(ipc::kMainWindowName) : std::move(busName)),
      m_lockPath(lockPath.isEmpty() ? DefaultLockPath() : std::move(lockPath)) {
    if (!m_connection) m_connection = DBusIpcConnection::Open();
}

SingleInstance::~SingleInstance() {
    if (m_connection) m_connection->Serve(nullptr);
    if (m_lockFd >= 0) ::close(m_lockFd);  // closing drops the lock; the file may stay
}

QString SingleInstance::DefaultLockPath() {
    // Prefers the per-user runtime folder; failing that, the path under /tmp carries the user id,
    // for example /tmp/tarvix-1000.lock for uid 1000.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return QStringLiteral("/tmp/tarvix-%1.lock").arg(::getuid());
    return base + QStringLiteral("/tarvix.lock");
}

SingleInstance::Outcome SingleInstance::Claim() {
    if (!m_connection || !m_connection->IsConnected()) {
        Trace("single instance: no session bus, using the lock file");
        // The connection is dropped, so Connection() returns null from here on.
        m_connection.reset();
        return ClaimLockFile();
    }
    // The window object goes up before the name, so nobody finds the name without it.
    if (!m_connection->Serve(&m_table)) return Outcome::Failed;
    if (m_connection->OwnName(m_busName)) return Outcome::First;
    // Having lost, this process no longer serves the table and answers nothing on the bus.
    m_connection->Serve(nullptr);
    // Posted, as a second start does; the flush makes sure the bus has it before we end.
    m_connection->Post(m_busName, QString::fromUtf8(kInstanceMessageName), 0, 1);
    m_connection->Flush();
    return Outcome::AnotherRuns;
}

SingleInstance::Outcome SingleInstance::ClaimLockFile() {
    const QByteArray path = QFile::encodeName(m_lockPath);
    // O_NOFOLLOW refuses a symbolic link at the path, and 0600 limits a newly created file to its
    // owner.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        TraceF("single instance: cannot open lock file %s", path.constData());
        return Outcome::Failed;
    }
    // LOCK_NB makes an already held lock fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Outcome::AnotherRuns;
    }
    // The descriptor stays open in m_lockFd, since closing it would release the lock.
    m_lockFd = fd;
    return Outcome::First;
}
