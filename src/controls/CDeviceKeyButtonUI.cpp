#include "controls/CDeviceKeyButtonUI.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "controls/CLightStripLayer.h"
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
    if (m_pStripLayer && m_pStripLayer->Relight(this)) return;
    if (!m_sLightImage.isEmpty()) update(CRenderEngine::ImageDest(m_pManager, rect(), m_lightInfo));
}

void CDeviceKeyButtonUI::PaintPart(QPainter& p, const QPoint& offset, const QRect& area) {
    // Painting needs the key's size, not where it sits in the window: paint in the key's own
    // coordinates and spare the walk up the widget tree that finding its place takes (a
    // preview repaints a hundred strips many times a second). Events keep their rectangle.
    const QRect kept = m_rcItem;
    m_rcItem = rect();
    p.translate(-offset);
    DoPaint(p, area.translated(offset));
    p.translate(offset);
    m_rcItem = kept;
}

bool CDeviceKeyButtonUI::BackgroundOpaqueUnder(const QRect& area) {
    auto opaque = [](DWORD c) { return (c >> 24) == 0xFF; };
    // A state without a colour of its own falls back to the normal one.
    auto stateOpaque = [&](DWORD c) { return c == 0 || opaque(c); };
    m_rcItem = GetPos();
    return opaque(m_dwBackColor) && (m_dwBackColor2 == 0 || opaque(m_dwBackColor2)) &&
           stateOpaque(m_dwHotBkColor) && stateOpaque(m_dwPushedBkColor) &&
           stateOpaque(m_dwDisabledBkColor) && IsInsideOutline(area.translated(m_rcItem.topLeft()));
}

CDeviceKeyButtonUI::~CDeviceKeyButtonUI() {
    LeaveStripLayer();
}

void CDeviceKeyButtonUI::LeaveStripLayer() {
    if (m_pStripLayer) m_pStripLayer->Remove(this);
    m_pStripLayer = nullptr;
}

void CDeviceKeyButtonUI::PlaceLightStrip() {
    const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    const QRect strip = m_sLightImage.isEmpty() || hidden
                            ? QRect()
                            : CRenderEngine::ImageDest(m_pManager, rect(), m_lightInfo);
    // Only a strip the key's opaque background lies under can be painted apart from the key.
    if (strip.isEmpty() || strip == rect() || !BackgroundOpaqueUnder(strip)) {
        LeaveStripLayer();
        return;
    }
    if (!m_pStripLayer) m_pStripLayer = CLightStripLayer::Of(parentWidget());
    if (m_pStripLayer) m_pStripLayer->Place(this, strip);
}

bool CDeviceKeyButtonUI::event(QEvent* e) {
    if (e->type() == QEvent::ParentAboutToChange) LeaveStripLayer();
    const bool handled = CButtonUI::event(e);
    switch (e->type()) {
        case QEvent::ParentChange:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            PlaceLightStrip();
            break;
        default:
            break;
    }
    return handled;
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

void CDeviceKeyButtonUI::SetSelectMark(int mark) {
    if (mark == m_nSelectMark) return;
    m_nSelectMark = mark;
    setProperty("selected", mark != 0);
    Invalidate();
}

void CDeviceKeyButtonUI::SetUnsaved(bool unsaved) {
    if (unsaved == m_bUnsaved) return;
    m_bUnsaved = unsaved;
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
    if (m_bUnsaved && !m_sUnsavedImage.isEmpty()) DrawImage(p, m_sUnsavedImage);
}

void CDeviceKeyButtonUI::PaintBorder(QPainter& p) {
    CButtonUI::PaintBorder(p);
    if (m_nSelectMark == 0) return;
    // The mark replaces the key's border with an accent ring inside its own outline, so
    // neighbouring marked keys stay apart.
    const qreal width = qMax(2, Scale(2));
    const QRectF ring = QRectF(m_rcItem).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const QSize round = GetBorderRound();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0x99, 0xFF), width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(ring, round.width() / 2.0, round.height() / 2.0);
    p.restore();
}

QFont CDeviceKeyButtonUI::LegendFont(const QString& text, int room) const {
    QFont font = TextFont();
    // Keys are small and some legends long ("Home", "Pause"): one wider than its key is set
    // narrower, as keycaps print them, rather than smaller (the font's size is as small as a
    // legend stays readable) or cut at both ends.
    // A pixel to spare: glyph edges reach a little past their advance once set narrower.
    for (int stretch = 100; stretch > kLeastLegendStretch &&
                            QFontMetrics(font).horizontalAdvance(text) > room - 1;
         stretch -= 5)
        font.setStretch(stretch - 5);
    return font;
}

QList<TTextLayoutUI> CDeviceKeyButtonUI::GetTextLayouts() const {
    QList<TTextLayoutUI> layouts = CButtonUI::GetTextLayouts();
    for (TTextLayoutUI& l : layouts) l.font = LegendFont(l.text, l.rect.width());
    return layouts;
}

void CDeviceKeyButtonUI::PaintText(QPainter& p) {
    const QRect rc = TextRect();
    const QString text = GetText();
    if (text.isEmpty() || TextLineMisses(rc, text)) return;
    CRenderEngine::DrawText(p, LegendFont(text, rc.width()), rc, text, CurrentTextColor(),
                            m_uTextStyle);
}

void CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "lightimage") {
        m_sLightImage = value;
        m_lightInfo = TDrawInfo::Parse(value);
        PlaceLightStrip();
        Invalidate();
    } else if (n == "keysetimage") {
        m_sKeySetImage = value;
        Invalidate();
    } else if (n == "unsavedimage") {
        m_sUnsavedImage = value;
        Invalidate();
    } else if (n == "keyunsetimage") {
        m_sKeyUnsetImage = value;
        Invalidate();
    } else if (n == "gmnametextcolor") {
        // Accepted; the name text keeps the button's colour.
    } else {
        CButtonUI::SetAttribute(name, value);
        // A colour may have changed what lies under the strip.
        if (m_pStripLayer) PlaceLightStrip();
    }
}
