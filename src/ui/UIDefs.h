#pragma once
// Basic types of the window library: message ids, notification and event records, and the
// interfaces windows implement. The numeric message ids keep the values the rest of the program
// was designed around, so a handler written for "message 1145" reads the same here.
#include <QPoint>
#include <QString>
#include <cstdint>

class CControlUI;

using UINT = unsigned int;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Window messages with the classic numbers.
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,  // wParam 1: the window became active; 0: it stopped being
    WM_CLOSE = 0x0010,
    WM_COPYDATA = 0x004A,
    WM_TIMER = 0x0113,
    WM_SYSCOMMAND = 0x0112,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MOUSEHOVER = 0x02A1,  // the pointer entered the window
    WM_MOUSELEAVE = 0x02A3,  // the pointer left it
    WM_DPICHANGED = 0x02E0,
    WM_USER = 0x0400,
    // A menu item was chosen: wParam is a MenuCmd* the receiver deletes.
    WM_MENUCLICK = WM_USER + 121,  // 1145
    // The tray icon's mouse message; lParam holds WM_LBUTTONUP or WM_RBUTTONUP.
    UIMSG_TRAYICON = WM_USER + 1,
};

// WM_SYSCOMMAND values.
enum : WPARAM {
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
};

// WM_SIZE wParam values.
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

inline LPARAM MakeLParam(int lo, int hi) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(hi & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(lo & 0xFFFF));
}
inline int LoWord(std::uintptr_t v) {
    return static_cast<int>(v & 0xFFFF);
}
inline int HiWord(std::uintptr_t v) {
    return static_cast<int>((v >> 16) & 0xFFFF);
}

// Notification types the standard controls send.
#define UINOTIFY_WINDOWINIT "windowinit"
#define UINOTIFY_WINDOWSIZE "windowsize"
#define UINOTIFY_CLICK "click"
#define UINOTIFY_SELECTCHANGED "selectchanged"
#define UINOTIFY_ITEMSELECT "itemselect"
#define UINOTIFY_ITEMCLICK "itemclick"
#define UINOTIFY_ITEMACTIVATE "itemactivate"
#define UINOTIFY_VALUECHANGED "valuechanged"
#define UINOTIFY_MOVEVALUECHANGED "movevaluechanged"
#define UINOTIFY_TEXTCHANGED "textchanged"
#define UINOTIFY_SETFOCUS "setfocus"
#define UINOTIFY_KILLFOCUS "killfocus"
#define UINOTIFY_TIMER "timer"
#define UINOTIFY_COLORCHANGED "colorchanged"
#define UINOTIFY_MOUSEENTER "msenter"
#define UINOTIFY_MOUSELEAVE "msleave"
#define UINOTIFY_RETURN "return"
#define UINOTIFY_MENU "menu"
#define UINOTIFY_TABSELECT "tabselect"
#define UINOTIFY_DROPDOWN "dropdown"
#define UINOTIFY_LINK "link"

// One notification: what happened (type), to which control, and two values.
struct TNotifyUI {
    QString sType;
    QString sVirtualWnd;
    CControlUI* pSender = nullptr;
    qint64 dwTimestamp = 0;
    QPoint ptMouse;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Events a control receives, in the library's terms.
enum EventTypeUI {
    UIEVENT__FIRST = 1,
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSEHOVER,
    UIEVENT_KEYDOWN,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,
    UIEVENT_SYSKEY,
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_RBUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,
    UIEVENT_TIMER,
    UIEVENT_SETCURSOR,
    UIEVENT__LAST,
};

// Key-state bits of TEventUI::wKeyState.
enum : quint16 { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };

// Key codes used in TEventUI::chKey for UIEVENT_KEYDOWN.
enum : int { VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_UP = 0x26, VK_DOWN = 0x28 };

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    qint64 dwTimestamp = 0;
    QPoint ptMouse;  // in the coordinates of the control's window
    int chKey = 0;
    quint16 wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Control state bits.
enum : UINT {
    UISTATE_FOCUSED = 0x00000001,
    UISTATE_SELECTED = 0x00000002,
    UISTATE_DISABLED = 0x00000004,
    UISTATE_HOT = 0x00000008,
    UISTATE_PUSHED = 0x00000010,
    UISTATE_READONLY = 0x00000020,
    UISTATE_CAPTURED = 0x00000040,
};

// Text layout flags (the classic DT_ values).
enum : UINT {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_END_ELLIPSIS = 0x8000,
};

// Receives the notifications of a window.
class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

// Sees window messages before the window's own handling; set bHandled to stop them.
class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

// Makes controls for skin tags the library does not know.
class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI* CreateControl(const QString& pstrClass) = 0;
};

// Answers a text id the loaded language does not hold.
class IQueryControlText {
public:
    virtual ~IQueryControlText() = default;
    virtual QString QueryControlText(const QString& id, const QString& type) = 0;
};
