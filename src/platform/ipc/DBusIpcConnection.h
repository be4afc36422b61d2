#pragma once
// The window contract on the D-Bus session bus: a private connection per window (its unique
// name is the window handle), "/org/tarvix/Window" served as a virtual object so every inbound
// call is checked by IpcInbound before it reaches the table, and the Broadcast signal.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <memory>

#include "platform/ipc/IpcConnection.h"

class DBusIpcConnection : public QDBusVirtualObject, public IpcConnection {
    Q_OBJECT

public:
    // A new private connection to the session bus (or to `address` when given); check
    // IsConnected().
    static std::unique_ptr<DBusIpcConnection> Open(const QString& address = QString());
    ~DBusIpcConnection() override;

    bool IsConnected() const override;
    QString UniqueName() const override;
    bool OwnName(const QString& name) override;
    void ReleaseName(const QString& name) override;
    QString NameOwner(const QString& name) override;
    bool WatchOwner(const QString& name,
                    std::function<void(const QString& owner)> changed) override;
    bool Serve(IpcHandlerTable* table) override;
    bool Post(const QString& target, const QString& name, int64_t wParam,
              int64_t lParam) override;
    std::optional<int64_t> Send(const QString& target, const QString& name, int64_t wParam,
                                int64_t lParam, int timeoutMs = kDefaultTimeoutMs) override;
    std::optional<int64_t> CopyData(const QString& target, uint64_t id, const QByteArray& data,
                                    int timeoutMs = kDefaultTimeoutMs) override;
    void SendAsync(const QString& target, const QString& name, int64_t wParam, int64_t lParam,
                   Answer done, int timeoutMs = kDefaultTimeoutMs) override;
    void CopyDataAsync(const QString& target, uint64_t id, const QByteArray& data, Answer done,
                       int timeoutMs = kDefaultTimeoutMs) override;
    bool Broadcast(const QString& name, int64_t wParam, int64_t lParam) override;
    bool WatchBroadcasts(BroadcastWatcher watcher) override;

    // A round trip to the bus itself: the bus handles one connection's messages in order.
    void Flush() override;

    // QDBusVirtualObject.
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private slots:
    void OnBroadcast(const QDBusMessage& message);

private:
    explicit DBusIpcConnection(QDBusConnection bus, QString connectionName);
    QDBusMessage Call(const QString& target, const QString& member, const QList<QVariant>& args);
    void CallAsync(const QDBusMessage& call, Answer done, int timeoutMs);
    bool Subscribe();

    QDBusConnection m_bus;
    QString m_connectionName;
    IpcHandlerTable* m_table = nullptr;
    BroadcastWatcher m_watcher;
    bool m_objectRegistered = false;
    bool m_subscribed = false;
};
