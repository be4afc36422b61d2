/*
 * Looks a window up by title: the current owner of the bus name escaped from that title.
 */
#include "platform/ipc/IpcConnection.h"

#include "platform/ipc/IpcNames.h"

QString FindWindow(IpcConnection& bus, const QString& title) {
    const QString name = ipc::WindowBusName(title);
    return name.isEmpty() ? QString() : bus.NameOwner(name);
}
