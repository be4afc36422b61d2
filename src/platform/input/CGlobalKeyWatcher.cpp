#include "platform/input/CGlobalKeyWatcher.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/sys/Trace.h"

namespace {

// Raw key events reach every client that selects them on the root window from XInput 2.1 on;
// ask for that, and take what the server offers as long as it is 2.0 or later.
constexpr int kWantedMajor = 2;
constexpr int kWantedMinor = 2;
constexpr int kStopTimeoutMs = 1000;

// Xlib ends the process when it reads from a connection the server has closed: look at the
// socket first, and leave the loop instead when it is at its end or broken.
bool ConnectionAlive(int fd) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return true;
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

}  // namespace

CGlobalKeyWatcher::~CGlobalKeyWatcher() {
    Stop();
}

bool CGlobalKeyWatcher::Start(Handler onPress) {
    Stop();
    // XOpenDisplay(nullptr) reads $DISPLAY; without it (or without a server there) it fails.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        Trace("key watcher: no X display");
        return false;
    }
    int opcode = 0, firstEvent = 0, firstError = 0;
    int major = kWantedMajor, minor = kWantedMinor;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        Trace("key watcher: the X server has no XInput 2");
        XCloseDisplay(display);
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        Trace("key watcher: no eventfd");
        XCloseDisplay(display);
        return false;
    }
    m_display = display;
    m_xiOpcode = opcode;
    m_wakeFd = wakeFd;
    m_onPress = std::move(onPress);
    TraceF("key watcher: XInput %d.%d raw key presses", major, minor);
    m_thread.Start([this](SyncEvent& stop) { Watch(stop); });
    return true;
}

void CGlobalKeyWatcher::Stop() {
    m_thread.Stop(kStopTimeoutMs, [this] {
        const uint64_t one = 1;
        if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0)
            Trace("key watcher: the stop prompt could not be written");
    });
    // The thread has ended: the connection is this thread's again.
    Close();
}

void CGlobalKeyWatcher::Close() {
    if (m_display) XCloseDisplay(m_display);
    m_display = nullptr;
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_wakeFd = -1;
    m_onPress = nullptr;
}

void CGlobalKeyWatcher::Watch(SyncEvent& stop) {
    Display* display = m_display;
    const int xFd = ConnectionNumber(display);
    while (!stop.IsSet()) {
        // Xlib may already hold events it read along with a reply: take those before waiting.
        while (XPending(display) > 0 && !stop.IsSet()) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != m_xiOpcode) continue;
            if (!XGetEventData(display, cookie)) continue;
            if (cookie->evtype == XI_RawKeyPress) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                // A held key's repeats are not presses.
                if (!(raw->flags & XIKeyRepeat) && raw->detail >= 0) {
                    if (const auto scan = ScanCodeOfXKey(static_cast<uint32_t>(raw->detail)))
                        m_onPress(*scan);
                }
            }
            XFreeEventData(display, cookie);
        }
        if (stop.IsSet()) break;
        pollfd fds[2] = {{xFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Trace("key watcher: poll failed");
            break;
        }
        if (fds[1].revents) continue;  // the stop prompt: the loop looks at the stop event
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) || !ConnectionAlive(xFd)) {
            Trace("key watcher: the X connection is gone");
            break;
        }
    }
}
