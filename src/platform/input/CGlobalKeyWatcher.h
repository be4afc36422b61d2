#pragma once
// Key presses anywhere on the X display, whichever window has the focus: a connection of its
// own to $DISPLAY, XInput 2 raw key presses selected on the root window, and a worker thread
// that hands each press (auto-repeat left out) to the handler as a set-1 scan code. Raw events
// come from the server's input devices, so nothing is grabbed or taken from other programs.
//
// The same connection serves macro recording and single-key capture (StartCapture): key
// presses and releases, the buttons that are events (not the wheel), each with the server's
// time, and, when asked, an active grab of the keyboard so that no application (this one
// included) takes the keys meanwhile. Lock keys still toggle: the server keeps their state.
#include <functional>

#include "platform/input/CapturedInput.h"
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

    struct CaptureOptions {
        bool buttons = false;       // mouse buttons 1, 2, 3, 8 and 9 too
        bool grabKeyboard = false;  // keys go to no application while capturing
    };
    // Runs on the watcher's thread.
    using CaptureHandler = std::function<void(const CapturedInput&)>;
    // Key presses and releases (auto-repeat left out), and buttons when asked. False, with
    // nothing running, as Start. A keyboard another client holds grabbed is captured without
    // the grab (traced).
    bool StartCapture(CaptureHandler onInput, CaptureOptions options);
    bool KeyboardGrabbed() const { return m_grabbed; }
    // Returns once the thread has ended and the connection is closed (or, when the server
    // dropped it, let go of); the handler is not called afterwards.
    void Stop();
    bool Running() const { return m_thread.Running(); }

private:
    void Watch(SyncEvent& stop);
    void Close();

    _XDisplay* m_display = nullptr;
    // The keyboard grab has a connection of its own: the server gives the grabbing client
    // the keys as core events only, and the raw events to everyone else.
    _XDisplay* m_grabDisplay = nullptr;
    int m_xiOpcode = 0;
    int m_wakeFd = -1;              // eventfd: Stop's prompt to a thread waiting in poll
    bool m_connectionLost = false;  // set by the thread before it ends
    bool Open(bool buttons, bool releases);
    CaptureHandler m_onInput;
    bool m_buttons = false;
    bool m_grabbed = false;
    WorkerThread m_thread;
};
