#pragma once
// The notification-area icon. Left and right button-up (and double click) reach the owner
// window as UIMSG_TRAYICON (WM_USER + 1) with lParam WM_LBUTTONUP, WM_RBUTTONUP or
// WM_LBUTTONDBLCLK. Without a tray host (a desktop without one, tests) it does nothing.
#include <QString>
#include <memory>

#include "ui/UIDefs.h"

class CWindowWnd;
class QSystemTrayIcon;

class CTrayIcon {
public:
    CTrayIcon();
    ~CTrayIcon();
    // `icon`: an image file (found like skin images). False when there is no tray host.
    bool CreateTrayIcon(CWindowWnd* owner, const QString& icon, const QString& toolTip,
                        UINT message = UIMSG_TRAYICON);
    void DeleteTrayIcon();
    bool SetTooltipText(const QString& text);
    QString GetTooltipText() const { return m_toolTip; }
    bool SetIcon(const QString& icon);
    void SetShowIcon();
    void SetHideIcon();
    bool IsVisible() const;
    bool Enabled() const { return m_icon != nullptr; }
    // The icon exists and a tray host shows it now (hosts come and go with the desktop).
    bool HostShown() const;
    // What a click of the given kind sends (0 trigger, 1 context, 2 double click); public so
    // the delivery can be checked where no tray host exists.
    void OnActivated(int reason);

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    CWindowWnd* m_owner = nullptr;
    UINT m_message = UIMSG_TRAYICON;
    QString m_toolTip;
};
