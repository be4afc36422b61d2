/*
 * Draws and drives the vertical scroll bar of its owning container. It reads the scroll range,
 * scroll position and height from the owner and writes new positions back through SetScrollPos.
 * ThumbRect derives the thumb from those values, and hit-testing, dragging and painting all use
 * it. A press on the thumb records where it was grabbed so later moves keep that offset, a press
 * elsewhere pages, and the release ends the drag.
 */
#include "ui/CScrollBarUI.h"

#include <QPainter>

#include "ui/CContainerUI.h"
#include "ui/CRenderEngine.h"

CScrollBarUI::CScrollBarUI(CContainerUI* owner) : m_pOwner(owner) {
    UpdateFocusPolicy();
}

QString CScrollBarUI::GetClass() const {
    return QStringLiteral("ScrollBar");
}

void CScrollBarUI::SetThumbColor(DWORD normal, DWORD hot) {
    m_dwThumb = normal;
    m_dwThumbHot = hot;
    Invalidate();
}

QRect CScrollBarUI::ThumbRect() const {
    const QRect rc = GetPos();
    const int range = m_pOwner->GetScrollRange();
    const int page = m_pOwner->height();
    if (range <= 0 || page <= 0) return rc;
    // Thumb height is the visible share of the content, but at least 24 pixels or the whole bar if
    // shorter. Example: bar 200, page 300, range 600 gives 200*300/900 = 66.
    const int thumbH = qMax(rc.height() * page / (page + range), qMin(rc.height(), 24));
    // Spreads the free travel over the range: with the numbers above, position 300 puts the top at
    // 134*300/600 = 67 below the bar's top.
    const int top = rc.top() + (rc.height() - thumbH) * m_pOwner->GetScrollPos() / range;
    return QRect(rc.left(), top, rc.width(), thumbH);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK: {
            const QRect thumb = ThumbRect();
            if (thumb.contains(event.ptMouse)) {
                // A non-negative m_dragOffset marks a thumb drag in progress; -1 means none.
                m_dragOffset = event.ptMouse.y() - thumb.top();
            } else {
                // A press on the track pages towards the pointer.
                const int page = qMax(1, m_pOwner->height() - 20);
                m_pOwner->SetScrollPos(m_pOwner->GetScrollPos() +
                                       (event.ptMouse.y() < thumb.top() ? -page : page));
            }
            m_uButtonState |= UISTATE_CAPTURED;
            Invalidate();
            return;
        }
        case UIEVENT_BUTTONUP:
            m_dragOffset = -1;
            m_uButtonState &= ~UISTATE_CAPTURED;
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_dragOffset >= 0) {
                const QRect rc = GetPos();
                const QRect thumb = ThumbRect();
                const int travel = rc.height() - thumb.height();
                if (travel > 0) {
                    const int top = event.ptMouse.y() - m_dragOffset - rc.top();
                    // Inverts ThumbRect's mapping: a thumb top 67 into a travel of 134 with range
                    // 600 asks for position 300.
                    m_pOwner->SetScrollPos(top * m_pOwner->GetScrollRange() / travel);
                }
            }
            return;
        case UIEVENT_MOUSEENTER:
            SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            SetHot(false);
            return;
        case UIEVENT_SCROLLWHEEL:
            // wParam 0 scrolls up and any other value scrolls down.
            if (event.wParam == 0)
                m_pOwner->LineUp();
            else
                m_pOwner->LineDown();
            return;
        default:
            return;
    }
}

void CScrollBarUI::DoPaint(QPainter& p, const QRect&) {
    const QRect thumb = ThumbRect().adjusted(1, 1, -1, -1);
    // Being captured keeps the hot colour during a drag even after the pointer has left the bar.
    const bool hot = m_uButtonState & (UISTATE_HOT | UISTATE_CAPTURED);
    // The thumb is inset by one pixel on every side, and its width is passed as both rounding
    // sizes.
    CRenderEngine::DrawRoundColor(p, thumb, thumb.width(), thumb.width(),
                                  hot ? m_dwThumbHot : m_dwThumb);
}
