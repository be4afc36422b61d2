/*
 * Registers and answers a window's handlers. Registration refuses empty names, non-positive sizes
 * and empty handlers. An inbound call looks up its entry, checks the record size for copy-data,
 * then runs a copy of the handler.
 */
#include "platform/ipc/IpcHandlerTable.h"

bool IpcHandlerTable::OnMessage(const QString& name, MessageHandler handler) {
    if (name.isEmpty() || !handler) return false;
    // QHash::insert replaces any handler already registered under this name.
    m_messages.insert(name, std::move(handler));
    return true;
}

bool IpcHandlerTable::OnCopyData(uint64_t id, int size, CopyDataHandler handler) {
    if (size <= 0 || !handler) return false;
    m_copyData.insert(id, CopyDataEntry{size, false, std::move(handler)});
    return true;
}

bool IpcHandlerTable::OnCopyDataUpTo(uint64_t id, int maxSize, CopyDataHandler handler) {
    if (maxSize <= 0 || !handler) return false;
    m_copyData.insert(id, CopyDataEntry{maxSize, true, std::move(handler)});
    return true;
}

void IpcHandlerTable::Clear() {
    m_messages.clear();
    m_copyData.clear();
}

int64_t IpcHandlerTable::Message(const IpcMessage& message, IpcDelivery how) const {
    const auto it = m_messages.constFind(message.name);
    if (it == m_messages.constEnd()) return 0;
    // A copy: the handler may change the table (a window closing itself).
    const MessageHandler handler = it.value();
    return handler(message, how);
}

int64_t IpcHandlerTable::CopyData(const IpcCopyData& record) const {
    const auto it = m_copyData.constFind(record.id);
    if (it == m_copyData.constEnd()) return 0;
    // With size 1024 and upTo set, a 10-byte record is taken, while a 0-byte or 1025-byte one is
    // answered 0; without upTo only exactly 1024 bytes pass.
    const bool sizeTaken = it->upTo ? record.data.size() >= 1 && record.data.size() <= it->size
                                    : record.data.size() == it->size;
    if (!sizeTaken) return 0;
    // Copied for the same reason as in Message: the handler may change the table it came from.
    const CopyDataHandler handler = it->handler;
    return handler(record) ? 1 : 0;
}
