#pragma once
// Carries out one tarvixctl command on a window bus connection; the exit status.
#include <QTextStream>

#include "ctl/CtlCommand.h"
#include "platform/ipc/IpcConnection.h"

inline constexpr int kCtlQueryTimeoutMs = 3000;

// Query and Watch run the caller's Qt event loop (Watch until the process is interrupted).
int RunCtlCommand(const CtlCommand& command, IpcConnection& bus, QTextStream& out,
                  QTextStream& err, int queryTimeoutMs = kCtlQueryTimeoutMs);
// The query record as tarvixctl prints it; false when the record is not a query record.
bool PrintToolQueryRecord(const QByteArray& record, QTextStream& out);
