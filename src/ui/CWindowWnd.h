#pragma once
// A top-level window with the classic message interface: numeric messages sent (a send from
// another thread waits until the interface thread has handled it) or posted, modal runs that
// return the code given to Close, and centring.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/UIDefs.h"

class QEventLoop;
class CWindowHost;
class CWindowMessenger;

// Window styles (the classic values; only those named in the comments change anything).
enum : UINT {
    WS_CHILD = 0x40000000,    // embedded into the parent window
    WS_VISIBLE = 0x10000000,  // shown when created
    WS_POPUP = 0x80000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_SYSMENU = 0x00080000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    UI_WNDSTYLE_FRAME = WS_VISIBLE | WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    UI_WNDSTYLE_DIALOG = WS_POPUP | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
    WS_EX_TOPMOST = 0x00000008,     // stays above other windows
    WS_EX_TOOLWINDOW = 0x00000080,  // no task-bar entry
};

enum : UINT { IDOK = 1, IDCANCEL = 2 };

class CWindowWnd {
public:
    CWindowWnd();
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    virtual QString GetWindowClassName() const = 0;
    QWidget* GetHWND() const;
    bool IsWindow() const { return GetHWND() != nullptr; }

    bool Create(QWidget* parent, const QString& name, UINT style, UINT exStyle, int x = 0,
                int y = 0, int cx = 0, int cy = 0);
    bool Create(CWindowWnd* parent, const QString& name, UINT style, UINT exStyle, int x = 0,
                int y = 0, int cx = 0, int cy = 0);
    void ShowWindow(bool show = true, bool takeFocus = true);
    // Shows the window modally and returns the code given to Close.
    UINT ShowModal();
    // Asks the window to close (WM_CLOSE with the code, posted).
    void Close(UINT nRet = IDOK);
    void CenterWindow();
    // The window's icon from an image file found like skin images.
    void SetIcon(const QString& file);
    void ResizeClient(int cx, int cy);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Window timers: WM_TIMER with wParam = id.
    bool SetTimer(UINT id, UINT elapse);
    void KillTimer(UINT id);

    // Every window alive, oldest first (the automation interface lists them).
    static QList<CWindowWnd*> GetWindows();

protected:
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The window is gone; a window created with new may delete itself here.
    virtual void OnFinalMessage() {}
    // Called once the window exists, before it is shown.
    virtual void OnCreate() {}
    // Qt-side happenings the derived window reacts to.
    virtual void OnResize(const QSize&) {}
    virtual void OnShown() {}
    virtual void OnHostDestroying() {}
    // Destroys the Qt window at once (derived destructors, while their members still live).
    void DestroyHostNow();

private:
    friend class CWindowHost;
    friend class CWindowMessenger;
    void HostDestroyed();
    void DestroyWindowLater();
    CWindowHost* m_hWnd = nullptr;
    CWindowMessenger* m_messenger;
    QEventLoop* m_modalLoop = nullptr;
    UINT m_nModalResult = IDCANCEL;
    QWidget* m_pParentWidget = nullptr;
    QHash<UINT, int> m_timers;
};
