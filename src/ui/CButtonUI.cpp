/*
 * A clickable label. Mouse and key events move it through hot, pushed and captured states, and a
 * release inside it or a space or return key sends a click notification through its paint manager.
 * Painting picks text colour, background, image and border by state: disabled first, then pushed,
 * hot and focused. When a state has nothing set, the label's own drawing is used.
 */
#include "ui/CButtonUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

CButtonUI::CButtonUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    UpdateFocusPolicy();
}

QString CButtonUI::GetClass() const {
    return QStringLiteral("Button");
}

void* CButtonUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Button")) return this;
    return CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
    // If the base refuses, no click is sent; with no manager attached the button activates without
    // notifying.
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_CLICK);
    return true;
}

void CButtonUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_KEYDOWN:
            // Only space and return activate, and both are consumed; other keys go on to the
            // label.
            if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
                Activate();
                return;
            }
            break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // Capture starts only for a press inside an enabled button. Returning here keeps the
            // press from the label in every case.
            if (m_rcItem.contains(event.ptMouse) && IsEnabled()) {
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Invalidate();
            }
            return;
        case UIEVENT_MOUSEMOVE:
            // While captured, leaving the button drops the pushed look and coming back restores
            // it, without activating.
            if (m_uButtonState & UISTATE_CAPTURED) {
                if (m_rcItem.contains(event.ptMouse))
                    m_uButtonState |= UISTATE_PUSHED;
                else
                    m_uButtonState &= ~UISTATE_PUSHED;
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP:
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
                // Both flags are cleared before Activate, and a release outside only cancels, so
                // dragging off backs out of the click.
                if (m_rcItem.contains(event.ptMouse)) Activate();
            }
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            if (IsEnabled()) SetHot(false);
            return;
        case UIEVENT_RBUTTONDOWN:
        case UIEVENT_RBUTTONUP:
            return;
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

DWORD CButtonUI::CurrentTextColor() const {
    if (!IsEnabled()) return GetDisabledTextColor();
    // A colour of 0 counts as unset and falls to the next state: a button that is pushed and hot
    // but has no pushed colour gets the hot colour.
    if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor) return m_dwPushedTextColor;
    if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor) return m_dwHotTextColor;
    if (IsFocused() && m_dwFocusedTextColor) return m_dwFocusedTextColor;
    return GetTextColor();
}

void CButtonUI::PaintBkColor(QPainter& p) {
    DWORD color = 0;
    // A pushed button without its own background borrows the hot one; if the result is 0, the
    // label paints the background.
    if (!IsEnabled())
        color = m_dwDisabledBkColor;
    else if (m_uButtonState & UISTATE_PUSHED)
        color = m_dwPushedBkColor ? m_dwPushedBkColor : m_dwHotBkColor;
    else if (m_uButtonState & UISTATE_HOT)
        color = m_dwHotBkColor;
    if (color == 0) return CLabelUI::PaintBkColor(p);
    const QSize r = OutlineRound();
    CRenderEngine::DrawRoundColor(p, m_rcItem, r.width(), r.height(), GetAdjustColor(color));
}

void CButtonUI::PaintStatusImage(QPainter& p) {
    // A state image that is empty or fails to draw falls through to the normal image.
    if (!IsEnabled()) {
        if (!m_sDisabledImage.isEmpty() && DrawImage(p, m_sDisabledImage)) return;
    } else if (m_uButtonState & UISTATE_PUSHED) {
        if (!m_sPushedImage.isEmpty() && DrawImage(p, m_sPushedImage)) {
            // Fore images are drawn only over a pushed or hot image that was actually drawn.
            if (!m_sPushedForeImage.isEmpty()) DrawImage(p, m_sPushedForeImage);
            return;
        }
    } else if (m_uButtonState & UISTATE_HOT) {
        if (!m_sHotImage.isEmpty() && DrawImage(p, m_sHotImage)) {
            if (!m_sHotForeImage.isEmpty()) DrawImage(p, m_sHotForeImage);
            return;
        }
    } else if (IsFocused()) {
        // The focused image shows only when the button is neither pushed nor hot.
        if (!m_sFocusedImage.isEmpty() && DrawImage(p, m_sFocusedImage)) return;
    }
    if (!m_sNormalImage.isEmpty()) DrawImage(p, m_sNormalImage);
}

void CButtonUI::PaintBorder(QPainter& p) {
    // The hot border needs a hot state, a non-zero colour and a positive border size; otherwise
    // the label draws its own border.
    if ((m_uButtonState & UISTATE_HOT) && m_dwHotBorderColor && GetBorderSize() > 0) {
        const QSize r = GetBorderRound();
        CRenderEngine::DrawRoundRect(p, m_rcItem, GetBorderSize(), r.width(), r.height(),
                                     m_dwHotBorderColor);
        return;
    }
    CLabelUI::PaintBorder(p);
}

void CButtonUI::SetAttribute(const QString& name, const QString& value) {
    // Names are compared case-insensitively, and an unknown name reaches the label with its
    // original spelling.
    const QString n = name.toLower();
    if (n == "normalimage")
        SetNormalImage(value);
    else if (n == "hotimage")
        SetHotImage(value);
    else if (n == "pushedimage")
        SetPushedImage(value);
    else if (n == "focusedimage")
        SetFocusedImage(value);
    else if (n == "disabledimage")
        SetDisabledImage(value);
    else if (n == "hotforeimage")
        m_sHotForeImage = value;
    else if (n == "pushedforeimage")
        m_sPushedForeImage = value;
    else if (n == "hotbkcolor")
        SetHotBkColor(UIUtils::ParseColor(value));
    else if (n == "pushedbkcolor")
        m_dwPushedBkColor = UIUtils::ParseColor(value);
    else if (n == "disabledbkcolor")
        m_dwDisabledBkColor = UIUtils::ParseColor(value);
    else if (n == "hottextcolor")
        SetHotTextColor(UIUtils::ParseColor(value));
    else if (n == "pushedtextcolor")
        SetPushedTextColor(UIUtils::ParseColor(value));
    else if (n == "focusedtextcolor")
        m_dwFocusedTextColor = UIUtils::ParseColor(value);
    else if (n == "hotbordercolor")
        m_dwHotBorderColor = UIUtils::ParseColor(value);
    else
        CLabelUI::SetAttribute(name, value);
}
