/*
 * Implements the test bus. The hub keeps raw pointers to live connections by unique name, plus a
 * map from well-known name to owner, and each Connection reaches back through its hub pointer.
 * Send and CopyData resolve the target and call its table directly. Post and Broadcast queue
 * closures on the hub, and Pump runs those closures in order, resolving targets again at that
 * point. A connection's destructor removes it and its names from the hub, while the hub's
 * destructor detaches every remaining connection, so either may be destroyed first.
 */
#include "platform/ipc/LocalIpcHub.h"

class LocalIpcHub::Connection : public IpcConnection {
public:
    Connection(LocalIpcHub* hub, QString unique) : m_hub(hub), m_unique(std::move(unique)) {}
    ~Connection() override {
        // Only a connection still attached unregisters; once the hub has gone, m_hub is null.
        if (m_hub) m_hub->Leave(this);
    }
    void Detach() { m_hub = nullptr; }

    bool IsConnected() const override { return m_hub != nullptr; }
    QString UniqueName() const override { return m_unique; }
    bool OwnName(const QString& name) override {
        if (!m_hub || name.isEmpty()) return false;
        const QString owner = m_hub->m_owners.value(name);
        // Owning a name one already owns succeeds again; a name owned by another connection gives
        // false.
        if (!owner.isEmpty()) return owner == m_unique;
        m_hub->m_owners.insert(name, m_unique);
        return true;
    }
    void ReleaseName(const QString& name) override {
        if (m_hub && m_hub->m_owners.value(name) == m_unique) m_hub->m_owners.remove(name);
    }
    QString NameOwner(const QString& name) override {
        if (!m_hub) return QString();
        // A unique name is its own owner, as on D-Bus.
        if (m_hub->m_connections.contains(name)) return name;
        return m_hub->m_owners.value(name);
    }
    bool Serve(IpcHandlerTable* table) override {
        m_table = table;
        return m_hub != nullptr;
    }
    bool Post(const QString& target, const QString& name, int64_t w, int64_t l) override {
        // The target must exist at posting time, or Post reports false and queues nothing.
        if (!m_hub || name.isEmpty() || !m_hub->Resolve(target)) return false;
        // The closure captures the hub and copies of the target and message, not this connection,
        // so a Post still arrives after its sender was destroyed.
        LocalIpcHub* hub = m_hub;
        const IpcMessage m{name, w, l, m_unique};
        // Resolved again on delivery: the target may have gone meanwhile.
        m_hub->m_queue.push_back([hub, target, m] {
            if (Connection* c = hub->Resolve(target); c && c->m_table)
                c->m_table->Message(m, IpcDelivery::Post);
        });
        return true;
    }
    std::optional<int64_t> Send(const QString& target, const QString& name, int64_t w, int64_t l,
                                int) override {
        Connection* c = m_hub ? m_hub->Resolve(target) : nullptr;
        if (!c || name.isEmpty()) return std::nullopt;
        // A target that serves no table answers 0 rather than nullopt: it exists but lists
        // nothing.
        return c->m_table ? c->m_table->Message(IpcMessage{name, w, l, m_unique}, IpcDelivery::Send)
                          : 0;
    }
    std::optional<int64_t> CopyData(const QString& target, uint64_t id, const QByteArray& data,
                                    int) override {
        Connection* c = m_hub ? m_hub->Resolve(target) : nullptr;
        if (!c) return std::nullopt;
        return c->m_table ? c->m_table->CopyData(IpcCopyData{id, data, m_unique}) : 0;
    }
    void SendAsync(const QString& target, const QString& name, int64_t w, int64_t l, Answer done,
                   int timeoutMs) override {
        // Here the answer is computed at once, and done runs before SendAsync returns.
        const auto result = Send(target, name, w, l, timeoutMs);
        if (done) done(result);
    }
    void CopyDataAsync(const QString& target, uint64_t id, const QByteArray& data, Answer done,
                       int timeoutMs) override {
        const auto result = CopyData(target, id, data, timeoutMs);
        if (done) done(result);
    }
    bool Broadcast(const QString& name, int64_t w, int64_t l) override {
        if (!m_hub || name.isEmpty()) return false;
        LocalIpcHub* hub = m_hub;
        const IpcMessage m{name, w, l, m_unique};
        m_hub->m_queue.push_back([hub, m] {
            // Every connection present at delivery, in no promised order.
            const auto all = hub->m_connections.values();
            for (Connection* c : all) {
                if (!hub->m_connections.contains(c->m_unique)) continue;  // left meanwhile
                if (c->m_watcher) c->m_watcher(m);
                // The watcher sees every broadcast, but a table only receives names it lists; the
                // sender gets its own broadcast as well.
                if (c->m_table && c->m_table->HandlesMessage(m.name))
                    c->m_table->Message(m, IpcDelivery::Broadcast);
            }
        });
        return true;
    }
    bool WatchBroadcasts(BroadcastWatcher watcher) override {
        m_watcher = std::move(watcher);
        return m_hub != nullptr;
    }

private:
    LocalIpcHub* m_hub;
    QString m_unique;
    IpcHandlerTable* m_table = nullptr;
    BroadcastWatcher m_watcher;
};

LocalIpcHub::~LocalIpcHub() {
    // Detached connections report not connected, refuse further calls, and no longer touch the hub
    // from their destructors.
    for (Connection* c : m_connections) c->Detach();
}

std::unique_ptr<IpcConnection> LocalIpcHub::Connect() {
    // Numbers start at 1 and are never reused: ":local.1", ":local.2" and so on.
    const QString unique = QStringLiteral(":local.%1").arg(m_next++);
    auto c = std::make_unique<Connection>(this, unique);
    m_connections.insert(unique, c.get());
    return c;
}

LocalIpcHub::Connection* LocalIpcHub::Resolve(const QString& target) const {
    // A unique name is tried first; otherwise the well-known name's owner is looked up by its
    // unique name.
    if (Connection* c = m_connections.value(target)) return c;
    const QString owner = m_owners.value(target);
    return owner.isEmpty() ? nullptr : m_connections.value(owner);
}

void LocalIpcHub::Leave(Connection* c) {
    const QString unique = c->UniqueName();
    m_connections.remove(unique);
    // Every well-known name the leaving connection owned is dropped, as the bus releases names
    // when a connection leaves.
    for (auto it = m_owners.begin(); it != m_owners.end();)
        it = it.value() == unique ? m_owners.erase(it) : std::next(it);
}

int LocalIpcHub::Pump() {
    int delivered = 0;
    while (!m_queue.empty()) {
        // Moved out and popped before running, so a closure that posts or broadcasts again appends
        // behind itself, and this same loop delivers that too; each one counts in the total.
        auto next = std::move(m_queue.front());
        m_queue.pop_front();
        next();
        ++delivered;
    }
    return delivered;
}
