#pragma once
// One connection to the window bus: what a window (or a tool such as tarvixctl) uses to be
// found, to answer, and to reach other windows. DBusIpcConnection speaks the contract on the
// D-Bus session bus; LocalIpcHub gives connections on an in-process bus for unit tests.
//
// A connection stands for one window: its unique name is the "window handle" the contract
// passes (a copy-data sender, a registration), and it serves at most one handler table on
// "/org/tarvix/Window". Use one connection per window that others must reach.
//
//   auto bus = DBusIpcConnection::Open();                 // or hub.Connect() in a test
//   IpcHandlerTable table;
//   table.OnMessage(name, handler);
//   bus->Serve(&table);
//   bus->OwnName(ipc::WindowBusName("WorkTool"));         // findable by its title
//   const QString main = bus->NameOwner(ipc::kMainWindowName);
//   bus->Post(main, "Game_Start", 0, 3);
//   bus->CopyDataAsync(FindWindow(*bus, "WorkTool"), 5, record, [](std::optional<int64_t>) {});
//
// Threads: create, serve and receive on one thread (the window's). Post, Broadcast, the
// blocking Send/CopyData and NameOwner may be called from any thread on the D-Bus transport.
// The blocking calls wait for the peer up to their time-out: the interface thread uses the
// async forms, so no peer can hold it.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ipc/IpcHandlerTable.h"

class IpcConnection {
public:
    static constexpr int kDefaultTimeoutMs = 1500;
    using Answer = std::function<void(std::optional<int64_t> result)>;
    using BroadcastWatcher = std::function<void(const IpcMessage&)>;

    virtual ~IpcConnection() = default;

    virtual bool IsConnected() const = 0;
    // The connection's unique name (":1.42" on D-Bus), the window handle others see.
    virtual QString UniqueName() const = 0;

    // Owns a well-known name: a findable window, or a named mutex (released when this
    // connection leaves the bus, however it leaves). False when someone else owns it.
    virtual bool OwnName(const QString& name) = 0;
    virtual void ReleaseName(const QString& name) = 0;
    // The unique name of the name's owner; empty when nobody owns it.
    virtual QString NameOwner(const QString& name) = 0;
    // `changed` runs (on this connection's thread) with the new owner, empty when the name is
    // released: waiting for a program without asking again and again. False when the
    // transport cannot watch.
    virtual bool WatchOwner(const QString& name, std::function<void(const QString& owner)> changed) {
        (void)name, (void)changed;
        return false;
    }

    // Serves `table` (not owned, must outlive the serving; null stops) as this connection's
    // window: Post, Send and CopyData calls, and Broadcast signals of any sender for names the
    // table lists (taken as a Post).
    virtual bool Serve(IpcHandlerTable* table) = 0;

    // `target`: a unique or well-known name. Post returns once the message is on its way;
    // false when it could not be sent.
    virtual bool Post(const QString& target, const QString& name, int64_t wParam,
                      int64_t lParam) = 0;
    // Blocking: the handler's result; nullopt when the target is gone or did not answer.
    virtual std::optional<int64_t> Send(const QString& target, const QString& name,
                                        int64_t wParam, int64_t lParam,
                                        int timeoutMs = kDefaultTimeoutMs) = 0;
    virtual std::optional<int64_t> CopyData(const QString& target, uint64_t id,
                                            const QByteArray& data,
                                            int timeoutMs = kDefaultTimeoutMs) = 0;
    // The same without waiting: `done` runs later on this connection's thread (may be empty).
    virtual void SendAsync(const QString& target, const QString& name, int64_t wParam,
                           int64_t lParam, Answer done, int timeoutMs = kDefaultTimeoutMs) = 0;
    virtual void CopyDataAsync(const QString& target, uint64_t id, const QByteArray& data,
                               Answer done, int timeoutMs = kDefaultTimeoutMs) = 0;
    // The Broadcast signal from this connection to every window.
    virtual bool Broadcast(const QString& name, int64_t wParam, int64_t lParam) = 0;
    // Every well-formed broadcast on the bus, whatever its name (for tools that watch).
    virtual bool WatchBroadcasts(BroadcastWatcher watcher) = 0;
    // Returns once everything sent so far has reached the bus: for a process about to end
    // right after a Post or Broadcast.
    virtual void Flush() {}
};

// The unique name of the window titled `title`, empty when there is none (FindWindow).
QString FindWindow(IpcConnection& bus, const QString& title);
