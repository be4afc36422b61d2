/*
 * Shows a control-sized window onto a larger image and pans that window as the pointer drags.
 * SetHandImage loads the image, records its size and places the window at the top-left, sized to
 * the control in image units. Mouse moves while dragging shift m_rcSource and rebuild the drawn
 * image string, which PaintStatusImage draws over the base button. Hover goes through the shared
 * HandleHoverNotify, and presses and releases are handled here rather than by the base button.
 */
#include "controls/CHandImgSelectButtonUI.h"

#include "controls/CHandImgButtonUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/CResourceManager.h"
#include "ui/TDrawInfo.h"

QString CHandImgSelectButtonUI::GetClass() const {
    return QStringLiteral("HandImgSelectButton");
}

void* CHandImgSelectButtonUI::GetInterface(const QString& name) {
    if (name == QLatin1String("HandImgSelectButton")) return this;
    return CButtonUI::GetInterface(name);
}

void CHandImgSelectButtonUI::UpdateDrawString() {
    const TInsets s = ToInsets(m_rcSource);
    m_sDrawString = QString("file='%1' source='%2,%3,%4,%5'")
                        .arg(m_sImageFile)
                        .arg(s.left)
                        .arg(s.top)
                        .arg(s.right)
                        .arg(s.bottom);
}

void CHandImgSelectButtonUI::SetHandImage(const QString& image) {
    m_sHandImage = image;
    const TDrawInfo info = TDrawInfo::Parse(image);
    const TImageInfo* img = CRenderEngine::LoadImage(m_pManager, info);
    // An image that fails to load leaves the previous file, size, source and drawn string in
    // place; only the stored hand image changes.
    if (!img) {
        Invalidate();  // size and source stay as they were
        return;
    }
    // A full image string names its file inside; the drawn string is rebuilt around the file.
    m_sImageFile = info.sImageName;
    m_szImage = QSize(img->logicalWidth, img->logicalHeight);
    // The control's size in image units (skin units at 96 dpi).
    const double scale = m_pManager ? m_pManager->GetDPIScale() : 1.0;
    // A fixed size wins; otherwise the current pixel size is divided by the DPI scale, so 150 px
    // at scale 1.5 gives 100 image units.
    const int cw = m_cxyFixed.width() > 0 ? m_cxyFixed.width() : qRound(width() / scale);
    const int ch = m_cxyFixed.height() > 0 ? m_cxyFixed.height() : qRound(height() / scale);
    m_rcSource = FromLTRB(0, 0, cw, ch);
    // When the control covers the whole image, the given string is drawn unchanged. Otherwise the
    // source clip limits drawing to the window: a 300x200 image in a 100x80 control draws source
    // 0,0,100,80.
    if (cw >= m_szImage.width() && ch >= m_szImage.height())
        m_sDrawString = image;
    else
        UpdateDrawString();
    Invalidate();
}

void CHandImgSelectButtonUI::DoEvent(TEventUI& event) {
    if (HandleHoverNotify(this, event)) return;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (m_rcItem.contains(event.ptMouse) && IsEnabled()) {
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                m_ptLast = event.ptMouse;
                Invalidate();
            }
            // Dragging starts on any press that reaches this control, while pushed and captured
            // are set only for an enabled press inside it.
            m_bDragging = true;
            return;
        case UIEVENT_BUTTONUP:
            m_bDragging = false;
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
            }
            return;
        case UIEVENT_MOUSEMOVE: {
            if (!m_bDragging) return;
            TInsets s = ToInsets(m_rcSource);
            // Moving the pointer left shows more of the image's right side, and so on; the
            // window never leaves the image.
            const int dx = m_ptLast.x() - event.ptMouse.x();
            // Example: the image is 300 wide, the window spans 0..100 and the pointer moves 10 px
            // left. dx is 10, the step is min(10, 200) = 10, and the window becomes 10..110. Near
            // the edge the step shrinks, so right stops at 300.
            if (dx > 0 && s.right < m_szImage.width()) {
                const int step = qMin(dx, m_szImage.width() - s.right);
                s.left += step;
                s.right += step;
            } else if (dx <= 0 && s.left > 0) {
                const int step = qMin(-dx, s.left);
                s.left -= step;
                s.right -= step;
            }
            const int dy = m_ptLast.y() - event.ptMouse.y();
            if (dy > 0 && s.bottom < m_szImage.height()) {
                const int step = qMin(dy, m_szImage.height() - s.bottom);
                s.top += step;
                s.bottom += step;
            } else if (dy <= 0 && s.top > 0) {
                const int step = qMin(-dy, s.top);
                s.top -= step;
                s.bottom -= step;
            }
            m_rcSource = FromLTRB(s.left, s.top, s.right, s.bottom);
            // Storing the last point makes each move pan by its own delta rather than by the
            // distance since the press.
            m_ptLast = event.ptMouse;
            UpdateDrawString();
            // While captured, pushed follows whether the pointer is still over the control.
            if (m_uButtonState & UISTATE_CAPTURED) {
                if (m_rcItem.contains(event.ptMouse))
                    m_uButtonState |= UISTATE_PUSHED;
                else
                    m_uButtonState &= ~UISTATE_PUSHED;
            }
            Invalidate();
            return;
        }
        default:
            break;
    }
    CButtonUI::DoEvent(event);
}

void CHandImgSelectButtonUI::PaintStatusImage(QPainter& p) {
    CButtonUI::PaintStatusImage(p);
    if (!m_sDrawString.isEmpty())
        CRenderEngine::DrawImageString(p, m_pManager, m_rcItem, m_rcPaint, m_sDrawString);
}

void CHandImgSelectButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "handimage")
        SetHandImage(value);
    else
        CButtonUI::SetAttribute(name, value);  // "cursor" is the base's, with the same names
}
