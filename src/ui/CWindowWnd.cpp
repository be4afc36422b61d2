/*
 * Backs CWindowWnd with two Qt objects. A CWindowHost widget is the real window and forwards
 * close, resize, state, show, activation and hover events as numeric messages. A CWindowMessenger
 * receives posted messages and timer ticks on the thread it lives in. SendMessage on that thread
 * calls HandleMessage directly; from another thread it posts a CMessageEvent and blocks on a
 * shared SyncState until the event is handled or destroyed. Closing sets the modal result, hides
 * the host, ends any modal loop and defers deletion. The host's destructor then calls
 * HostDestroyed, which clears timers and ends with OnFinalMessage.
 */
#include "ui/CWindowWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/sys/Trace.h"
#include "ui/CResourceManager.h"

namespace {
// A function-local static, so the registry exists before any window constructor uses it, whatever
// the static initialisation order.
QList<CWindowWnd*>& AllWindows() {
    static QList<CWindowWnd*> list;
    return list;
}

// Registered once at load; every CMessageEvent carries this type, which is how the messenger tells
// them from other events.
const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt's event queue orders a posted message before its delivery, but race checkers cannot see
// inside Qt; taking this lock on both sides makes the hand-over visible to them too.
std::mutex g_handover;

// What a waiting sender and the interface thread share.
struct SyncState {
    std::mutex lock;
    std::condition_variable done;
    // Only the first Finish sets this. Both delivery and the event's destructor call Finish, and
    // later calls change nothing.
    bool finished = false;
    LRESULT result = 0;
};

class CMessageEvent : public QEvent {
public:
    CMessageEvent(UINT m, WPARAM w, LPARAM l, std::shared_ptr<SyncState> sync)
        : QEvent(kMessageEvent), uMsg(m), wParam(w), lParam(l), sync(std::move(sync)) {}
    // This also runs after a normal delivery; Finish then returns early, so the handled result
    // stands.
    ~CMessageEvent() override {
        std::lock_guard<std::mutex> g(g_handover);
        // Never delivered (the window went away): the sender must not wait forever.
        Finish(0);
    }
    void Finish(LRESULT r) {
        // Posted messages carry no SyncState, so no one is waiting to be woken.
        if (!sync) return;
        std::lock_guard<std::mutex> g(sync->lock);
        if (sync->finished) return;
        sync->finished = true;
        sync->result = r;
        sync->done.notify_all();
    }
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<SyncState> sync;
};
}  // namespace

// Receives the window's messages on the interface thread.
class CWindowMessenger : public QObject {
public:
    explicit CWindowMessenger(CWindowWnd* owner) : m_owner(owner) {}
    bool event(QEvent* e) override {
        if (e->type() == kMessageEvent) {
            auto* me = static_cast<CMessageEvent*>(e);
            UINT uMsg;
            WPARAM wParam;
            LPARAM lParam;
            {
                std::lock_guard<std::mutex> g(g_handover);
                uMsg = me->uMsg;
                wParam = me->wParam;
                lParam = me->lParam;
            }
            const LRESULT r = m_owner->HandleMessage(uMsg, wParam, lParam);
            std::lock_guard<std::mutex> g(g_handover);
            me->Finish(r);
            return true;
        }
        return QObject::event(e);
    }
    void timerEvent(QTimerEvent* e) override {
        // A Qt timer id is mapped back to the caller's id by a linear search; a tick whose id is
        // no longer in m_timers is dropped.
        for (auto it = m_owner->m_timers.begin(); it != m_owner->m_timers.end(); ++it) {
            if (it.value() == e->timerId()) {
                m_owner->HandleMessage(WM_TIMER, it.key(), 0);
                return;
            }
        }
    }

private:
    CWindowWnd* m_owner;
};

// The Qt window itself.
class CWindowHost : public QWidget {
public:
    CWindowHost(CWindowWnd* owner, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), m_owner(owner) {}
    ~CWindowHost() override {
        if (m_owner) m_owner->HostDestroyed();
    }
    CWindowWnd* m_owner;
    bool m_closing = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        // The close is accepted once DestroyWindowLater has set m_closing or the owner is
        // detached, so a close after the window's own decision does not start another WM_CLOSE.
        if (m_closing || !m_owner) return e->accept();
        // Closed from outside (window manager): the window decides, as for its own close.
        e->ignore();
        // With the base handler, IDCANCEL becomes the modal result.
        m_owner->SendMessage(WM_CLOSE, IDCANCEL, 0);
    }
    void resizeEvent(QResizeEvent*) override {
        if (!m_owner) return;
        m_owner->OnResize(size());
        const WPARAM kind = isMaximized()   ? SIZE_MAXIMIZED
                            : isMinimized() ? SIZE_MINIMIZED
                                            : SIZE_RESTORED;
        m_owner->HandleMessage(WM_SIZE, kind, MakeLParam(width(), height()));
    }
    void changeEvent(QEvent* e) override {
        // The base class handles the event first. A minimise, maximise or restore then reports
        // WM_SIZE with the new state, even if the size itself did not change.
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange && m_owner) {
            const WPARAM kind = isMaximized()   ? SIZE_MAXIMIZED
                                : isMinimized() ? SIZE_MINIMIZED
                                                : SIZE_RESTORED;
            m_owner->HandleMessage(WM_SIZE, kind, MakeLParam(width(), height()));
        }
    }
    void showEvent(QShowEvent*) override {
        if (m_owner) m_owner->OnShown();
    }
    bool event(QEvent* e) override {
        // Activation and the pointer entering or leaving reach the window as its messages.
        if (m_owner) {
            switch (e->type()) {
                case QEvent::WindowActivate:
                case QEvent::WindowDeactivate:
                    // wParam is 1 for activation and 0 for deactivation.
                    m_owner->HandleMessage(WM_ACTIVATE, e->type() == QEvent::WindowActivate, 0);
                    break;
                case QEvent::Enter:
                    m_owner->HandleMessage(WM_MOUSEHOVER, 0, 0);
                    break;
                case QEvent::Leave:
                    m_owner->HandleMessage(WM_MOUSELEAVE, 0, 0);
                    break;
                default:
                    break;
            }
        }
        return QWidget::event(e);
    }
};

CWindowWnd::CWindowWnd() : m_messenger(new CWindowMessenger(this)) {
    // Windows are appended in construction order, which is the oldest-first order GetWindows
    // returns.
    AllWindows().append(this);
}

CWindowWnd::~CWindowWnd() {
    AllWindows().removeOne(this);
    if (m_modalLoop) m_modalLoop->exit(0);
    if (m_hWnd) {
        // The host is detached before deletion, so its destructor does not call HostDestroyed and
        // the virtual hooks on an object already being destroyed.
        m_hWnd->m_owner = nullptr;
        delete m_hWnd;
        m_hWnd = nullptr;
    }
    delete m_messenger;
}

QList<CWindowWnd*> CWindowWnd::GetWindows() {
    return AllWindows();
}

QWidget* CWindowWnd::GetHWND() const {
    return m_hWnd;
}

bool CWindowWnd::Create(CWindowWnd* parent, const QString& name, UINT style, UINT exStyle, int x,
                        int y, int cx, int cy) {
    return Create(parent ? parent->GetHWND() : nullptr, name, style, exStyle, x, y, cx, cy);
}

bool CWindowWnd::Create(QWidget* parent, const QString& name, UINT style, UINT exStyle, int x,
                        int y, int cx, int cy) {
    // A window is created only once; a second call returns false and changes nothing.
    if (m_hWnd) return false;
    Qt::WindowFlags flags;
    // Only WS_CHILD, WS_VISIBLE, WS_EX_TOOLWINDOW and WS_EX_TOPMOST change anything here, and
    // every top-level window is frameless.
    if (style & WS_CHILD) {
        flags = Qt::Widget;
    } else {
        flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
        flags |= Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    }
    m_pParentWidget = parent;
    m_hWnd = new CWindowHost(this, parent, flags);
    m_hWnd->setObjectName(GetWindowClassName());
    m_hWnd->setWindowTitle(name);
    // Qt does not delete the host on close; deletion happens only through deleteLater or delete in
    // this class.
    m_hWnd->setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a positive width and height, only the position is set and the widget keeps its
    // default size.
    if (cx > 0 && cy > 0)
        m_hWnd->setGeometry(x, y, cx, cy);
    else
        m_hWnd->move(x, y);
    OnCreate();
    if (style & WS_VISIBLE) ShowWindow(true);
    return true;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (!m_hWnd) return;
    if (show) {
        m_hWnd->show();
        // The offscreen platform (tests) cannot raise windows and says so on every call.
        if (takeFocus && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            m_hWnd->raise();
            m_hWnd->activateWindow();
        }
    } else {
        m_hWnd->hide();
    }
}

UINT CWindowWnd::ShowModal() {
    if (!m_hWnd) return IDCANCEL;
    // This is reset so a run ended without a WM_CLOSE code (for example by HostDestroyed) reports
    // IDCANCEL, not an earlier run's code.
    m_nModalResult = IDCANCEL;
    QPointer<QWidget> host = m_hWnd;
    host->setWindowModality(Qt::ApplicationModal);
    ShowWindow(true);
    QEventLoop loop;
    m_modalLoop = &loop;
    // The loop runs until DestroyWindowLater or HostDestroyed exits it. The loop's exit code is
    // ignored, and m_nModalResult is returned instead.
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    return m_nModalResult;
}

void CWindowWnd::Close(UINT nRet) {
    // The close is posted rather than handled here, so the caller's handler finishes before the
    // window is torn down.
    PostMessage(WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
    if (!m_hWnd) return;
    QRect area;
    QWidget* owner = m_pParentWidget ? m_pParentWidget->window() : nullptr;
    // The window is centred on the parent's top-level window when that is visible and not
    // minimised, otherwise on the screen's available area. For example, a 400x300 window on a
    // 1920x1040 area at the origin moves to (760, 370).
    if (owner && owner->isVisible() && !owner->isMinimized()) {
        area = owner->frameGeometry();
    } else {
        QScreen* screen = m_hWnd->screen() ? m_hWnd->screen() : QApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
    }
    if (area.isEmpty()) return;
    const QSize s = m_hWnd->size();
    m_hWnd->move(area.left() + (area.width() - s.width()) / 2,
                 area.top() + (area.height() - s.height()) / 2);
}

void CWindowWnd::SetIcon(const QString& file) {
    if (!m_hWnd) return;
    const QString path = CResourceManager::GetInstance()->FindFile(file);
    // A file that cannot be found leaves the current icon unchanged.
    if (!path.isEmpty()) m_hWnd->setWindowIcon(QIcon(path));
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    if (m_hWnd && cx > 0 && cy > 0) m_hWnd->resize(cx, cy);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // On the messenger's thread the call is direct and re-entrant, with no event and no locking.
    if (QThread::currentThread() == m_messenger->thread()) {
        return HandleMessage(uMsg, wParam, lParam);
    }
    auto sync = std::make_shared<SyncState>();
    CMessageEvent* event;
    {
        std::lock_guard<std::mutex> g(g_handover);
        event = new CMessageEvent(uMsg, wParam, lParam, sync);
    }
    // Qt's queue now owns the event; if it is destroyed undelivered, its destructor still wakes
    // this thread with result 0.
    QCoreApplication::postEvent(m_messenger, event);
    std::unique_lock<std::mutex> g(sync->lock);
    // The predicate covers spurious wake-ups and a Finish that ran before this wait began.
    sync->done.wait(g, [&] { return sync->finished; });
    return sync->result;
}

bool CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CMessageEvent* event;
    {
        std::lock_guard<std::mutex> g(g_handover);
        event = new CMessageEvent(uMsg, wParam, lParam, nullptr);
    }
    QCoreApplication::postEvent(m_messenger, event);
    // Always true; delivery is not checked.
    return true;
}

bool CWindowWnd::SetTimer(UINT id, UINT elapse) {
    // Setting an existing id restarts it with the new interval, and an elapse of 0 is raised to 1
    // ms.
    KillTimer(id);
    const int t = m_messenger->startTimer(static_cast<int>(qMax(1u, elapse)));
    // startTimer gives 0 on failure, and by then any old timer for this id has already been
    // killed.
    if (t == 0) return false;
    m_timers.insert(id, t);
    return true;
}

void CWindowWnd::KillTimer(UINT id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    m_messenger->killTimer(it.value());
    m_timers.erase(it);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM) {
    switch (uMsg) {
        case WM_CLOSE:
            m_nModalResult = static_cast<UINT>(wParam);
            DestroyWindowLater();
            return 0;
        case WM_SYSCOMMAND:
            if (!m_hWnd) return 0;
            // The low four bits are cleared before matching, so command values that differ only
            // there act the same.
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    m_hWnd->showMinimized();
                    break;
                case SC_MAXIMIZE:
                    m_hWnd->showMaximized();
                    break;
                case SC_RESTORE:
                    m_hWnd->showNormal();
                    break;
                case SC_CLOSE:
                    // SC_CLOSE goes through WM_CLOSE, so a derived handler can treat it like any
                    // other close.
                    SendMessage(WM_CLOSE, IDCANCEL, 0);
                    break;
                default:
                    break;
            }
            return 0;
        default:
            return 0;
    }
}

void CWindowWnd::DestroyWindowLater() {
    if (!m_hWnd) return;
    // The flag is set before hiding, so closeEvent accepts any close that arrives from here on.
    m_hWnd->m_closing = true;
    m_hWnd->hide();
    // The modal loop ends now with the stored code, even though the host is deleted only later.
    if (m_modalLoop) m_modalLoop->exit(static_cast<int>(m_nModalResult));
    // Deleted when control is back in the event loop that asked for it, never under a handler
    // of one of its own controls.
    m_hWnd->deleteLater();
}

void CWindowWnd::DestroyHostNow() {
    if (!m_hWnd) return;
    // The host is detached first, so deleting it skips HostDestroyed and OnFinalMessage.
    m_hWnd->m_owner = nullptr;
    delete m_hWnd;
    m_hWnd = nullptr;
}

void CWindowWnd::HostDestroyed() {
    // This is reached from the host's destructor; OnHostDestroying still sees m_hWnd, but nothing
    // after it does.
    OnHostDestroying();
    m_hWnd = nullptr;
    for (int t : m_timers) m_messenger->killTimer(t);
    m_timers.clear();
    if (m_modalLoop) m_modalLoop->exit(static_cast<int>(m_nModalResult));
    // This comes last because a derived window may delete itself here, and no member may be
    // touched afterwards.
    OnFinalMessage();
}
