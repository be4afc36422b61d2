/*
 * Keeps the chosen colour as hue, saturation and value integers and maps pointer positions onto
 * them. A press or double-click hit-tests to decide whether the drag edits the field or the hue
 * bar. Each move re-picks through PickAt, and the release picks once more and sends the
 * notification. FieldRect and BarRect are recomputed from m_rcItem on every call, and PaintBkColor
 * places the markers with the inverse of PickAt's mapping, so a ring lands where the pointer was.
 */
#include "ui/CColorPaletteUI.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/CPaintManagerUI.h"
#include "ui/UIUtils.h"

CColorPaletteUI::CColorPaletteUI() {
    UpdateFocusPolicy();
}

QString CColorPaletteUI::GetClass() const {
    return QStringLiteral("ColorPalette");
}

void* CColorPaletteUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ColorPalette")) return this;
    return CControlUI::GetInterface(name);
}

DWORD CColorPaletteUI::GetSelectColor() const {
    return QColor::fromHsv(m_hue, m_sat, m_val).rgba();
}

void CColorPaletteUI::SetSelectColor(DWORD color) {
    // Alpha is forced to 0xFF before converting, so a colour with zero alpha still yields its hue;
    // the palette stores no alpha.
    const QColor c = UIUtils::ToQColor(color | 0xFF000000u);
    int h = c.hsvHue();
    if (h >= 0) m_hue = h;  // greys keep the hue the user had
    m_sat = c.hsvSaturation();
    m_val = c.value();
    Invalidate();
}

void CColorPaletteUI::SetSelectColorByUser(DWORD color) {
    SetSelectColor(color);
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_COLORCHANGED, GetSelectColor(), 0);
}

int CColorPaletteUI::GetBarHeight() const {
    return Scale(m_nBarHeight);
}
int CColorPaletteUI::GetPalletHeight() const {
    return FieldRect().bottom() + 1 - m_rcItem.top();
}

// Example, where Scale returns its argument: a bar of 14 and a pen of 2 give 7 + 2 + 1 + 1 = 11
// pixels.
int CColorPaletteUI::HueMarkerReach() const {
    return GetBarHeight() / 2 + Scale(2) + MarkerPen() / 2 + 1;
}

// With the 11 above this is max(8, 12) = 12, so the hue ring at either end of the bar clears the
// control's side.
int CColorPaletteUI::Margin() const {
    return qMax(Scale(8), HueMarkerReach() + 1);
}

// The bar keeps to the bottom with room below for its marker; the field takes the height the
// skin gives it, or less when the control is too short for both.
QRect CColorPaletteUI::BarRect() const {
    const int m = Margin();
    // This is how far the ring hangs below the bar's bottom, 11 - 7 = 4 in the example. The bar's
    // top therefore lands 4 + 14 pixels above the control's bottom, unless a small palletheight
    // puts it higher, 12 pixels under the field.
    const int below = qMax(0, HueMarkerReach() - GetBarHeight() / 2);
    const int fieldBottom = m_rcItem.top() + m + FieldHeightWanted();
    const int top = qMin(fieldBottom + Scale(12), m_rcItem.bottom() + 1 - below - GetBarHeight());
    return QRect(m_rcItem.left() + m, top, m_rcItem.width() - 2 * m, GetBarHeight());
}

QRect CColorPaletteUI::FieldRect() const {
    const int m = Margin();
    const int top = m_rcItem.top() + m;
    // The field stops 12 scaled pixels above the bar whatever height it wants. The qMax below
    // gives a cramped control a zero-height field instead of a negative one.
    const int bottom = qMin(top + FieldHeightWanted(), BarRect().top() - Scale(12));
    return QRect(m_rcItem.left() + m, top, m_rcItem.width() - 2 * m, qMax(0, bottom - top));
}

int CColorPaletteUI::FieldHeightWanted() const {
    // "palletheight" counts from the control's top; 0 leaves the field what the bar leaves.
    if (m_nPalletHeight > 0) return qMax(0, Scale(m_nPalletHeight) - Margin());
    return m_rcItem.height();
}

void CColorPaletteUI::PickAt(const QPoint& pt) {
    if (m_drag == Drag::Field) {
        const QRect f = FieldRect();
        // An area one pixel wide or less would divide by zero below, so the pick is skipped.
        if (f.width() <= 1 || f.height() <= 1) return;
        // Example: a field 201 wide and 101 high, picked 100 right and 50 down, gives saturation
        // 100*255/200 = 127 and value 255 - 50*255/100 = 128. Points outside the field are clamped
        // to its edges.
        m_sat = qBound(0, (pt.x() - f.left()) * 255 / (f.width() - 1), 255);
        m_val = qBound(0, 255 - (pt.y() - f.top()) * 255 / (f.height() - 1), 255);
    } else if (m_drag == Drag::Bar) {
        const QRect b = BarRect();
        if (b.width() <= 1) return;
        m_hue = qBound(0, (pt.x() - b.left()) * 359 / (b.width() - 1), 359);
    }
    Invalidate();
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (!IsEnabled()) return;
            // The position is refreshed before hit-testing because FieldRect and BarRect are
            // derived from m_rcItem.
            m_rcItem = GetPos();
            // A press just beside an area still picks its edge, where its marker can sit.
            if (FieldRect().adjusted(-Scale(4), -Scale(4), Scale(4), Scale(4)).contains(event.ptMouse))
                m_drag = Drag::Field;
            else if (BarRect().adjusted(0, -Scale(4), 0, Scale(4)).contains(event.ptMouse))
                m_drag = Drag::Bar;
            else
                m_drag = Drag::None;
            PickAt(event.ptMouse);
            return;
        case UIEVENT_MOUSEMOVE:
            // Moves change the colour without notifying; only the release reports it.
            if (m_drag != Drag::None) PickAt(event.ptMouse);
            return;
        case UIEVENT_BUTTONUP:
            if (m_drag != Drag::None) {
                PickAt(event.ptMouse);
                m_drag = Drag::None;
                if (m_pManager)
                    m_pManager->SendNotify(this, UINOTIFY_COLORCHANGED, GetSelectColor(), 0);
            }
            return;
        default:
            break;
    }
    CControlUI::DoEvent(event);
}

void CColorPaletteUI::PaintBkColor(QPainter& p) {
    const QRect f = FieldRect();
    const QRect b = BarRect();
    const qreal r = Scale(8);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Field: white-to-hue across, then transparent-to-black down.
    QPainterPath field;
    field.addRoundedRect(QRectF(f), r, r);
    QLinearGradient across(f.topLeft(), f.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsv(m_hue, 255, 255));
    p.fillPath(field, across);
    QLinearGradient down(f.topLeft(), f.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(0, 0, 0, 255));
    // The black overlay darkens toward the bottom, matching PickAt, where the top row is value 255
    // and the bottom row value 0.
    p.fillPath(field, down);
    // Hue bar.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(b), b.height() / 2.0, b.height() / 2.0);
    QLinearGradient hues(b.topLeft(), b.topRight());
    // There are seven stops at 0, 60 … 360 degrees; the last wraps to 0, so both ends of the bar
    // show the same hue.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.fillPath(bar, hues);
    // Markers: rings that show the chosen point and hue.
    const QPointF pick(f.left() + m_sat * (f.width() - 1) / 255.0,
                       f.top() + (255 - m_val) * (f.height() - 1) / 255.0);
    const qreal mr = Scale(7);
    p.setBrush(QColor::fromHsv(m_hue, m_sat, m_val));
    p.setPen(QPen(Qt::white, MarkerPen()));
    p.drawEllipse(pick, mr, mr);
    const QPointF hueAt(b.left() + m_hue * (b.width() - 1) / 359.0, b.center().y() + 0.5);
    p.setBrush(QColor::fromHsv(m_hue, 255, 255));
    p.drawEllipse(hueAt, b.height() / 2.0 + Scale(2), b.height() / 2.0 + Scale(2));
    p.restore();
}

void CColorPaletteUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "palletheight")
        m_nPalletHeight = UIUtils::ParseInt(value, 0);
    else if (n == "barheight")
        m_nBarHeight = UIUtils::ParseInt(value, 14);
    else if (n == "thumbimage") {
        // The markers are drawn; an image is not needed.
    } else if (n == "color" || n == "selectcolor")
        SetSelectColor(UIUtils::ParseColor(value));
    else
        CControlUI::SetAttribute(name, value);
}
