#include "controls/CDeviceKeyButtonUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"

QString CDeviceKeyButtonUI::GetClass() const {
    return QStringLiteral("DeviceKeyButton");
}

void* CDeviceKeyButtonUI::GetInterface(const QString& name) {
    if (name == QLatin1String("DeviceKeyButton")) return this;
    return CButtonUI::GetInterface(name);
}

void CDeviceKeyButtonUI::SetLight(DWORD color, int level, bool on) {
    if (color == m_dwLightColor && level == m_nLightLevel && on == m_bLightOn) return;
    m_dwLightColor = color;
    m_nLightLevel = level;
    m_bLightOn = on;
    // The preview changes LED colours many times a second: repaint just where the light is
    // drawn, not the key's name and outline around it.
    if (m_sLightImage.isEmpty()) return;
    update(CRenderEngine::ImageDest(m_pManager, rect(), m_lightInfo));
}

void CDeviceKeyButtonUI::SetKeySetHidden(int hidden) {
    if (hidden == m_nKeySetHidden) return;
    m_nKeySetHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::SetKeyUnsetHidden(int hidden) {
    if (hidden == m_nKeyUnsetHidden) return;
    m_nKeyUnsetHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_DBLCLICK && IsEnabled() && m_rcItem.contains(event.ptMouse)) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        if (m_pManager) m_pManager->SendNotify(this, "dbclick");
        Invalidate();
        return;
    }
    CButtonUI::DoEvent(event);
}

void CDeviceKeyButtonUI::PaintStatusImage(QPainter& p) {
    CButtonUI::PaintStatusImage(p);
    if (m_bLightOn && !m_sLightImage.isEmpty()) {
        CRenderEngine::DrawImageString(p, m_pManager, m_rcItem, m_rcPaint, m_sLightImage,
                                       m_dwLightColor, m_nLightLevel, m_bLightOn ? 1 : 0);
    }
    if (m_nKeyUnsetHidden == 0 && !m_sKeyUnsetImage.isEmpty()) DrawImage(p, m_sKeyUnsetImage);
    if (m_nKeySetHidden == 0 && !m_sKeySetImage.isEmpty()) DrawImage(p, m_sKeySetImage);
}

void CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "lightimage") {
        m_sLightImage = value;
        m_lightInfo = TDrawInfo::Parse(value);
        Invalidate();
    } else if (n == "keysetimage") {
        m_sKeySetImage = value;
        Invalidate();
    } else if (n == "keyunsetimage") {
        m_sKeyUnsetImage = value;
        Invalidate();
    } else if (n == "gmnametextcolor") {
        // Accepted; the name text keeps the button's colour.
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}
