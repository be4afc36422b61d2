#include "platform/ipc/DBusIpcConnection.h"

#include <QDBusServiceWatcher>

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QMetaObject>
#include <QPointer>
#include <atomic>

#include "platform/ipc/IpcInbound.h"
#include "platform/ipc/IpcNames.h"

namespace {

const QString kPath = QString::fromLatin1(ipc::kWindowPath);
const QString kInterface = QString::fromLatin1(ipc::kWindowInterface);

QString NextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("tarvix-ipc-%1").arg(counter.fetch_add(1) + 1);
}

std::optional<int64_t> ResultOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("x") ||
        reply.arguments().size() != 1)
        return std::nullopt;
    return reply.arguments().constFirst().toLongLong();
}

// Answers a call unless the caller said it wants no answer.
void Reply(QDBusConnection& bus, const QDBusMessage& call, const QList<QVariant>& values) {
    if (!call.isReplyRequired()) return;
    QDBusMessage reply = call.createReply(values);
    bus.send(reply);
}

}  // namespace

std::unique_ptr<DBusIpcConnection> DBusIpcConnection::Open(const QString& address) {
    const QString name = NextConnectionName();
    QDBusConnection bus = address.isEmpty()
                              ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                              : QDBusConnection::connectToBus(address, name);
    return std::unique_ptr<DBusIpcConnection>(new DBusIpcConnection(bus, name));
}

DBusIpcConnection::DBusIpcConnection(QDBusConnection bus, QString connectionName)
    : m_bus(std::move(bus)), m_connectionName(std::move(connectionName)) {}

DBusIpcConnection::~DBusIpcConnection() {
    if (m_objectRegistered) m_bus.unregisterObject(kPath);
    if (m_subscribed)
        m_bus.disconnect(QString(), kPath, kInterface, QStringLiteral("Broadcast"), this,
                         SLOT(OnBroadcast(QDBusMessage)));
    // Leaving the bus releases every name this connection owned.
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool DBusIpcConnection::IsConnected() const {
    return m_bus.isConnected();
}

QString DBusIpcConnection::UniqueName() const {
    return m_bus.baseService();
}

bool DBusIpcConnection::OwnName(const QString& name) {
    if (!m_bus.isConnected() || name.isEmpty()) return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

void DBusIpcConnection::ReleaseName(const QString& name) {
    if (m_bus.isConnected()) m_bus.interface()->unregisterService(name);
}

QString DBusIpcConnection::NameOwner(const QString& name) {
    if (!m_bus.isConnected() || name.isEmpty()) return QString();
    const QDBusReply<QString> reply = m_bus.interface()->serviceOwner(name);
    return reply.isValid() ? reply.value() : QString();
}

bool DBusIpcConnection::WatchOwner(const QString& name,
                                   std::function<void(const QString& owner)> changed) {
    if (!m_bus.isConnected() || name.isEmpty() || !changed) return false;
    auto* watcher = new QDBusServiceWatcher(name, m_bus, QDBusServiceWatcher::WatchForOwnerChange,
                                            this);
    QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                     [changed](const QString&, const QString&, const QString& owner) {
                         changed(owner);
                     });
    return true;
}

bool DBusIpcConnection::Subscribe() {
    if (m_subscribed) return true;
    m_subscribed = m_bus.connect(QString(), kPath, kInterface, QStringLiteral("Broadcast"), this,
                                 SLOT(OnBroadcast(QDBusMessage)));
    return m_subscribed;
}

bool DBusIpcConnection::Serve(IpcHandlerTable* table) {
    m_table = table;
    if (!table) return true;
    if (!m_bus.isConnected()) return false;
    if (!m_objectRegistered)
        m_objectRegistered = m_bus.registerVirtualObject(kPath, this);
    return m_objectRegistered && Subscribe();
}

bool DBusIpcConnection::WatchBroadcasts(BroadcastWatcher watcher) {
    m_watcher = std::move(watcher);
    return m_bus.isConnected() && Subscribe();
}

QString DBusIpcConnection::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.tarvix.Window1\">"
        "<method name=\"Post\"><arg name=\"name\" type=\"s\" direction=\"in\"/>"
        "<arg name=\"wParam\" type=\"x\" direction=\"in\"/>"
        "<arg name=\"lParam\" type=\"x\" direction=\"in\"/></method>"
        "<method name=\"Send\"><arg name=\"name\" type=\"s\" direction=\"in\"/>"
        "<arg name=\"wParam\" type=\"x\" direction=\"in\"/>"
        "<arg name=\"lParam\" type=\"x\" direction=\"in\"/>"
        "<arg name=\"result\" type=\"x\" direction=\"out\"/></method>"
        "<method name=\"CopyData\"><arg name=\"dwData\" type=\"t\" direction=\"in\"/>"
        "<arg name=\"data\" type=\"ay\" direction=\"in\"/>"
        "<arg name=\"result\" type=\"x\" direction=\"out\"/></method>"
        "<signal name=\"Broadcast\"><arg name=\"name\" type=\"s\"/>"
        "<arg name=\"wParam\" type=\"x\"/><arg name=\"lParam\" type=\"x\"/></signal>"
        "</interface>");
}

bool DBusIpcConnection::handleMessage(const QDBusMessage& message,
                                      const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage || message.path() != kPath)
        return false;
    const QString member = message.member();
    const bool ours = member == QLatin1String("Post") || member == QLatin1String("Send") ||
                      member == QLatin1String("CopyData");
    if (!ours || (!message.interface().isEmpty() && message.interface() != kInterface))
        return false;  // the library answers with the usual unknown-method error
    QDBusConnection bus(connection);
    const IpcInboundCall call = DecodeWindowCall(message.interface(), member,
                                                 message.signature(), message.arguments(),
                                                 message.service());
    if (call.kind == IpcInboundCall::Kind::None) {
        // A wrong signature or empty name: ignored, and answered as the contract says.
        if (member == QLatin1String("Post"))
            Reply(bus, message, {});
        else
            Reply(bus, message, {QVariant::fromValue<qlonglong>(0)});
        return true;
    }
    if (call.kind == IpcInboundCall::Kind::Post) Reply(bus, message, {});
    // Handled outside the library's dispatch, on this object's thread: a handler may open a
    // modal window, and the answer to a Send waits for the handler without holding anyone.
    QPointer<DBusIpcConnection> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, call, message, bus]() mutable {
            if (!self) return;
            if (call.kind == IpcInboundCall::Kind::Post) {
                if (self->m_table) self->m_table->Message(call.message, IpcDelivery::Post);
                return;
            }
            const int64_t result = self->m_table ? AnswerInbound(call, *self->m_table) : 0;
            Reply(bus, message, {QVariant::fromValue<qlonglong>(result)});
        },
        Qt::QueuedConnection);
    return true;
}

void DBusIpcConnection::OnBroadcast(const QDBusMessage& message) {
    IpcMessage m;
    if (!DecodeBroadcast(message.signature(), message.arguments(), message.service(), &m)) return;
    if (m_watcher) m_watcher(m);
    if (m_table && m_table->HandlesMessage(m.name)) m_table->Message(m, IpcDelivery::Broadcast);
}

QDBusMessage DBusIpcConnection::Call(const QString& target, const QString& member,
                                     const QList<QVariant>& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(target, kPath, kInterface, member);
    call.setArguments(args);
    call.setAutoStartService(false);
    return call;
}

bool DBusIpcConnection::Post(const QString& target, const QString& name, int64_t wParam,
                             int64_t lParam) {
    if (!m_bus.isConnected() || target.isEmpty() || name.isEmpty()) return false;
    return m_bus.send(Call(target, QStringLiteral("Post"),
                           {name, QVariant::fromValue<qlonglong>(wParam),
                            QVariant::fromValue<qlonglong>(lParam)}));
}

std::optional<int64_t> DBusIpcConnection::Send(const QString& target, const QString& name,
                                               int64_t wParam, int64_t lParam, int timeoutMs) {
    if (!m_bus.isConnected() || target.isEmpty() || name.isEmpty()) return std::nullopt;
    return ResultOf(m_bus.call(Call(target, QStringLiteral("Send"),
                                    {name, QVariant::fromValue<qlonglong>(wParam),
                                     QVariant::fromValue<qlonglong>(lParam)}),
                               QDBus::Block, timeoutMs));
}

std::optional<int64_t> DBusIpcConnection::CopyData(const QString& target, uint64_t id,
                                                   const QByteArray& data, int timeoutMs) {
    if (!m_bus.isConnected() || target.isEmpty()) return std::nullopt;
    return ResultOf(m_bus.call(
        Call(target, QStringLiteral("CopyData"), {QVariant::fromValue<qulonglong>(id), data}),
        QDBus::Block, timeoutMs));
}

void DBusIpcConnection::CallAsync(const QDBusMessage& call, Answer done, int timeoutMs) {
    QDBusPendingCall pending = m_bus.asyncCall(call, timeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         const std::optional<int64_t> result = ResultOf(w->reply());
                         w->deleteLater();
                         if (done) done(result);
                     });
}

void DBusIpcConnection::SendAsync(const QString& target, const QString& name, int64_t wParam,
                                  int64_t lParam, Answer done, int timeoutMs) {
    if (!m_bus.isConnected() || target.isEmpty() || name.isEmpty()) {
        if (done) done(std::nullopt);
        return;
    }
    CallAsync(Call(target, QStringLiteral("Send"),
                   {name, QVariant::fromValue<qlonglong>(wParam),
                    QVariant::fromValue<qlonglong>(lParam)}),
              std::move(done), timeoutMs);
}

void DBusIpcConnection::CopyDataAsync(const QString& target, uint64_t id, const QByteArray& data,
                                      Answer done, int timeoutMs) {
    if (!m_bus.isConnected() || target.isEmpty()) {
        if (done) done(std::nullopt);
        return;
    }
    CallAsync(Call(target, QStringLiteral("CopyData"), {QVariant::fromValue<qulonglong>(id), data}),
              std::move(done), timeoutMs);
}

bool DBusIpcConnection::Broadcast(const QString& name, int64_t wParam, int64_t lParam) {
    if (!m_bus.isConnected() || name.isEmpty()) return false;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Broadcast"));
    signal << name << QVariant::fromValue<qlonglong>(wParam)
           << QVariant::fromValue<qlonglong>(lParam);
    return m_bus.send(signal);
}

void DBusIpcConnection::Flush() {
    if (m_bus.isConnected()) m_bus.interface()->call(QStringLiteral("GetId"));
}
