#pragma once
// Key presses anywhere on the X display, whichever window has the focus: a connection of its
// own to $DISPLAY, XInput 2 raw key presses selected on the root window, and a worker thread
// that hands each press (auto-repeat left out) to the handler as a set-1 scan code. Raw events
// come from the server's input devices, so nothing is grabbed or taken from other programs.
#include <functional>

#include "platform/input/EvdevScanCodes.h"
#include "platform/sys/WorkerThread.h"

struct _XDisplay;

class CGlobalKeyWatcher {
public:
    // Runs on the watcher's thread.
    using Handler = std::function<void(ScanCode)>;

    CGlobalKeyWatcher() = default;
    ~CGlobalKeyWatcher();
    CGlobalKeyWatcher(const CGlobalKeyWatcher&) = delete;
    CGlobalKeyWatcher& operator=(const CGlobalKeyWatcher&) = delete;

    // False, with nothing running, when no X server is reachable or it lacks XInput 2; the
    // caller then falls back to the key events of its own windows. A watcher already running
    // is stopped first.
    bool Start(Handler onPress);
    // Returns once the thread has ended and the connection is closed (or, when the server
    // dropped it, let go of); the handler is not called afterwards.
    void Stop();
    bool Running() const { return m_thread.Running(); }

private:
    void Watch(SyncEvent& stop);
    void Close();

    _XDisplay* m_display = nullptr;
    int m_xiOpcode = 0;
    int m_wakeFd = -1;              // eventfd: Stop's prompt to a thread waiting in poll
    bool m_connectionLost = false;  // set by the thread before it ends
    Handler m_onPress;
    WorkerThread m_thread;
};
