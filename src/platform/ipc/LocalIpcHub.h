#pragma once
// An in-process window bus for unit tests: connections with unique names ":local.N", owned
// names, and the same calls as the D-Bus transport. Send and CopyData are handled at once;
// Posts and Broadcasts wait in the hub until Pump() delivers them, so a test decides when
// "afterwards" is. One thread only.
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "platform/ipc/IpcConnection.h"

class LocalIpcHub {
public:
    LocalIpcHub() = default;
    ~LocalIpcHub();
    LocalIpcHub(const LocalIpcHub&) = delete;
    LocalIpcHub& operator=(const LocalIpcHub&) = delete;

    // A new connection; destroying it leaves the bus (its names are released).
    std::unique_ptr<IpcConnection> Connect();
    // Delivers the waiting Posts and Broadcasts (and those they cause); returns how many.
    int Pump();
    int Pending() const { return static_cast<int>(m_queue.size()); }

private:
    class Connection;
    friend class Connection;
    Connection* Resolve(const QString& target) const;
    void Leave(Connection* c);

    int m_next = 1;
    QHash<QString, Connection*> m_connections;  // by unique name
    QHash<QString, QString> m_owners;           // well-known name -> unique name
    std::deque<std::function<void()>> m_queue;
};
