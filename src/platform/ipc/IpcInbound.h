#pragma once
// Inbound calls and signals of the window interface, checked before anything acts on them:
// member, signature and argument types must be exactly the contract's, or the call is nothing.
#include <QList>
#include <QVariant>

#include "platform/ipc/IpcHandlerTable.h"

struct IpcInboundCall {
    enum class Kind { None, Post, Send, CopyData };
    Kind kind = Kind::None;
    IpcMessage message;   // Post, Send
    IpcCopyData record;   // CopyData
};

// A method call on "/org/tarvix/Window". `interface` may be empty (D-Bus lets callers leave it
// out); any other interface than "org.tarvix.Window1" is nothing.
IpcInboundCall DecodeWindowCall(const QString& interface, const QString& member,
                                const QString& signature, const QList<QVariant>& arguments,
                                const QString& sender);
// A "Broadcast" signal's arguments; false when they are not (s, x, x).
bool DecodeBroadcast(const QString& signature, const QList<QVariant>& arguments,
                     const QString& sender, IpcMessage* out);
// Runs a decoded Send or CopyData on the table and gives the call's answer (0 for nothing).
// Posts are not run here: the transport answers them first and runs them afterwards.
int64_t AnswerInbound(const IpcInboundCall& call, const IpcHandlerTable& table);
