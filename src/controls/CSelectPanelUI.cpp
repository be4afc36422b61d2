#include "controls/CSelectPanelUI.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "ui/CPaintManagerUI.h"

QString CSelectPanelUI::GetClass() const {
    return QStringLiteral("SelectPanel");
}

void* CSelectPanelUI::GetInterface(const QString& name) {
    if (name == QLatin1String("SelectPanel")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CSelectPanelUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled()) {
                m_bPressing = true;
                m_ptStart = event.ptMouse;
            }
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_bPressing) m_bDragging = true;
            if (m_bDragging) {
                m_ptEnd = event.ptMouse;
                // Right and bottom are outside the rectangle, as the pointer's span is.
                const int l = qMin(m_ptStart.x(), m_ptEnd.x()),
                          r = qMax(m_ptStart.x(), m_ptEnd.x());
                const int t = qMin(m_ptStart.y(), m_ptEnd.y()),
                          b = qMax(m_ptStart.y(), m_ptEnd.y());
                m_rcSelect = QRect(l, t, r - l, b - t);
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP: {
            m_bPressing = false;
            if (!m_bDragging) return;  // a click without a drag changes nothing
            m_bDragging = false;
            m_ptStart = m_ptEnd;
            for (int i = 0; i < GetCount(); ++i) {
                CControlUI* child = GetItemAt(i);
                if (child->GetClass() != QLatin1String("DeviceKeyButton")) continue;
                auto* key = static_cast<CDeviceKeyButtonUI*>(child);
                key->SetSelectMark(m_rcSelect.intersects(key->GetPos()) ? 1 : 0);
            }
            Invalidate();
            if (m_pManager) m_pManager->SendNotify(this, "click_select_end");
            return;
        }
        default:
            break;
    }
    CVerticalLayoutUI::DoEvent(event);
}
