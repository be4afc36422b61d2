/*
 * Paints the progress ring in three layers: a full disc in the background colour, a pie for the
 * value's share in the foreground colour, and an inner disc 10 px inset.
 */
#include "controls/CCircleProgressUI.h"

#include <QPainter>

#include "ui/UIUtils.h"

int CCircleProgressUI::SweepDegrees() const {
    const int span = m_nMax - m_nMin;
    if (span <= 0) return 0;  // no range, nothing to show (and no division by zero)
    // Example: min 0, max 200 and value 50 give 50 / 200 * 360 = 90 degrees; values past max are
    // capped at 360.
    const int sweep = static_cast<int>(m_nValue * 1.0 / span * 360);
    return qBound(0, sweep, 360);
}

void CCircleProgressUI::PaintBkColor(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(UIUtils::ToQColor(GetAdjustColor(m_dwBackColor)));
    p.drawPie(QRectF(m_rcItem), 0, 360 * 16);
    p.restore();
}

void CCircleProgressUI::PaintForeColor(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int sweep = SweepDegrees();
    if (sweep > 0) {
        // Starts at the bottom and runs clockwise (Qt counts angles the other way round).
        p.setBrush(UIUtils::ToQColor(GetAdjustColor(m_dwForeColor)));
        // Qt takes angles in sixteenths of a degree, so a 90-degree sweep is passed as -1440.
        p.drawPie(QRectF(m_rcItem), -90 * 16, -sweep * 16);
    }
    // The inner colour, unlike the other two, is used without GetAdjustColor.
    p.setBrush(UIUtils::ToQColor(m_dwInnerColor));
    p.drawPie(QRectF(m_rcItem).adjusted(10, 10, -10, -10), 0, 360 * 16);
    p.restore();
}

void CCircleProgressUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare("innercolor", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const DWORD c = UIUtils::ParseColor(value, &ok);
        // A colour that fails to parse leaves the inner colour as it was, yet still repaints.
        if (ok) m_dwInnerColor = c;
        Invalidate();
        return;
    }
    CProgressUI::SetAttribute(name, value);
}
