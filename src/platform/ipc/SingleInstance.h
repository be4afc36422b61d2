#pragma once
// One running program per user session. The first start owns the main window's name on the
// window bus ("org.tarvix.Instance") with a connection that serves the main window's handler
// table from then on; a later start finds the name taken, posts the instance message to its
// owner (which comes forward) and is told to exit. Without a session bus a lock file in the
// user's runtime folder keeps the rule (a later start then exits without waking the first).
#include <QString>
#include <memory>

#include "platform/ipc/IpcConnection.h"
#include "platform/ipc/IpcHandlerTable.h"

class SingleInstance {
public:
    enum class Outcome { First, AnotherRuns, Failed };

    // `connection`: the bus to claim on; null opens a connection of its own to the session
    // bus. `busName` and `lockPath` may be changed by tests; the defaults serve the program.
    explicit SingleInstance(std::unique_ptr<IpcConnection> connection = nullptr,
                            QString busName = QString(), QString lockPath = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Claims the instance. With AnotherRuns the running program has been asked to come forward
    // (when a bus is there to ask it).
    Outcome Claim();
    // The main window's connection and the table it serves (fill it once the window exists:
    // messages that come before find nothing and are ignored). Null connection without a bus.
    IpcConnection* Connection() const { return m_connection.get(); }
    IpcHandlerTable& Handlers() { return m_table; }
    bool UsesLockFile() const { return m_lockFd >= 0; }
    static QString DefaultLockPath();

private:
    Outcome ClaimLockFile();
    IpcHandlerTable m_table;
    std::unique_ptr<IpcConnection> m_connection;
    QString m_busName;
    QString m_lockPath;
    int m_lockFd = -1;
};
