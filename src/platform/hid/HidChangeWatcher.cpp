#include "platform/hid/HidChangeWatcher.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"

namespace {

// What plugging and unplugging do to the directory: the sidecar is renamed in (or, by a server
// that skips the temporary, created), the socket is bound (a create), and both are unlinked.
// Renames away count as unlinks. Writes inside files tell nothing.
constexpr uint32_t kDirMask = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR;
// The parent, for the directory itself going and coming: its own "deleted" event waits until
// the last socket bound in it is closed, a server that still runs holds it back.
constexpr uint32_t kParentMask = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;

bool EndsWith(const char* name, const char* suffix) {
    const size_t n = std::strlen(name), s = std::strlen(suffix);
    return n > s && std::memcmp(name + n - s, suffix, s) == 0;
}

// Only the two files of an interface matter; a server's temporary sidecar does not.
bool IsInterfaceFile(const char* name) {
    return name[0] != '.' && (EndsWith(name, ".json") || EndsWith(name, ".sock"));
}

std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string ParentOf(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : dir.substr(0, slash);
}

std::string LeafOf(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    return slash == std::string::npos ? dir : dir.substr(slash + 1);
}

}  // namespace

HidChangeWatcher::HidChangeWatcher(std::string vhidDirectory, bool watchHidraw)
    : m_vhidDir(Trimmed(std::move(vhidDirectory))), m_wantHidraw(watchHidraw) {
    m_cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_cancelFd < 0) {
        TraceF("hid change watcher: no cancel event: %s", std::strerror(errno));
        return;
    }
    if (m_wantHidraw) OpenUdev();
    m_inotifyFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_inotifyFd < 0)
        TraceF("hid change watcher: no inotify: %s", std::strerror(errno));
    else if (!ArmVhid(true) && !VhidWatched())
        TraceF("hid change watcher: cannot watch %s", m_vhidDir.c_str());
}

HidChangeWatcher::~HidChangeWatcher() {
    if (m_monitor) udev_monitor_unref(m_monitor);
    if (m_udev) udev_unref(m_udev);
    if (m_inotifyFd >= 0) ::close(m_inotifyFd);
    if (m_cancelFd >= 0) ::close(m_cancelFd);
}

void HidChangeWatcher::OpenUdev() {
    m_udev = udev_new();
    if (!m_udev) return;
    // udevd announces a node once its permissions are set. Without udevd (containers, minimal
    // systems) nobody relays to the "udev" group, so listen to the kernel itself: it announces
    // a node after creating it; one not yet openable is retried by the discovery pass.
    const bool udevdRuns = ::access("/run/udev/control", F_OK) == 0;
    m_monitor = udev_monitor_new_from_netlink(m_udev, udevdRuns ? "udev" : "kernel");
    if (m_monitor &&
        (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
         udev_monitor_enable_receiving(m_monitor) < 0)) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    if (!m_monitor) {
        TraceF("hid change watcher: no udev monitor (%s source)", udevdRuns ? "udev" : "kernel");
        udev_unref(m_udev);
        m_udev = nullptr;
    }
}

bool HidChangeWatcher::ArmVhid(bool createMissing) {
    if (m_inotifyFd < 0) return false;
    // Created once, as servers create it, so an empty machine is watched from the start. A
    // directory removed later is not brought back: someone wanted it gone.
    if (createMissing && ::access(m_vhidDir.c_str(), F_OK) != 0) MakeFolders(m_vhidDir);
    // The parent first, so a directory made between the two calls is still announced.
    if (m_parentWatch < 0)
        m_parentWatch = ::inotify_add_watch(m_inotifyFd, ParentOf(m_vhidDir).c_str(), kParentMask);
    if (m_dirWatch < 0) m_dirWatch = ::inotify_add_watch(m_inotifyFd, m_vhidDir.c_str(), kDirMask);
    return m_dirWatch >= 0;
}

void HidChangeWatcher::DropDirWatch(bool alreadyGone) {
    if (m_dirWatch >= 0 && !alreadyGone) ::inotify_rm_watch(m_inotifyFd, m_dirWatch);
    m_dirWatch = -1;
}

bool HidChangeWatcher::DrainUdev() {
    bool changed = false;
    for (;;) {
        errno = 0;
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (!device) {
            // A full socket buffer (ENOBUFS) drops messages: something may have changed.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != 0) changed = true;
            return changed;
        }
        changed = true;
        udev_device_unref(device);
    }
}

bool HidChangeWatcher::DrainInotify() {
    bool changed = false, rearm = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotifyFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const char* name = event->len ? event->name : "";
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
            } else if (event->wd == m_dirWatch) {
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                    // Whatever was in it went with it. A moved directory keeps its watch, so
                    // drop it and look for the path again.
                    DropDirWatch(event->mask & IN_IGNORED);
                    rearm = changed = true;
                } else if (IsInterfaceFile(name)) {
                    changed = true;
                }
            } else if (event->wd == m_parentWatch) {
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                    if (!(event->mask & IN_IGNORED)) ::inotify_rm_watch(m_inotifyFd, m_parentWatch);
                    m_parentWatch = -1;
                    rearm = true;
                } else if (LeafOf(m_vhidDir) == name) {
                    // Gone, back, or replaced by a rename: the path names another directory.
                    DropDirWatch(false);
                    rearm = changed = true;
                }
            }
        }
    }
    // A directory that came back may already hold interfaces: the pass after this wake sees
    // them, and the new watch catches what comes later.
    if (rearm) ArmVhid(false);
    return changed;
}

HidChangeWatcher::WaitResult HidChangeWatcher::Wait(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    // Lost earlier (the directory and its parent went): try again each wait.
    if (!VhidWatched() && ArmVhid(false)) return WaitResult::Changed;
    for (;;) {
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {m_cancelFd, POLLIN, 0};
        const nfds_t inotifyAt = m_inotifyFd >= 0 ? count++ : 0;
        if (inotifyAt) fds[inotifyAt] = {m_inotifyFd, POLLIN, 0};
        const nfds_t udevAt = m_monitor ? count++ : 0;
        if (udevAt) fds[udevAt] = {udev_monitor_get_fd(m_monitor), POLLIN, 0};

        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        const int ready = ::poll(fds, count, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            // Out of kernel memory: let the caller run its pass and come back.
            return WaitResult::TimedOut;
        }
        if (ready == 0) return WaitResult::TimedOut;
        if (fds[0].revents) return WaitResult::Cancelled;
        // Drain both, so changes that came together give one pass, not one each.
        bool changed = false;
        if (udevAt && fds[udevAt].revents) changed |= DrainUdev();
        if (inotifyAt && fds[inotifyAt].revents) changed |= DrainInotify();
        if (changed) return WaitResult::Changed;
    }
}

void HidChangeWatcher::Cancel() {
    if (m_cancelFd < 0) return;
    const uint64_t one = 1;
    // Only a counter at its limit refuses, and that is already signalled.
    [[maybe_unused]] ssize_t written = ::write(m_cancelFd, &one, sizeof one);
}
