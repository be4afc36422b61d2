#include "controls/CAudioRecordUI.h"

#include <QPainter>

#include "ui/UIUtils.h"

CAudioRecordUI::CAudioRecordUI() {
    // A ramp to start with, so the view shows something before any sound arrives.
    for (int i = 0; i < 256; ++i) m_levels[i] = i;
}

void CAudioRecordUI::SetLevel(int i, int value) {
    if (i < 0 || i >= kLevels) return;
    m_levels[i] = qBound(0, value, kFullScale);
    Invalidate();
}

void CAudioRecordUI::DoPaint(QPainter& p, const QRect&) {
    const QRect rc = m_rcItem;
    const int h = rc.height();
    p.fillRect(rc, UIUtils::ToQColor(GetAdjustColor(0xFFFFFFFF)));
    p.setPen(QPen(UIUtils::ToQColor(GetAdjustColor(0xFF000000)), 1));
    for (int i = 0; i < kLevels && 2 * i < rc.width(); ++i) {
        const int x = rc.left() + 2 * i;
        const int top = rc.top() + h - m_levels[i] * h / kFullScale;
        const int bottom = rc.top() + h - 1;  // the last row inside the control
        if (top <= bottom) p.drawLine(x, top, x, bottom);
    }
}
