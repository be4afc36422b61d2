/*
 * Wraps one Qt tray icon and turns its activations into a message posted to the owner window.
 * CreateTrayIcon first records the owner, the message and the tooltip. It then builds the icon
 * only if none exists yet and a tray host is available. The later setters act on that icon and
 * return false while it is absent. Each activation reason is reduced to 0, 1 or 2, and OnActivated
 * maps that number to the mouse message carried in lParam.
 */
#include "ui/CTrayIcon.h"

#include <QIcon>
#include <QSystemTrayIcon>

#include "platform/sys/Trace.h"
#include "ui/CResourceManager.h"
#include "ui/CWindowWnd.h"

CTrayIcon::CTrayIcon() = default;
CTrayIcon::~CTrayIcon() {
    DeleteTrayIcon();
}

static QIcon LoadIcon(const QString& icon) {
    const QString path = CResourceManager::GetInstance()->FindFile(icon);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

bool CTrayIcon::CreateTrayIcon(CWindowWnd* owner, const QString& icon, const QString& toolTip,
                               UINT message) {
    m_owner = owner;
    m_message = message;
    m_toolTip = toolTip;
    // A second call only updates the owner, the message and the stored tooltip; the existing icon
    // keeps its current image and tooltip.
    if (m_icon) return true;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        Trace("ui: no tray host; tray icon not shown");
        return false;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(LoadIcon(icon));
    m_icon->setToolTip(toolTip);
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason r) {
                         OnActivated(r == QSystemTrayIcon::Context       ? 1
                                     : r == QSystemTrayIcon::DoubleClick ? 2
                                                                         : 0);
                     });
    m_icon->show();
    return true;
}

void CTrayIcon::OnActivated(int reason) {
    if (!m_owner) return;
    // Reason 1 (context) posts WM_RBUTTONUP and 2 (double click) posts WM_LBUTTONDBLCLK; any other
    // value, including 0, posts WM_LBUTTONUP.
    const LPARAM mouse = reason == 1 ? WM_RBUTTONUP : reason == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
    m_owner->PostMessage(m_message, 0, mouse);
}

void CTrayIcon::DeleteTrayIcon() {
    if (m_icon) m_icon->hide();
    m_icon.reset();
}

bool CTrayIcon::SetTooltipText(const QString& text) {
    // The text is stored even without an icon, so GetTooltipText still returns it; the result only
    // says whether an existing icon was updated.
    m_toolTip = text;
    if (!m_icon) return false;
    m_icon->setToolTip(text);
    return true;
}

bool CTrayIcon::SetIcon(const QString& icon) {
    if (!m_icon) return false;
    m_icon->setIcon(LoadIcon(icon));
    return true;
}

void CTrayIcon::SetShowIcon() {
    if (m_icon) m_icon->show();
}
void CTrayIcon::SetHideIcon() {
    if (m_icon) m_icon->hide();
}
bool CTrayIcon::HostShown() const {
    return m_icon && m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}
bool CTrayIcon::IsVisible() const {
    return m_icon && m_icon->isVisible();
}
