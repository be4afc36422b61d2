/*
 * Draws an optional image string over the normal button look, and turns pointer enter and leave
 * into window notifications instead of the base button's handling. Attributes send "handimage" to
 * the image setter and store the two delete images; every other attribute goes to CButtonUI.
 */
#include "controls/CHandImgButtonUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"

// Consumes only enter and leave events. A disabled control swallows them without changing its hot
// state or notifying. An enabled one sets hot on enter, clears it on leave and, when it has a
// manager, sends the matching notification. Any other event returns false, so the caller falls
// through to its base.
bool HandleHoverNotify(CControlUI* self, TEventUI& event) {
    if (event.Type != UIEVENT_MOUSEENTER && event.Type != UIEVENT_MOUSELEAVE) return false;
    if (!self->IsEnabled()) return true;
    const bool enter = event.Type == UIEVENT_MOUSEENTER;
    self->SetHot(enter);
    if (self->GetManager())
        self->GetManager()->SendNotify(self, enter ? UINOTIFY_MOUSEENTER : UINOTIFY_MOUSELEAVE);
    return true;
}

QString CHandImgButtonUI::GetClass() const {
    return QStringLiteral("HandImgButton");
}

void* CHandImgButtonUI::GetInterface(const QString& name) {
    if (name == QLatin1String("HandImgButton")) return this;
    return CButtonUI::GetInterface(name);
}

void CHandImgButtonUI::SetHandImage(const QString& image) {
    m_sHandImage = image;
    Invalidate();
}

void CHandImgButtonUI::DoEvent(TEventUI& event) {
    if (HandleHoverNotify(this, event)) return;
    CButtonUI::DoEvent(event);
}

void CHandImgButtonUI::PaintStatusImage(QPainter& p) {
    CButtonUI::PaintStatusImage(p);
    // Files of the skin folder and absolute paths are both found by the image loader.
    if (!m_sHandImage.isEmpty())
        CRenderEngine::DrawImageString(p, m_pManager, m_rcItem, m_rcPaint, m_sHandImage);
}

void CHandImgButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "handimage")
        SetHandImage(value);
    else if (n == "deletenormalimage")
        m_sDeleteNormalImage = value;
    else if (n == "deletehotimage")
        m_sDeleteHotImage = value;
    else
        CButtonUI::SetAttribute(name, value);
}
