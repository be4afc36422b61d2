/*
 * Captures key and mouse-button input for a window while a hook mode is active, and hands each
 * event to that window as a registered message carrying the event record. StartHook tries the X
 * server capture first and otherwise installs an application-wide event filter over this program's
 * own windows. Both paths queue events to the interface thread, where Deliver picks the mode's
 * keyboard or mouse message from kModeNames. A run counter, bumped on every start and stop, drops
 * events still queued from an earlier run. Current returns the most recently constructed hook that
 * is still alive.
 */
#include "app/CDeviceHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ipc/RegisteredMessages.h"
#include "platform/sys/Trace.h"
#include "ui/CWindowWnd.h"

namespace {

// Set by each constructor and cleared only by the destructor of the hook it points to.
CDeviceHook* g_current = nullptr;

// The platform's input messages, as wParam.
constexpr WPARAM kKeyDown = 0x0100, kKeyUp = 0x0101;
constexpr WPARAM kLeftDown = 0x0201, kLeftUp = 0x0202, kRightDown = 0x0204, kRightUp = 0x0205,
                 kMiddleDown = 0x0207, kMiddleUp = 0x0208, kExtraDown = 0x020B, kExtraUp = 0x020C;

// Buttons 1, 2 and 3 map to left, middle and right. Any other number, such as 8 or 9 for back and
// forward, uses the extra-button messages.
WPARAM InputMessage(const CapturedInput& input) {
    if (input.kind == CapturedInput::Kind::Key) return input.down ? kKeyDown : kKeyUp;
    switch (input.button) {
        case 1: return input.down ? kLeftDown : kLeftUp;
        case 2: return input.down ? kMiddleDown : kMiddleUp;
        case 3: return input.down ? kRightDown : kRightUp;
        default: return input.down ? kExtraDown : kExtraUp;
    }
}

struct ModeNames {
    int mode;
    const char* keyboard;
    const char* mouse;
};
// Each mode has a keyboard message name and, for some modes, a mouse one. A null name registers
// nothing and yields message 0.
constexpr ModeNames kModeNames[] = {
    {kHookSingleKey, "WM_HOOK_KEY_SINGLEKEY_MSG", nullptr},
    {kHookHitKey, "WM_HOOK_KEY_HITKEY_MSG", nullptr},
    {kHookMacroAppend, "WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACRO_MSG"},
    {kHookMacroBefore, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
    {kHookMacroAfter, "WM_HOOK_KEY_KBMACROLATER_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG"},
    {kHookMacroReplace, "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
    {256, "WM_HOOK_MOU_SINGLEKEY_MSG", nullptr},
    {512, "WM_HOOK_MOU_HITKEY_MSG", nullptr},
    {1024, "WM_HOOK_MOU_KBMACRO_MSG", nullptr},
};

UINT Registered(const char* name) {
    // A null name gives 0, which ModeOfMessage and Deliver treat as no message.
    return name ? RegisterTarvixMessage(QString::fromLatin1(name)) : 0;
}

bool IsLockKey(int key) {
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

}  // namespace

// Where no X server is reachable: the key and button events of this program's windows. Keys
// are taken (as the grab takes them), lock keys and buttons are left to do what they do.
class LocalInputCapture : public QObject {
public:
    LocalInputCapture(std::function<void(const CapturedInput&)> deliver, bool keys, bool buttons)
        : m_deliver(std::move(deliver)), m_keys(keys), m_buttons(buttons) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Input reaches the program's top-level QWindow first, then its widgets: looked at
        // there, once.
        if (!watched->isWindowType()) return false;
        const QEvent::Type t = event->type();
        if (m_keys && (t == QEvent::KeyPress || t == QEvent::KeyRelease)) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeats are not delivered, but they are still taken below.
            if (!key->isAutoRepeat()) {
                // Keys without a scan-code mapping are not delivered, but they are still taken.
                if (const auto scan = ScanCodeOfXKey(key->nativeScanCode())) {
                    CapturedInput input;
                    input.down = t == QEvent::KeyPress;
                    input.scanCode = scan->code;
                    input.extended = scan->extended;
                    // The timestamp is truncated to 32 bits.
                    input.timeMs = static_cast<uint32_t>(key->timestamp());
                    m_deliver(input);
                }
            }
            return !IsLockKey(key->key());
        }
        if (m_buttons && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            uint8_t button = 0;
            switch (mouse->button()) {
                case Qt::LeftButton: button = 1; break;
                case Qt::MiddleButton: button = 2; break;
                case Qt::RightButton: button = 3; break;
                case Qt::BackButton: button = 8; break;
                case Qt::ForwardButton: button = 9; break;
                // Other buttons are neither delivered nor taken.
                default: return false;
            }
            CapturedInput input;
            input.kind = CapturedInput::Kind::Button;
            input.down = t == QEvent::MouseButtonPress;
            input.button = button;
            input.timeMs = static_cast<uint32_t>(mouse->timestamp());
            const QPoint at = mouse->globalPosition().toPoint();
            input.x = at.x();
            input.y = at.y();
            m_deliver(input);
        }
        // Every event other than a taken key goes on to the program's widgets.
        return false;
    }

private:
    std::function<void(const CapturedInput&)> m_deliver;
    bool m_keys, m_buttons;
};

CDeviceHook::CDeviceHook() : m_context(std::make_unique<QObject>()) {
    // Every name is registered at once, so the numbers are fixed from the start.
    for (const ModeNames& m : kModeNames) {
        Registered(m.keyboard);
        Registered(m.mouse);
    }
    // This mouse-macro name is not in the table, so it is registered here but no mode maps to it.
    Registered("WM_HOOK_MOU_MSMACRO_MSG");
    g_current = this;
}

CDeviceHook::~CDeviceHook() {
    StopHook();
    if (g_current == this) g_current = nullptr;
}

CDeviceHook* CDeviceHook::Current() {
    return g_current;
}

UINT CDeviceHook::KeyboardMessage(int mode) {
    for (const ModeNames& m : kModeNames)
        if (m.mode == mode) return Registered(m.keyboard);
    return 0;
}

UINT CDeviceHook::MouseMessage(int mode) {
    for (const ModeNames& m : kModeNames)
        if (m.mode == mode) return Registered(m.mouse);
    return 0;
}

int CDeviceHook::ModeOfMessage(UINT message) {
    // Message 0 means no message and maps to mode 0; this also stops a null mouse name, which
    // registers as 0, from matching below.
    if (message == 0) return 0;
    for (const ModeNames& m : kModeNames)
        if (message == Registered(m.keyboard) || message == Registered(m.mouse)) return m.mode;
    return 0;
}

int CDeviceHook::StartHook(int mode, CWindowWnd* window, bool keyboard, bool library) {
    // Any previous capture is stopped first, so each hook runs at most one capture.
    StopHook();
    m_window = window;
    m_windowHost = window ? window->GetHWND() : nullptr;
    m_mode = mode;
    m_keys = keyboard;
    m_buttons = library;
    // Each start gets a new run number; a queued event carrying an older number is dropped when it
    // arrives.
    const unsigned run = ++m_run;
    auto deliver = [this, run](const CapturedInput& input) {
        // From the capture thread (or, locally, the interface thread) to the interface thread.
        QMetaObject::invokeMethod(
            m_context.get(),
            [this, run, input] {
                // This check runs on the interface thread, while the capture thread only carries
                // the number captured at start.
                if (run == m_run.load()) Deliver(input);
            },
            Qt::QueuedConnection);
    };
    // With neither input wanted, the hook reports success with nothing capturing, and m_mode stays
    // set.
    if (!keyboard && !library) return 1;
    CGlobalKeyWatcher::CaptureOptions options;
    options.buttons = library;
    options.grabKeyboard = keyboard;
    if (m_global.StartCapture(
            [deliver, keyboard](const CapturedInput& input) {
                // Keys reported while keyboard capture is off are dropped here.
                if (input.kind == CapturedInput::Kind::Key && !keyboard) return;
                deliver(input);
            },
            options)) {
        TraceF("hook: mode %d, X server%s", mode,
               keyboard && !m_global.KeyboardGrabbed() ? " (keyboard not grabbed)" : "");
        // This counts as success even when the keyboard grab failed; the trace line records that
        // case.
        return 1;
    }
    Trace("hook: this program's windows only");
    m_local = std::make_unique<LocalInputCapture>(deliver, keyboard, library);
    // The filter only takes effect once installed on the application; with no application instance
    // it is created but never called.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(m_local.get());
    return 1;
}

void CDeviceHook::StopHook() {
    // The run is bumped first, so events queued before the captures stop are already stale.
    ++m_run;
    m_global.Stop();
    m_local.reset();  // removed from the application by its destructor
    m_mode = 0;
}

void CDeviceHook::Deliver(const CapturedInput& input) {
    // Nothing is sent after StopHook, which sets mode 0, or when there is no window.
    if (!m_window || !m_windowHost || m_mode == 0) return;
    const UINT message =
        input.kind == CapturedInput::Kind::Key ? KeyboardMessage(m_mode) : MouseMessage(m_mode);
    if (message == 0) return;
    // The window receives a pointer to this stack copy, which is valid only for the duration of
    // SendMessage.
    CapturedInput record = input;
    // The outer record is saved and restored, so a Deliver nested inside the window's handler
    // leaves m_delivering pointing at the outer event afterwards.
    const CapturedInput* outer = m_delivering;
    m_delivering = &record;
    m_window->SendMessage(message, InputMessage(input), reinterpret_cast<LPARAM>(&record));
    m_delivering = outer;
}
