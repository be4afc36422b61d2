/*
 * Turns raw D-Bus call and signal arguments into IpcMessage or IpcCopyData values. Anything whose
 * member, signature or argument types differ from the window contract is refused. The transport
 * then passes a decoded Send or CopyData to AnswerInbound, which runs it on the table and returns
 * the value to reply with.
 */
#include "platform/ipc/IpcInbound.h"

#include <QMetaType>

#include "platform/ipc/IpcNames.h"

namespace {

// Compares exact metatype ids, so a 32-bit integer where a LongLong is expected does not pass
// through conversion.
bool IsType(const QVariant& v, QMetaType::Type type) {
    return v.metaType().id() == static_cast<int>(type);
}

bool DecodeMessageArgs(const QString& signature, const QList<QVariant>& args, IpcMessage* out) {
    // Both the signature text and the variants' own types are checked: "sxx" is one string
    // followed by two 64-bit integers.
    if (signature != QLatin1String("sxx") || args.size() != 3) return false;
    if (!IsType(args[0], QMetaType::QString) || !IsType(args[1], QMetaType::LongLong) ||
        !IsType(args[2], QMetaType::LongLong))
        return false;
    out->name = args[0].toString();
    out->wParam = args[1].toLongLong();
    out->lParam = args[2].toLongLong();
    // An empty name counts as malformed even when all types match.
    return !out->name.isEmpty();
}

}  // namespace

IpcInboundCall DecodeWindowCall(const QString& interface, const QString& member,
                                const QString& signature, const QList<QVariant>& arguments,
                                const QString& sender) {
    IpcInboundCall call;
    // An empty interface is accepted; any other interface leaves kind None.
    if (!interface.isEmpty() && interface != QLatin1String(ipc::kWindowInterface)) return call;
    if (member == QLatin1String("Post") || member == QLatin1String("Send")) {
        if (!DecodeMessageArgs(signature, arguments, &call.message)) return call;
        call.message.sender = sender;
        call.kind = member == QLatin1String("Post") ? IpcInboundCall::Kind::Post
                                                    : IpcInboundCall::Kind::Send;
    } else if (member == QLatin1String("CopyData")) {
        // CopyData must be (t, ay): an unsigned 64-bit identifier and a byte array.
        if (signature != QLatin1String("tay") || arguments.size() != 2) return call;
        if (!IsType(arguments[0], QMetaType::ULongLong) ||
            !IsType(arguments[1], QMetaType::QByteArray))
            return call;
        call.record.id = arguments[0].toULongLong();
        call.record.data = arguments[1].toByteArray();
        call.record.sender = sender;
        call.kind = IpcInboundCall::Kind::CopyData;
    }
    // Any other member name falls through with kind None, which AnswerInbound answers 0.
    return call;
}

bool DecodeBroadcast(const QString& signature, const QList<QVariant>& arguments,
                     const QString& sender, IpcMessage* out) {
    // Decoded into a local so that *out stays unchanged when decoding fails.
    IpcMessage m;
    if (!DecodeMessageArgs(signature, arguments, &m)) return false;
    m.sender = sender;
    *out = std::move(m);
    return true;
}

int64_t AnswerInbound(const IpcInboundCall& call, const IpcHandlerTable& table) {
    switch (call.kind) {
        case IpcInboundCall::Kind::Send:
            return table.Message(call.message, IpcDelivery::Send);
        case IpcInboundCall::Kind::CopyData:
            return table.CopyData(call.record);
        // Post and None both give 0 here: a Post's handler runs only after the transport has
        // answered.
        default:
            return 0;
    }
}
