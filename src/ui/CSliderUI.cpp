/*
 * Turns a progress bar into a control the user drags. TrackRect places the track half a thumb in
 * from each end, GetThumbRect maps the value onto it, and ValueAt maps a point back and snaps it
 * to the step. DoEvent uses these for presses, drags, releases, the wheel and keys. Drags only
 * call SetValue and may send "movevaluechanged", while releases and SetValueByUser send
 * "valuechanged". Painting draws the track as a rounded bar and the thumb with the fore layer,
 * from an image when one draws or else as a vector disc.
 */
#include "ui/CSliderUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

CSliderUI::CSliderUI() {
    m_uTextStyle = DT_SINGLELINE | DT_CENTER;
    UpdateFocusPolicy();
}

QString CSliderUI::GetClass() const {
    return QStringLiteral("Slider");
}

void* CSliderUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Slider")) return this;
    return CProgressUI::GetInterface(name);
}

QSize CSliderUI::ThumbSize() const {
    return QSize(Scale(m_szThumb.width()), Scale(m_szThumb.height()));
}

QRect CSliderUI::TrackRect() const {
    // The thumb's centre travels between half a thumb from either end.
    const QSize t = ThumbSize();
    // The track is 6 scaled units thick but never thinner than 2 pixels.
    const int thick = qMax(2, Scale(6));
    if (m_bHorizontal) {
        // Example: an item 200 wide at x 0 with a 16-pixel thumb gets a track from 8 that is 184
        // wide, so the thumb never sticks out. qMax keeps the width at zero when the item is
        // narrower than the thumb.
        return QRect(m_rcItem.left() + t.width() / 2,
                     m_rcItem.top() + (m_rcItem.height() - thick) / 2,
                     qMax(0, m_rcItem.width() - t.width()), thick);
    }
    return QRect(m_rcItem.left() + (m_rcItem.width() - thick) / 2, m_rcItem.top() + t.height() / 2,
                 thick, qMax(0, m_rcItem.height() - t.height()));
}

QRect CSliderUI::GetThumbRect() const {
    const QRect track = TrackRect();
    const QSize t = ThumbSize();
    // A span of at least 1 avoids division by zero when min equals max. Clamping the value pins an
    // out-of-range value at one end.
    const int span = qMax(1, m_nMax - m_nMin);
    const int v = qBound(m_nMin, m_nValue, m_nMax) - m_nMin;
    if (m_bHorizontal) {
        // The 64-bit product keeps large ranges from overflowing. Example: track at 8, width 184,
        // value 50 of 0..100 gives a centre at 8 + 92 = 100.
        const int cx = track.left() + static_cast<int>(qint64(track.width()) * v / span);
        return QRect(cx - t.width() / 2, m_rcItem.top() + (m_rcItem.height() - t.height()) / 2,
                     t.width(), t.height());
    }
    // Vertical sliders count from the bottom, so the minimum sits at the bottom. bottom()+1 is the
    // track's exclusive lower edge.
    const int cy = track.bottom() + 1 - static_cast<int>(qint64(track.height()) * v / span);
    return QRect(m_rcItem.left() + (m_rcItem.width() - t.width()) / 2, cy - t.height() / 2,
                 t.width(), t.height());
}

int CSliderUI::ValueAt(const QPoint& pt) const {
    const QRect track = TrackRect();
    const int span = m_nMax - m_nMin;
    double f = 0;
    if (m_bHorizontal && track.width() > 0)
        f = double(pt.x() - track.left()) / track.width();
    else if (!m_bHorizontal && track.height() > 0)
        f = double(track.bottom() + 1 - pt.y()) / track.height();
    // Points past either end of the track give min or max.
    f = qBound(0.0, f, 1.0);
    int v = m_nMin + static_cast<int>(qRound(f * span));
    // Snaps to the nearest multiple of the step counted from min. Example: min 0, step 10: 37
    // becomes 40 and 34 becomes 30. Rounding up can pass max, hence the final clamp.
    if (m_nStep > 1) v = m_nMin + (v - m_nMin + m_nStep / 2) / m_nStep * m_nStep;
    return qBound(m_nMin, v, m_nMax);
}

void CSliderUI::SetValueByUser(int value) {
    value = qBound(m_nMin, value, m_nMax);
    // No notification when the clamped value equals the current one.
    if (value == m_nValue) return;
    SetValue(value);
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_VALUECHANGED);
}

void CSliderUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (IsEnabled()) {
                m_uButtonState |= UISTATE_CAPTURED | UISTATE_PUSHED;
                m_nLastSent = m_nValue;
                // A press on the track jumps there; the release reports it.
                if (!GetThumbRect().contains(event.ptMouse)) SetValue(ValueAt(event.ptMouse));
                Invalidate();
            }
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_uButtonState & UISTATE_CAPTURED) {
                const int v = ValueAt(event.ptMouse);
                // A move notifies only when the value actually changes.
                if (v != m_nValue) {
                    SetValue(v);
                    if (m_bSendMove && m_pManager)
                        m_pManager->SendNotify(this, UINOTIFY_MOVEVALUECHANGED);
                }
            }
            return;
        case UIEVENT_BUTTONUP:
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
                // Every captured release sets the value under the pointer and sends
                // "valuechanged", whether or not the value moved since the press.
                SetValue(ValueAt(event.ptMouse));
                Invalidate();
                if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_VALUECHANGED);
            }
            return;
        case UIEVENT_SCROLLWHEEL:
            // wParam 0 raises the value by one step and any other value lowers it.
            if (IsEnabled()) SetValueByUser(m_nValue + (event.wParam == 0 ? m_nStep : -m_nStep));
            return;
        case UIEVENT_KEYDOWN:
            // Left or Down lowers the value and Right or Up raises it. Other keys go on to
            // CProgressUI::DoEvent.
            if (IsEnabled() && (event.chKey == Qt::Key_Left || event.chKey == VK_DOWN)) {
                SetValueByUser(m_nValue - m_nStep);
                return;
            }
            if (IsEnabled() && (event.chKey == Qt::Key_Right || event.chKey == VK_UP)) {
                SetValueByUser(m_nValue + m_nStep);
                return;
            }
            break;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            SetHot(false);
            return;
        default:
            break;
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::PaintBkColor(QPainter& p) {
    // A skin background image replaces this track, so nothing is drawn here. Without a back colour
    // a default dark colour is used.
    if (!m_sBkImage.isEmpty()) return;
    const QRect track = TrackRect();
    // The rounding equals the track's thickness.
    const int r = m_bHorizontal ? track.height() : track.width();
    CRenderEngine::DrawRoundColor(p, track, r, r,
                                  GetAdjustColor(m_dwBackColor ? m_dwBackColor : 0xFF2A2F37));
}

void CSliderUI::PaintForeImage(QPainter& p) {
    CProgressUI::PaintForeImage(p);
    const QRect thumb = GetThumbRect();
    const QRect rel = thumb.translated(-m_rcItem.topLeft());
    // Images are in 96-dpi units while thumb is in pixels: undo the scale for dest.
    const double s = m_pManager ? m_pManager->GetDPIScale() : 1.0;
    const QString destUnscaled = QString("dest='%1,%2,%3,%4'")
                                     .arg(qRound(rel.left() / s))
                                     .arg(qRound(rel.top() / s))
                                     .arg(qRound((rel.right() + 1) / s))
                                     .arg(qRound((rel.bottom() + 1) / s));
    QString image = m_sThumbImage;
    // Pushed wins over hot, and hot over normal. A state without its own image uses the next one.
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sThumbPushedImage.isEmpty())
        image = m_sThumbPushedImage;
    else if ((m_uButtonState & UISTATE_HOT) && !m_sThumbHotImage.isEmpty())
        image = m_sThumbHotImage;
    // When no image is set or DrawImage fails, the vector thumb below is drawn instead.
    if (!image.isEmpty() && DrawImage(p, image, destUnscaled)) return;
    // Vector thumb: a white disc with an accent ring.
    const DWORD accent = m_dwForeColor ? m_dwForeColor : 0xFF0099FF;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The ring is at least 2 pixels wide. The disc is inset by half the ring so the stroke stays
    // inside the thumb.
    const qreal ring = qMax(2.0, Scale(3) * 1.0);
    p.setPen(QPen(UIUtils::ToQColor(IsEnabled() ? accent : 0xFF4B5563), ring));
    p.setBrush(QColor(Qt::white));
    const QRectF r = QRectF(thumb).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    // The translucent halo reaches 4 scaled units past the thumb. It is drawn first so the disc
    // covers its centre.
    if (m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED)) {
        p.save();
        p.setPen(Qt::NoPen);
        QColor halo = UIUtils::ToQColor(accent);
        halo.setAlpha(60);
        p.setBrush(halo);
        p.drawEllipse(QRectF(thumb).adjusted(-Scale(4), -Scale(4), Scale(4), Scale(4)));
        p.restore();
    }
    p.drawEllipse(r);
    p.restore();
}

void CSliderUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    // Names are matched in lower case. Unknown ones reach CProgressUI with their original
    // spelling. "step" defaults to 1, and SetChangeStep never goes below 1.
    if (n == "thumbsize")
        m_szThumb = UIUtils::ParseSize(value);
    else if (n == "thumbimage")
        m_sThumbImage = value;
    else if (n == "thumbhotimage")
        m_sThumbHotImage = value;
    else if (n == "thumbpushedimage")
        m_sThumbPushedImage = value;
    else if (n == "step")
        SetChangeStep(UIUtils::ParseInt(value, 1));
    else if (n == "sendmove")
        SetCanSendMove(UIUtils::ParseBool(value));
    else
        CProgressUI::SetAttribute(name, value);
}
