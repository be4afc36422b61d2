/*
 * Executes a parsed CtlCommand and returns the exit status. Invalid and Help need no bus, and
 * Watch prints broadcasts without looking for the program. Post, Broadcast and Query first find
 * the owner of the main window name and send to it. Query serves its own handler table under the
 * tool window name for a while, runs a local event loop until the program's answer arrives or the
 * timeout fires, and then stops serving. PrintToolQueryRecord formats that answer.
 */
#include "ctl/CtlRun.h"

#include <QEventLoop>
#include <QTimer>

#include "device/ToolQueryRecord.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/RegisteredMessages.h"

namespace {

QString Hex(uint32_t v) {
    // At least four hex digits, zero-padded: 0x46d prints as 0x046d, and wider values keep all
    // their digits.
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

int Query(IpcConnection& bus, const QString& main, QTextStream& out, QTextStream& err,
          int timeoutMs) {
    IpcHandlerTable table;
    QEventLoop loop;
    int status = 1;
    table.OnCopyData(kToolQueryRecordId, kToolQueryRecordSize, [&](const IpcCopyData& r) {
        // Records from other senders are refused and the wait goes on; a record from the program
        // ends the wait even when it does not parse, and the status then stays 1.
        if (r.sender != main) return false;  // only the program's answer counts
        if (PrintToolQueryRecord(r.data, out)) status = 0;
        loop.quit();
        return status == 0;
    });
    // The table is served before the name is claimed and the query is posted, so an answer cannot
    // arrive with no handler in place.
    bus.Serve(&table);
    if (!bus.OwnName(ipc::WindowBusName(QString::fromLatin1(kToolWindowTitle)))) {
        err << "tarvixctl: another \"WorkTool\" window is open\n";
        // On failure the table is withdrawn, so the caller's connection is not left serving it.
        bus.Serve(nullptr);
        return 1;
    }
    bus.Post(main, QString::fromUtf8(kToolQueryMessageName), 0, 0);
    // The loop ends on whichever comes first, the answer or the timeout; status tells the two
    // apart.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    bus.Serve(nullptr);
    // Whole seconds only: 3000 ms reads as 3 s, and 2500 ms as 2 s.
    if (status != 0) err << "tarvixctl: no answer to the query within " << timeoutMs / 1000 << " s\n";
    return status;
}

}  // namespace

bool PrintToolQueryRecord(const QByteArray& record, QTextStream& out) {
    const auto info = ParseToolQueryRecord(reinterpret_cast<const uint8_t*>(record.constData()),
                                           static_cast<size_t>(record.size()));
    // A record that does not parse prints nothing.
    if (!info) return false;
    out << "numbers " << info->numbers[0] << ' ' << info->numbers[1] << ' ' << info->numbers[2]
        << ' ' << info->numbers[3] << '\n';
    out << "kinds " << info->kinds.size() << '\n';
    for (size_t k = 0; k < info->kinds.size(); ++k) {
        const ToolQueryKind& d = info->kinds[k];
        out << "kind " << k << " vendor " << Hex(d.vendorId) << " product " << Hex(d.productId)
            << " type " << d.deviceType << '\n';
    }
    out.flush();
    return true;
}

int RunCtlCommand(const CtlCommand& command, IpcConnection& bus, QTextStream& out,
                  QTextStream& err, int queryTimeoutMs) {
    // Invalid and Help are handled before the bus check, so both work without a session bus.
    if (command.kind == CtlCommand::Kind::Invalid) {
        err << "tarvixctl: " << command.error << '\n' << CtlUsage();
        return 1;
    }
    if (command.kind == CtlCommand::Kind::Help) {
        out << CtlUsage();
        return 0;
    }
    if (!bus.IsConnected()) {
        err << "tarvixctl: no session bus\n";
        return 1;
    }
    if (command.kind == CtlCommand::Kind::Watch) {
        // Broadcasts come from anyone, also before the program starts: no check here.
        bus.WatchBroadcasts([&out](const IpcMessage& m) {
            out << m.name << ' ' << m.wParam << ' ' << m.lParam << " from " << m.sender << '\n';
            out.flush();
        });
        QEventLoop loop;
        // No path here quits this loop, so it runs until the process is interrupted.
        loop.exec();
        return 0;
    }
    // An empty owner means no program holds the main window name.
    const QString main = bus.NameOwner(QString::fromLatin1(ipc::kMainWindowName));
    if (main.isEmpty()) {
        err << "tarvixctl: tarvix is not running\n";
        return 1;
    }
    switch (command.kind) {
        case CtlCommand::Kind::Post:
            // A failed send breaks out to the common error below; Flush runs only after a
            // successful send.
            if (!bus.Post(main, command.name, command.wParam, command.lParam)) break;
            bus.Flush();
            return 0;
        case CtlCommand::Kind::Broadcast:
            if (!bus.Broadcast(command.name, command.wParam, command.lParam)) break;
            bus.Flush();
            return 0;
        case CtlCommand::Kind::Query:
            return Query(bus, main, out, err, queryTimeoutMs);
        default:
            break;
    }
    err << "tarvixctl: the message could not be sent\n";
    return 1;
}
