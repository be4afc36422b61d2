// tarvixctl: talks to the running tarvix over the window bus (see CtlCommand.h for commands).
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "ctl/CtlRun.h"
#include "platform/ipc/DBusIpcConnection.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    const CtlCommand command = ParseCtlCommand(args);
    auto bus = DBusIpcConnection::Open();
    return RunCtlCommand(command, *bus, out, err);
}
