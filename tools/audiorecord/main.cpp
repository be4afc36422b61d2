// tarvix-audiorecord: captures what the computer plays and hands it to tarvix for the
// keyboard's sound-reactive lighting. Started (and restarted) by tarvix; ends when told to, or
// when the program that registered it leaves the session bus.
#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "MonitorCapture.h"
#include "RecorderLink.h"
#include "platform/ipc/DBusIpcConnection.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    const std::unique_ptr<DBusIpcConnection> bus = DBusIpcConnection::Open();
    if (!bus || !bus->IsConnected()) {
        std::fprintf(stderr, "tarvix-audiorecord: no session bus\n");
        return 1;
    }
    RecorderLink link(*bus, [&app] { app.quit(); });
    if (!link.Open()) {
        std::fprintf(stderr, "tarvix-audiorecord: another recorder is running\n");
        return 0;
    }
    bool told = false;
    MonitorCapture capture(
        [&app, &link](const std::vector<int16_t>& samples) {
            QMetaObject::invokeMethod(
                &app, [&link, samples] { link.TakeBlock(samples); }, Qt::QueuedConnection);
        },
        [&told](bool connected, const std::string& why) {
            // Said once each time the state changes, not every retry.
            if (connected == !told) return;
            told = !connected;
            std::fprintf(stderr, connected ? "tarvix-audiorecord: capturing\n"
                                           : "tarvix-audiorecord: no sound server (%s); retrying\n",
                         why.c_str());
        });
    QTimer receiverCheck;
    QObject::connect(&receiverCheck, &QTimer::timeout, &app, [&link] { link.CheckReceiver(); });
    receiverCheck.start(1000);
    capture.Start();
    const int status = app.exec();
    capture.Stop();
    return status;
}
