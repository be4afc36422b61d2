#include "ui/WindowImplBase.h"

#include <QTimer>

#include "platform/sys/Trace.h"
#include "ui/CContainerUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CVerticalLayoutUI.h"

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase() {
    // Controls go while the paint manager they report to still exists.
    DestroyHostNow();
}

WindowImplBase* WindowImplBase::FromHWND(QWidget* hwnd) {
    for (CWindowWnd* w : CWindowWnd::GetWindows())
        if (w->GetHWND() == hwnd) return dynamic_cast<WindowImplBase*>(w);
    return nullptr;
}

void WindowImplBase::OnCreate() {
    QWidget* host = GetHWND();
    m_pm.Init(host, GetWindowClassName());
    m_pm.SetSkinFolder(GetSkinFolder());
    m_pm.AddNotifier(this);
    m_pm.AddMessageFilter(this);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile(), QString(), this, &m_pm);
    m_bSkinErrors = builder.HadErrors();
    if (!root) {
        // A window without a skin still opens, empty and dark, so the program goes on.
        TraceF("ui: window %s has no skin; an empty one is used", qPrintable(GetWindowClassName()));
        auto* empty = new CVerticalLayoutUI;
        empty->SetBkColor(0xFF111318);
        root = empty;
        m_bSkinErrors = true;
    }
    m_pm.AttachDialog(root);
    const QSize round = m_pm.GetRoundCorner();
    if (round.width() > 0 && round.height() > 0) {
        host->setAttribute(Qt::WA_TranslucentBackground);
        if (root->GetBorderRound().isEmpty()) root->SetBorderRound(m_pm.GetRoundCorner());
    }
    const QSize init = m_pm.GetInitSize();
    // The skin's size wins over the one given to Create, as skins are drawn for it.
    if (init.width() > 0 && init.height() > 0) host->resize(init);
    const QSize minInfo = m_pm.GetMinInfo();
    if (minInfo.width() > 0 && minInfo.height() > 0) host->setMinimumSize(minInfo);
    const QSize maxInfo = m_pm.GetMaxInfo();
    if (maxInfo.width() > 0 && maxInfo.height() > 0) host->setMaximumSize(maxInfo);
    root->setGeometry(QRect(QPoint(0, 0), host->size()));
    root->show();
    InitWindow();
    // "windowinit" after Create has returned and the loop runs, as the skin is then in place.
    QPointer<QWidget> guard = host;
    QTimer::singleShot(0, host, [this, guard]() {
        if (guard) SendWindowInit();
    });
}

void WindowImplBase::SendWindowInit() {
    if (m_bWindowInitSent || !m_pm.GetRoot()) return;
    m_bWindowInitSent = true;
    m_pm.SendNotify(m_pm.GetRoot(), UINOTIFY_WINDOWINIT);
}

void WindowImplBase::OnShown() {
    SendWindowInit();
}

void WindowImplBase::OnResize(const QSize& size) {
    if (CControlUI* root = m_pm.GetRoot()) {
        root->setGeometry(QRect(QPoint(0, 0), size));
        if (m_bWindowInitSent) m_pm.SendNotify(root, UINOTIFY_WINDOWSIZE);
    }
}

void WindowImplBase::OnHostDestroying() {
    m_pm.RemoveAllTimers();
    // The tree dies with the Qt window; nothing may reach it through the manager afterwards.
    if (CControlUI* root = m_pm.GetRoot()) root->SetManager(nullptr, nullptr, false);
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    NotifyPump(msg);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    LRESULT r = HandleCustomMessage(uMsg, wParam, lParam, handled);
    if (handled) return r;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, r)) return r;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}
