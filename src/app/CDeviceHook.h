#pragma once
// The input hook: while macros are recorded (modes 4, 8, 16, 32) or the key panel captures a
// single key (mode 1), every key and button event is handed to the main window as the mode's
// registered message, on the interface thread, with wParam the input message and lParam a
// CapturedInput* valid during the call. Keys and buttons come from the X server (the keys
// grabbed away from every application meanwhile); where no X server is reachable, from this
// program's own windows.
//
// One instance, owned by the main window; used from the interface thread.
#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

#include "platform/input/CGlobalKeyWatcher.h"
#include "ui/UIDefs.h"

class CWindowWnd;
class LocalInputCapture;

// Hook modes.
enum : int {
    kHookSingleKey = 1,
    kHookHitKey = 2,
    kHookMacroAppend = 4,
    kHookMacroBefore = 8,
    kHookMacroAfter = 16,
    kHookMacroReplace = 32,
};

class CDeviceHook {
public:
    CDeviceHook();
    ~CDeviceHook();
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // The main window's instance, for the pages' recording commands (null before it exists).
    static CDeviceHook* Current();

    // 1 when capturing; 0 when the keyboard cannot be captured at all. keyboard: keys (the
    // own hook); library: buttons (the mouse hook). A running capture is stopped first.
    int StartHook(int mode, CWindowWnd* window, bool keyboard, bool library);
    void StopHook();
    int Mode() const { return m_mode; }
    // The record of the delivery in progress: a hook message whose lParam is anything else
    // (a peer on the bus can post the same names) carries nothing to read.
    const CapturedInput* Delivering(LPARAM lParam) const {
        return m_delivering && reinterpret_cast<LPARAM>(m_delivering) == lParam ? m_delivering
                                                                                 : nullptr;
    }
    bool Running() const { return m_mode != 0; }
    // Whether the X server delivers (false: the program's own windows do).
    bool Global() const { return m_global.Running(); }

    // The registered message numbers of a mode; 0 where the mode sends none.
    static UINT KeyboardMessage(int mode);
    static UINT MouseMessage(int mode);
    // The mode a registered hook message belongs to (0 when it is none).
    static int ModeOfMessage(UINT message);

private:
    void Deliver(const CapturedInput& input);

    CGlobalKeyWatcher m_global;
    std::unique_ptr<LocalInputCapture> m_local;
    std::unique_ptr<QObject> m_context;  // queued deliveries die with it
    QPointer<QWidget> m_windowHost;
    CWindowWnd* m_window = nullptr;
    int m_mode = 0;
    bool m_keys = false, m_buttons = false;
    std::atomic<unsigned> m_run{0};
    const CapturedInput* m_delivering = nullptr;  // deliveries queued by an earlier run are dropped
};
