/*
 * Draws a shoot pattern as a line through the pointer's running position after each bullet. The
 * line is scaled to fit inside a margin of the control, with a dot per bullet and a halo on the
 * marked one. SetPattern and SetCurrent only store their value and invalidate. Each paint rebuilds
 * the whole picture from m_bullets, so nothing is cached between paints.
 */
#include "controls/CShootPatternViewUI.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/CPaintManagerUI.h"

namespace {

const QColor kGrid(0x1E, 0x23, 0x2C);
const QColor kPath(0x3A, 0x44, 0x55);
const QColor kDot(0x8A, 0x93, 0xA3);
const QColor kAccent(0x00, 0x99, 0xFF);

}  // namespace

void* CShootPatternViewUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ShootPatternView")) return this;
    return CControlUI::GetInterface(name);
}

void CShootPatternViewUI::SetPattern(std::vector<ShootBullet> bullets) {
    m_bullets = std::move(bullets);
    Invalidate();
}

void CShootPatternViewUI::SetCurrent(int bullet) {
    m_current = bullet;
    Invalidate();
}

void CShootPatternViewUI::PaintForeColor(QPainter& p) {
    const double scale = m_pManager ? m_pManager->GetDPIScale() : 1.0;
    // The 14-pixel margin on each side grows with the DPI scale. A control too small to leave any
    // room inside the margins paints nothing.
    const QRectF area = QRectF(m_rcItem).adjusted(14 * scale, 14 * scale, -14 * scale, -14 * scale);
    if (area.width() <= 0 || area.height() <= 0) return;

    // save and restore keep the pen, brush and antialiasing changes below from leaking into
    // whatever paints after this control.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A faint sight: where the pattern starts.
    p.setPen(QPen(kGrid, 1 * scale));
    p.drawLine(QPointF(area.center().x(), area.top()), QPointF(area.center().x(), area.bottom()));
    p.drawLine(QPointF(area.left(), area.top()), QPointF(area.right(), area.top()));

    // Pointer positions after each bullet; right and down are positive.
    std::vector<QPointF> points{QPointF(0, 0)};
    // maxY starts at 1 and minY can only be zero or negative, so the height divisor below is at
    // least 1 and never zero. This holds even for an empty pattern or one that only pulls up.
    double minX = 0, maxX = 0, maxY = 1;
    for (const ShootBullet& b : m_bullets) {
        const QPointF last = points.back();
        const QPointF next(last.x() + (b.xLeft ? -b.x : b.x), last.y() + (b.yUp ? -b.y : b.y));
        points.push_back(next);
        minX = std::min(minX, next.x());
        maxX = std::max(maxX, next.x());
        maxY = std::max(maxY, next.y());
    }
    // minY is taken over every point, the origin included, so the start point always counts when
    // fitting the height.
    double minY = 0;
    for (const QPointF& pt : points) minY = std::min(minY, pt.y());
    // One scale for both axes, so a pull to the side looks as strong as it is.
    const double halfWidth = std::max({-minX, maxX, 1.0});
    // One unit serves both axes, limited by whichever side runs out first. Example: in a 200×100
    // area with x between -3 and 5 and y between 0 and 20, halfWidth is 5. That gives min(100/5,
    // 100/20) = 5 pixels per unit.
    const double unit = std::min(area.width() / 2 / halfWidth, area.height() / (maxY - minY));
    // x is measured from the area's centre, and y from minY, so the highest point touches the
    // area's top edge. The origin sits on the top sight line only when no point lies above it.
    auto at = [&](const QPointF& pt) {
        return QPointF(area.center().x() + pt.x() * unit, area.top() + (pt.y() - minY) * unit);
    };

    QPainterPath path(at(points[0]));
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(at(points[i]));
    p.setPen(QPen(kPath, 1.5 * scale));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    p.setPen(Qt::NoPen);
    p.setBrush(kDot);
    for (size_t i = 1; i < points.size(); ++i) p.drawEllipse(at(points[i]), 2.5 * scale, 2.5 * scale);
    // Point k+1 is where the pointer stands after bullet k, so the halo sits on the end of the
    // current bullet's step. A current index of -1, or one past the last bullet, marks nothing.
    if (m_current >= 0 && static_cast<size_t>(m_current) + 1 < points.size()) {
        const QPointF c = at(points[static_cast<size_t>(m_current) + 1]);
        QColor halo = kAccent;
        halo.setAlpha(70);
        p.setBrush(halo);
        p.drawEllipse(c, 8 * scale, 8 * scale);
        p.setBrush(kAccent);
        p.drawEllipse(c, 4.5 * scale, 4.5 * scale);
    }
    p.restore();
}
