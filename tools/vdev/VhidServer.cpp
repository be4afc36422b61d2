/*
 * Exposes one virtual HID interface as two files in a directory. Plug writes <base>.json
 * describing the interface, binds a nonblocking SOCK_SEQPACKET listener at <base>.sock and starts
 * a thread running Loop. Loop waits with epoll on the listener, an eventfd used as a stop signal,
 * and each accepted client. Packets from clients reach the firmware's OnOutputReport on that
 * thread, and the firmware's own reports return through Broadcast, which the constructor installs
 * as its emitter. Loop and Broadcast share the connection list under m_connectionsLock.
 */
#include "vdev/VhidServer.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <json/json.h>

#include "platform/hid/HidEnumeration.h"
#include "platform/sys/HexText.h"

namespace {

// Writes `<path>.tmp` and renames it over `path`, so the target is replaced in one step. On any
// failure the temporary file is removed and false is returned.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose is checked too, because buffered data can still fail to reach the file at close.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Creates each '/'-separated prefix in turn: "/tmp/a/b" tries "/tmp", then "/tmp/a", then
// "/tmp/a/b", and "a/b" tries "a", then "a/b".
bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        // EEXIST is accepted so directories that already exist are passed over.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST is also returned for a non-directory of the same name, so the final stat confirms
    // that `path` really is a directory.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

VhidServer::VhidServer(std::string directory, std::string baseName, VhidInterfaceInfo info,
                       VirtualFirmware* firmware)
    : m_directory(std::move(directory)),
      m_baseName(std::move(baseName)),
      m_info(std::move(info)),
      m_firmware(firmware) {
    if (m_firmware) {
        // The emitter captures `this`, so the destructor must clear it before the server goes
        // away.
        m_firmware->SetEmitter([this](const uint8_t* data, size_t length) { Broadcast(data, length); });
    }
}

VhidServer::~VhidServer() {
    // Unplug stops the loop, and ReleaseLoop then joins a thread left behind by an unplug that
    // came from the firmware itself.
    Unplug();
    ReleaseLoop();
    if (m_firmware) m_firmware->SetEmitter(nullptr);
}

std::string VhidServer::Node() const { return "vhid:" + m_directory + "/" + m_baseName; }

std::string VhidServer::SidecarJson() const {
    Json::Value root;
    root["vendor_id"] = m_info.vendorId;
    root["product_id"] = m_info.productId;
    root["interface"] = m_info.interfaceNumber;
    root["version"] = m_info.version;
    root["manufacturer"] = m_info.manufacturer;
    root["product"] = m_info.product;
    root["serial"] = m_info.serial;
    // The report descriptor goes into the sidecar as hex text.
    root["report_descriptor"] = HexText(m_info.descriptor);
    Json::StreamWriterBuilder writer;
    return Json::writeString(writer, root) + "\n";
}

bool VhidServer::Plug() {
    // Plugging twice is a no-op that reports success.
    if (m_plugged.load()) return true;
    ReleaseLoop();  // a previous unplug from the firmware left its thread to be joined
    if (!MakeDirectories(m_directory)) return false;
    const std::string base = m_directory + "/" + m_baseName;
    // Another server answers on this name (a second emulator started on the same folder):
    // replacing its files would take the device from every host connected to it. A socket
    // that refuses is a crashed server's leftover and is replaced below.
    if (const int other = ConnectVhid(Node()); other >= 0) {
        ::close(other);
        return false;
    }
    // The sidecar is written before the socket exists, and it is removed again if the socket
    // cannot be set up.
    if (!WriteFileAtomically(base + ".json", SidecarJson())) return false;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = base + ".sock";
    // sun_path must also hold the terminating NUL, so a path of exactly its size is refused.
    if (socketPath.size() >= sizeof address.sun_path) {
        RemoveFiles();
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ::unlink(socketPath.c_str());
    // SEQPACKET keeps message boundaries, so each recv in Loop yields one whole report.
    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool ok = m_listenFd >= 0 && m_epollFd >= 0 && m_stopFd >= 0 &&
              ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(m_listenFd, 64) == 0;
    if (ok) {
        epoll_event ev{};
        // The same event struct is reused for the stop eventfd, with only data.fd changed.
        ev.events = EPOLLIN;
        ev.data.fd = m_listenFd;
        ok = ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_listenFd, &ev) == 0;
        ev.data.fd = m_stopFd;
        ok = ok && ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_stopFd, &ev) == 0;
    }
    if (!ok) {
        for (int* fd : {&m_listenFd, &m_epollFd, &m_stopFd})
            if (*fd >= 0) ::close(std::exchange(*fd, -1));
        RemoveFiles();
        return false;
    }
    // The flag is set before the thread starts, because Loop only reads from clients while it is
    // true.
    m_plugged.store(true);
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void VhidServer::RemoveFiles() {
    const std::string base = m_directory + "/" + m_baseName;
    ::unlink((base + ".sock").c_str());
    ::unlink((base + ".json").c_str());
}

void VhidServer::CloseConnections() {
    std::lock_guard<std::mutex> lock(m_connectionsLock);
    for (int fd : m_connections) ::close(fd);
    m_connections.clear();
}

void VhidServer::Unplug() {
    // exchange makes a second Unplug return immediately.
    if (!m_plugged.exchange(false)) return;
    const std::string base = m_directory + "/" + m_baseName;
    ::unlink((base + ".sock").c_str());
    uint64_t one = 1;
    // Writing to the eventfd wakes epoll_wait, and Loop ends when it sees the stop descriptor.
    [[maybe_unused]] ssize_t n = ::write(m_stopFd, &one, sizeof one);
    // From the firmware the loop is this very thread: it ends when the handler returns and is
    // joined by the next Plug or the destructor.
    if (m_thread.get_id() != std::this_thread::get_id()) ReleaseLoop();
    CloseConnections();
    ::unlink((base + ".json").c_str());
}

void VhidServer::Broadcast(const uint8_t* data, size_t length) {
    std::lock_guard<std::mutex> lock(m_connectionsLock);
    for (int fd : m_connections) {
        // MSG_DONTWAIT drops the report for a client whose queue is full. MSG_NOSIGNAL turns a
        // closed peer into an error return instead of SIGPIPE.
        [[maybe_unused]] ssize_t n = ::send(fd, data, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
}

size_t VhidServer::ConnectionCount() const {
    std::lock_guard<std::mutex> lock(m_connectionsLock);
    return m_connections.size();
}

void VhidServer::Loop() {
    uint8_t packet[4096];
    epoll_event events[16];
    bool running = true;
    while (running) {
        // A timeout of -1 blocks until an event arrives. Only the stop eventfd ends the wait
        // deliberately.
        int n = ::epoll_wait(m_epollFd, events, 16, -1);
        if (n < 0) {
            // An interrupted wait is retried. Any other error ends the loop.
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n && running; ++i) {
            int fd = events[i].data.fd;
            if (fd == m_stopFd) {
                running = false;
            } else if (fd == m_listenFd) {
                // The listener is nonblocking, so accepting repeats until it fails with no pending
                // client.
                for (;;) {
                    int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (client < 0) break;
                    epoll_event ev{};
                    ev.events = EPOLLIN;
                    ev.data.fd = client;
                    ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, client, &ev);
                    std::lock_guard<std::mutex> lock(m_connectionsLock);
                    m_connections.push_back(client);
                }
            } else {
                // Hang-up or error closes the client without reading from it.
                bool closed = (events[i].events & (EPOLLHUP | EPOLLERR)) != 0;
                // Drains the client's queue, but stops as soon as an unplug clears m_plugged, for
                // example an unplug fault raised inside OnOutputReport.
                while (!closed && m_plugged.load()) {
                    ssize_t r = ::recv(fd, packet, sizeof packet, MSG_DONTWAIT);
                    if (r > 0) {
                        if (m_firmware) m_firmware->OnOutputReport(packet, static_cast<size_t>(r));
                        continue;
                    }
                    // A zero read means the peer closed. EINTR neither closes nor breaks, so the
                    // read is retried.
                    if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                        closed = true;
                    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                }
                // After an unplug the loop ends without handling the remaining events.
                if (!m_plugged.load()) running = false;
                if (closed) {
                    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
                    std::lock_guard<std::mutex> lock(m_connectionsLock);
                    auto it = std::find(m_connections.begin(), m_connections.end(), fd);
                    // The descriptor is closed only if it is still listed, since CloseConnections
                    // may already have closed it and cleared the list.
                    if (it != m_connections.end()) {
                        ::close(fd);
                        m_connections.erase(it);
                    }
                }
            }
        }
    }
    // Connections still open when the loop ends are closed here.
    CloseConnections();
}

void VhidServer::ReleaseLoop() {
    // Joins first so the loop is no longer using the descriptors it is about to close.
    if (m_thread.joinable()) m_thread.join();
    for (int* fd : {&m_listenFd, &m_epollFd, &m_stopFd})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
}
