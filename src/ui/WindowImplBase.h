#pragma once
// The usual window: built from a skin file, frameless with a caption area to drag, its
// notifications delivered to Notify (and to virtual-window pumps), its messages to
// HandleCustomMessage first. Sends "windowinit" once the event loop runs after creation and
// "windowsize" on every resize.
#include "ui/CNotifyPump.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    WindowImplBase();
    ~WindowImplBase() override;

    virtual QString GetSkinFolder() { return QString(); }
    virtual QString GetSkinFile() = 0;
    // Called after the skin is built, before "windowinit".
    virtual void InitWindow() {}
    CControlUI* CreateControl(const QString&) override { return nullptr; }
    // Default: hands notifications of virtual windows to their pumps.
    void Notify(TNotifyUI& msg) override;
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    CPaintManagerUI* GetPaintManager() { return &m_pm; }
    // The window of a Qt window, when it is one of ours.
    static WindowImplBase* FromHWND(QWidget* hwnd);
    // True when the skin could not be built completely.
    bool HadSkinErrors() const { return m_bSkinErrors; }

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate() override;
    void OnResize(const QSize& size) override;
    void OnShown() override;
    void OnHostDestroying() override;
    void SendWindowInit();
    CPaintManagerUI m_pm;

private:
    bool m_bWindowInitSent = false;
    bool m_bSkinErrors = false;
};
