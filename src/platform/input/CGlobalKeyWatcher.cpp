#include "platform/input/CGlobalKeyWatcher.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sys/Trace.h"

namespace {

// Raw key events reach every client that selects them on the root window from XInput 2.1 on;
// ask for that, and take what the server offers as long as it is 2.0 or later.
constexpr int kWantedMajor = 2;
constexpr int kWantedMinor = 2;
constexpr int kStopTimeoutMs = 1000;

// A connection at its end or broken: the loop leaves rather than wait on it again.
bool ConnectionAlive(int fd) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return true;
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// Xlib ends the process when a connection fails (the server goes, or throws the client out).
// For the watcher's own connections that must only end the watching: their failures are noted
// here and Xlib's later calls on them just fail. Every other connection keeps the handler it
// had, which ends the process as before.
struct WatcherDisplay {
    Display* display;
    bool failed;
};
std::mutex g_ioLock;
std::vector<WatcherDisplay> g_watcherDisplays;
XIOErrorHandler g_previousIoHandler = nullptr;

WatcherDisplay* FindWatcherDisplay(Display* display) {  // under g_ioLock
    for (WatcherDisplay& d : g_watcherDisplays)
        if (d.display == display) return &d;
    return nullptr;
}

int OnIoError(Display* display) {
    {
        std::lock_guard<std::mutex> lock(g_ioLock);
        if (WatcherDisplay* d = FindWatcherDisplay(display)) {
            d->failed = true;
            return 0;
        }
    }
    return g_previousIoHandler ? g_previousIoHandler(display) : 0;
}

void SurviveFailures(Display* display) {
    static std::once_flag installed;
    std::call_once(installed, [] { g_previousIoHandler = XSetIOErrorHandler(OnIoError); });
    XSetIOErrorExitHandler(
        display, [](Display*, void*) {}, nullptr);
    std::lock_guard<std::mutex> lock(g_ioLock);
    g_watcherDisplays.push_back({display, false});
}

void MarkFailed(Display* display) {
    std::lock_guard<std::mutex> lock(g_ioLock);
    if (WatcherDisplay* d = FindWatcherDisplay(display)) d->failed = true;
}

bool Failed(Display* display) {
    std::lock_guard<std::mutex> lock(g_ioLock);
    const WatcherDisplay* d = FindWatcherDisplay(display);
    return d && d->failed;
}

// Closes a connection that is still sound. A failed one is left as it is: Xlib's state for it
// may wait for a reply that never comes, and closing it could hang or end the process. (That
// happens once, when the server is gone, and costs one connection's memory.)
void CloseWatcherDisplay(Display* display) {
    if (!Failed(display)) XCloseDisplay(display);
    std::lock_guard<std::mutex> lock(g_ioLock);
    std::erase_if(g_watcherDisplays, [&](const WatcherDisplay& d) { return d.display == display; });
}

}  // namespace

CGlobalKeyWatcher::~CGlobalKeyWatcher() {
    Stop();
}

bool CGlobalKeyWatcher::Start(Handler onPress) {
    auto presses = [onPress = std::move(onPress)](const CapturedInput& input) {
        if (input.kind == CapturedInput::Kind::Key && input.down)
            onPress(ScanCode{input.scanCode, input.extended});
    };
    Stop();
    if (!Open(false, false)) return false;
    m_onInput = std::move(presses);
    m_thread.Start([this](SyncEvent& stop) { Watch(stop); });
    return true;
}

bool CGlobalKeyWatcher::StartCapture(CaptureHandler onInput, CaptureOptions options) {
    Stop();
    if (!Open(options.buttons, true)) return false;
    if (options.grabKeyboard) {
        // Grabbed on the root window, so the grab holds wherever the focus goes; the server
        // ends it when the connection closes, whatever way Stop closes it.
        if (Display* grab = XOpenDisplay(nullptr)) {
            SurviveFailures(grab);
            const int status = XGrabKeyboard(grab, DefaultRootWindow(grab), False,
                                             GrabModeAsync, GrabModeAsync, CurrentTime);
            m_grabbed = status == GrabSuccess;
            if (!m_grabbed) TraceF("key watcher: the keyboard could not be grabbed (%d)", status);
            XSync(grab, False);
            m_grabDisplay = grab;
        }
    }
    m_onInput = std::move(onInput);
    m_thread.Start([this](SyncEvent& stop) { Watch(stop); });
    return true;
}

bool CGlobalKeyWatcher::Open(bool buttons, bool releases) {
    // XOpenDisplay(nullptr) reads $DISPLAY; without it (or without a server there) it fails.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        Trace("key watcher: no X display");
        return false;
    }
    SurviveFailures(display);
    int opcode = 0, firstEvent = 0, firstError = 0;
    int major = kWantedMajor, minor = kWantedMinor;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        Trace("key watcher: the X server has no XInput 2");
        CloseWatcherDisplay(display);
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    if (releases) XISetMask(bits, XI_RawKeyRelease);
    if (buttons) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        Trace("key watcher: no eventfd");
        CloseWatcherDisplay(display);
        return false;
    }
    m_display = display;
    m_xiOpcode = opcode;
    m_wakeFd = wakeFd;
    m_buttons = buttons;
    TraceF("key watcher: XInput %d.%d raw %s", major, minor,
           buttons ? "keys and buttons" : "key presses");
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
    if (m_display) {
        // A connection the thread saw hang up has not failed for Xlib yet; closing it would
        // make it fail there, with the outcomes CloseWatcherDisplay avoids.
        if (m_connectionLost) MarkFailed(m_display);
        CloseWatcherDisplay(m_display);
    }
    if (m_grabDisplay) CloseWatcherDisplay(m_grabDisplay);
    m_grabDisplay = nullptr;
    m_display = nullptr;
    m_connectionLost = false;
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_wakeFd = -1;
    m_onInput = nullptr;
    m_buttons = m_grabbed = false;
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
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            const int type = cookie->evtype;
            CapturedInput input;
            input.timeMs = static_cast<uint32_t>(raw->time);
            if ((type == XI_RawKeyPress || type == XI_RawKeyRelease) && raw->detail >= 0) {
                // A held key's repeats are not presses.
                const auto scan = ScanCodeOfXKey(static_cast<uint32_t>(raw->detail));
                if (scan && !(raw->flags & XIKeyRepeat)) {
                    input.kind = CapturedInput::Kind::Key;
                    input.down = type == XI_RawKeyPress;
                    input.scanCode = scan->code;
                    input.extended = scan->extended;
                    m_onInput(input);
                }
            } else if ((type == XI_RawButtonPress || type == XI_RawButtonRelease) && m_buttons &&
                       raw->detail >= 0 && IsCapturedButton(static_cast<unsigned>(raw->detail))) {
                input.kind = CapturedInput::Kind::Button;
                input.down = type == XI_RawButtonPress;
                input.button = static_cast<uint8_t>(raw->detail);
                // Raw events carry no position: where the pointer is now is where it was.
                Window root = 0, child = 0;
                int wx = 0, wy = 0;
                unsigned int state = 0;
                XQueryPointer(display, DefaultRootWindow(display), &root, &child, &input.x,
                              &input.y, &wx, &wy, &state);
                m_onInput(input);
            }
            XFreeEventData(display, cookie);
        }
        if (Failed(display)) {
            Trace("key watcher: the X connection failed");
            break;
        }
        if (stop.IsSet()) break;
        // The grab's connection gets the grabbed keys as core events: read and dropped, so
        // the server need not keep them for us.
        Display* grab = m_grabDisplay;
        if (grab && !Failed(grab)) {
            while (XPending(grab) > 0) {
                XEvent ignored;
                XNextEvent(grab, &ignored);
            }
        }
        pollfd fds[3] = {{xFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0},
                         {grab && !Failed(grab) ? ConnectionNumber(grab) : -1, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            Trace("key watcher: poll failed");
            break;
        }
        if (fds[1].revents) continue;  // the stop prompt: the loop looks at the stop event
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) || !ConnectionAlive(xFd)) {
            Trace("key watcher: the X connection is gone");
            m_connectionLost = true;
            break;
        }
    }
}
