/*
 * Keeps a hosted widget over this control's rectangle and in step with its visibility. Sync runs
 * on attach, on every move, resize, show and hide, and from both visibility setters. m_hosted
 * reads null once that widget is destroyed, so Sync then does nothing.
 */
#include "controls/CWndUI.h"

void CWndUI::Attach(QWidget* hosted) {
    m_hosted = hosted;
    Sync();
}

QWidget* CWndUI::Detach() {
    QWidget* w = m_hosted;
    m_hosted = nullptr;
    return w;
}

void CWndUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    Sync();
}

void CWndUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    Sync();
}

void CWndUI::Sync() {
    if (!m_hosted) return;
    QRect rc(QPoint(0, 0), size());
    // Positions are worked out in three ways. A direct child uses local coordinates. A top-level
    // window uses this control's screen position. Any other parent gets the control's offset from
    // that parent, both measured in their shared window.
    if (m_hosted->parentWidget() == this) {
        m_hosted->setGeometry(rc);
    } else if (m_hosted->isWindow()) {
        m_hosted->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), size()));
    } else if (QWidget* p = m_hosted->parentWidget()) {
        m_hosted->setGeometry(
            QRect(mapTo(window(), QPoint(0, 0)) - p->mapTo(window(), QPoint(0, 0)), size()));
    }
    // The widget is shown only when both the skin's visibility and Qt's own visibility hold.
    // setVisible is called only on a change.
    const bool shown = IsVisible() && isVisible();
    if (shown != m_hosted->isVisible()) m_hosted->setVisible(shown);
}
