#pragma once
// What one window answers on the bus: registered message names to handlers, and copy-data
// identifiers to handlers with the record size each expects. Nothing from a peer is trusted:
// a name the table does not list, or a copy-data record of another identifier or size, is
// ignored and answered 0. The transports (DBusIpcConnection, LocalIpcHub) call in here on the
// thread the window lives on.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>

// One registered message as it arrived. `sender` is the calling connection's unique bus name:
// it stands for the window handle of the sender (a reply "to that window" is a call on it).
struct IpcMessage {
    QString name;
    int64_t wParam = 0;
    int64_t lParam = 0;
    QString sender;
};

// How a message arrived: `Post` and `Broadcast` are answered before they are handled (the
// handler's result goes nowhere); `Send` is answered with the handler's result.
enum class IpcDelivery { Post, Send, Broadcast };

// One WM_COPYDATA record: identifier (dwData), bytes and the sending connection.
struct IpcCopyData {
    uint64_t id = 0;
    QByteArray data;
    QString sender;
};

class IpcHandlerTable {
public:
    using MessageHandler = std::function<int64_t(const IpcMessage&, IpcDelivery)>;
    // True when the record was taken.
    using CopyDataHandler = std::function<bool(const IpcCopyData&)>;

    // Registers (or replaces) the handler of a message name. Empty names are refused.
    bool OnMessage(const QString& name, MessageHandler handler);
    // Registers (or replaces) the handler of a copy-data identifier; only records of exactly
    // `size` bytes reach it (size > 0).
    bool OnCopyData(uint64_t id, int size, CopyDataHandler handler);
    // The same for records whose length varies: any size from 1 to `maxSize` bytes reaches
    // the handler, which checks the rest.
    bool OnCopyDataUpTo(uint64_t id, int maxSize, CopyDataHandler handler);
    void Clear();

    bool HandlesMessage(const QString& name) const { return m_messages.contains(name); }
    bool HandlesCopyData(uint64_t id) const { return m_copyData.contains(id); }

    // Inbound: the handler's result, or 0 for a name the table does not list.
    int64_t Message(const IpcMessage& message, IpcDelivery how) const;
    // Inbound: 1 when the record was taken, 0 when it was refused or ignored.
    int64_t CopyData(const IpcCopyData& record) const;

private:
    struct CopyDataEntry {
        int size = 0;
        bool upTo = false;  // size is the largest taken, not the only one
        CopyDataHandler handler;
    };
    QHash<QString, MessageHandler> m_messages;
    QHash<uint64_t, CopyDataEntry> m_copyData;
};
