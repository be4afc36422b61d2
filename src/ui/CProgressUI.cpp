/*
 * Keeps a value within [min, max] and paints the part of the control it covers. FilledRect turns
 * the value's share of the span into a sub-rectangle of a track. PaintForeColor and PaintForeImage
 * both go through FilledRect, so a colour fill and an image fill cover the same part. The min and
 * max setters keep min no greater than max, while the value itself is stored unclamped and only
 * bounded when it is painted. PaintBkColor hands over to the label when a second background colour
 * or a border round is set, and otherwise draws the track as a pill.
 */
#include "ui/CProgressUI.h"

#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

CProgressUI::CProgressUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    m_dwForeColor = 0xFF0099FF;
}

QString CProgressUI::GetClass() const {
    return QStringLiteral("Progress");
}

void* CProgressUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Progress")) return this;
    return CLabelUI::GetInterface(name);
}

// Raising min past max pulls max along, so the span never goes negative. For example, min 150 with
// max 100 leaves both at 150, and FilledRect then sees a zero span and draws nothing.
void CProgressUI::SetMinValue(int v) {
    m_nMin = v;
    if (m_nMax < m_nMin) m_nMax = m_nMin;
    Invalidate();
}

void CProgressUI::SetMaxValue(int v) {
    m_nMax = v;
    if (m_nMin > m_nMax) m_nMin = m_nMax;
    Invalidate();
}

// An unchanged value returns before Invalidate, so repeated updates with the same value cost no
// repaint.
void CProgressUI::SetValue(int v) {
    if (v == m_nValue) return;
    m_nValue = v;
    Invalidate();
}

QRect CProgressUI::FilledRect(const QRect& track) const {
    const int span = m_nMax - m_nMin;
    const int v = qBound(m_nMin, m_nValue, m_nMax);
    // A zero span, where min equals max, gives an empty rectangle, which both painters take as
    // nothing to draw.
    if (span <= 0) return QRect();
    if (m_bHorizontal) {
        // With a track width of 200, min 0, max 100 and value 30, w = 200 * 30 / 100 = 60. The
        // qint64 product keeps a wide track times a large span from overflowing int.
        const int w = static_cast<int>(qint64(track.width()) * (v - m_nMin) / span);
        // From the end, the fill's right edge sits on the track's last pixel: left = right + 1 -
        // w.
        const int left = m_bFromEnd ? track.right() + 1 - w : track.left();
        return QRect(left, track.top(), w, track.height());
    }
    const int h = static_cast<int>(qint64(track.height()) * (v - m_nMin) / span);
    // By default a vertical bar grows upward, so the fill hangs from the bottom. From the end it
    // grows down from the top.
    const int top = m_bFromEnd ? track.top() : track.bottom() + 1 - h;
    return QRect(track.left(), top, track.width(), h);
}

void CProgressUI::PaintBkColor(QPainter& p) {
    if (m_dwBackColor2 != 0 || GetBorderRound().width() > 0) return CLabelUI::PaintBkColor(p);
    // A plain progress bar reads best as a pill.
    const QRect track = TrackRect();
    // The radius equals the bar's thickness and DrawRoundColor halves it, so both ends round into
    // full semicircles.
    const int r = m_bHorizontal ? track.height() : track.width();
    CRenderEngine::DrawRoundColor(p, track, r, r, GetAdjustColor(m_dwBackColor));
}

void CProgressUI::PaintForeColor(QPainter& p) {
    if (m_dwForeColor == 0 || !m_sForeImage.isEmpty()) return;
    const QRect track = TrackRect();
    const QRect fill = FilledRect(track);
    if (fill.isEmpty()) return;
    const QSize round = GetBorderRound();
    const int r =
        round.width() > 0 ? round.width() : (m_bHorizontal ? track.height() : track.width());
    // Keep the fill at least round at the start so a small value still looks like a pill.
    QRect shown = fill;
    // A tiny value is widened to the radius and clipped to the track. For example, 1 of 100 on a
    // 200×10 track gives w = 2, which is drawn 10 wide.
    if (m_bHorizontal && shown.width() < r) shown.setWidth(qMin(r, track.width()));
    if (!m_bHorizontal && shown.height() < r)
        shown.setTop(track.bottom() + 1 - qMin(r, track.height()));
    p.save();
    p.setClipRect(track);
    CRenderEngine::DrawRoundColor(p, shown, r, r, GetAdjustColor(m_dwForeColor));
    p.restore();
}

void CProgressUI::PaintForeImage(QPainter& p) {
    if (m_sForeImage.isEmpty()) return;
    // The image fill is measured against the whole control, not TrackRect.
    const QRect fill = FilledRect(m_rcItem);
    if (fill.isEmpty()) return;
    if (m_bStretchForeImage) {
        // The dest attribute is relative to the control, hence the translation. The + 1 on the
        // right and bottom turns QRect's inclusive last pixel into an edge.
        const QRect dest = fill.translated(-m_rcItem.topLeft());
        DrawImage(p, m_sForeImage,
                  QString("dest='%1,%2,%3,%4'")
                      .arg(dest.left())
                      .arg(dest.top())
                      .arg(dest.right() + 1)
                      .arg(dest.bottom() + 1));
        return;
    }
    // Unstretched, the image is drawn without a dest and clipped to the filled part, so the value
    // uncovers it rather than squashing it.
    p.save();
    p.setClipRect(fill);
    DrawImage(p, m_sForeImage);
    p.restore();
}

// Names are compared in lower case, and anything unrecognised goes to the label. The ParseInt
// defaults, 100 for max and 0 otherwise, match the members' initial values.
void CProgressUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "hor")
        SetHorizontal(UIUtils::ParseBool(value));
    else if (n == "min")
        SetMinValue(UIUtils::ParseInt(value, 0));
    else if (n == "max")
        SetMaxValue(UIUtils::ParseInt(value, 100));
    else if (n == "value")
        SetValue(UIUtils::ParseInt(value, 0));
    else if (n == "fromend")
        m_bFromEnd = UIUtils::ParseBool(value);
    else if (n == "isstretchfore")
        m_bStretchForeImage = UIUtils::ParseBool(value);
    else
        CLabelUI::SetAttribute(name, value);
}
