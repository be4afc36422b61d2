#pragma once
// The automation interface acting on this program's windows and controls as a user would.
#include "platform/ipc/AutomationService.h"

class CWindowWnd;
class CControlUI;

class AutomationTarget : public IAutomationTarget {
public:
    explicit AutomationTarget(CWindowWnd* mainWnd) : m_pMainWnd(mainWnd) {}
    QStringList Windows() override;
    bool Click(const QString& window, const QString& control) override;
    bool SetChecked(const QString& window, const QString& control, bool on) override;
    bool Select(const QString& window, const QString& control, int index) override;
    bool SetValue(const QString& window, const QString& control, int value) override;
    bool SetText(const QString& window, const QString& control, const QString& text) override;
    bool Notify(const QString& window, const QString& type, const QString& control,
                int wParam) override;
    QVariantMap Control(const QString& window, const QString& control) override;
    bool Screenshot(const QString& window, const QString& path) override;

    CWindowWnd* FindWindow(const QString& window) const;
    CControlUI* FindControl(const QString& window, const QString& control) const;
    // The same, scrolled into view first, for the calls that act as a user would.
    CControlUI* FindForInput(const QString& window, const QString& control) const;

private:
    CWindowWnd* m_pMainWnd;
};
