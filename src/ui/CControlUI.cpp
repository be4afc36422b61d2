/*
 * Turns Qt's widget input into the library's TEventUI events, keeps a control's skin attributes
 * and paints it in a fixed layer order. Each Qt mouse, key and focus handler builds an event
 * through MakeEvent with coordinates relative to the top-level window; Event refreshes m_rcItem
 * and calls DoEvent, which handles focus, timers and menus and passes everything else up the
 * m_pParent chain. Setters that change size or placement call NeedParentUpdate so the parent
 * relays out, while setters that change only looks call Invalidate. Painting shifts the painter so
 * each control draws at its window-relative rectangle m_rcItem, and SetAttribute maps skin
 * attribute strings onto the setters.
 */
#include "ui/CControlUI.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/sys/Trace.h"
#include "ui/CContainerUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/CResourceManager.h"
#include "ui/CToolTipUI.h"
#include "ui/UIUtils.h"

// No system background, so Qt does not clear the area before DoPaint; mouse tracking delivers
// moves with no button held, which hover states need.
CControlUI::CControlUI() {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    UpdateFocusPolicy();
}

CControlUI::~CControlUI() {
    if (m_pManager) m_pManager->ReapObjects(this);
    // Deleted directly by its owner's code: the container must not keep a dangling child.
    if (auto* container = dynamic_cast<CContainerUI*>(m_pParent))
        container->m_items.removeOne(this);
}

QString CControlUI::GetClass() const {
    return QStringLiteral("Control");
}

void* CControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Control")) return this;
    return nullptr;
}

void CControlUI::SetName(const QString& name) {
    m_sName = name;
    setObjectName(name);
}

QString CControlUI::GetText() const {
    // With resource text on, m_sText is a key looked up in CResourceManager each time the text is
    // read; otherwise it is the text itself.
    if (!m_bResourceText) return m_sText;
    return CResourceManager::GetInstance()->GetText(m_sText);
}

void CControlUI::SetText(const QString& text) {
    // Skipping equal text avoids a repaint on every identical assignment.
    if (m_sText == text) return;
    m_sText = text;
    Invalidate();
}

void CControlUI::SetResourceText(bool on) {
    if (m_bResourceText == on) return;
    m_bResourceText = on;
    Invalidate();
}

QString CControlUI::GetToolTip() const {
    // An empty tooltip stays empty without a lookup, even with resource text on.
    if (!m_bResourceText || m_sToolTip.isEmpty()) return m_sToolTip;
    return CResourceManager::GetInstance()->GetText(m_sToolTip);
}

void CControlUI::SetToolTip(const QString& text) {
    m_sToolTip = text;
}

QString CControlUI::GetVirtualWnd() const {
    // The name is inherited from the nearest ancestor that sets one; with no such ancestor the
    // result is an empty string.
    if (!m_sVirtualWnd.isEmpty()) return m_sVirtualWnd;
    return m_pParent ? m_pParent->GetVirtualWnd() : QString();
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    // The parent relays out only when the result of IsVisible changes, not merely when this flag
    // flips.
    const bool was = IsVisible();
    m_bVisible = visible;
    ApplyVisibility();
    if (was != IsVisible()) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible) {
    // Set from outside by the container; unlike SetVisible it never asks the parent to relay out.
    m_bInternVisible = visible;
    ApplyVisibility();
}

void CControlUI::ApplyVisibility() {
    // A control not yet in a container would show as a window of its own; its container shows
    // it when it is added.
    if (parentWidget()) QWidget::setVisible(IsVisible());
}

void CControlUI::SetEnabled(bool enable) {
    if (m_bEnabled == enable) return;
    m_bEnabled = enable;
    // Enabling clears only the disabled bit and keeps the others; disabling replaces the whole
    // state, dropping hot, pushed and captured at once.
    if (enable)
        m_uButtonState &= ~UISTATE_DISABLED;
    else
        m_uButtonState = UISTATE_DISABLED;
    // The focus policy depends on m_bEnabled, so it must follow the flag change.
    UpdateFocusPolicy();
    Invalidate();
}

void CControlUI::SetMouseEnabled(bool enable) {
    m_bMouseEnabled = enable;
    // A control that ignores the mouse lets its parent see the pointer, as the library's
    // hit-testing skips it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enable);
}

void CControlUI::SetKeyboardEnabled(bool enable) {
    m_bKeyboardEnabled = enable;
    UpdateFocusPolicy();
}

void CControlUI::UpdateFocusPolicy() {
    // ClickFocus only: these controls take focus by mouse, never by Tab, and take none at all when
    // disabled, keyboard-disabled or caption-passive.
    setFocusPolicy(m_bKeyboardEnabled && m_bEnabled && !IsCaptionPassive() ? Qt::ClickFocus
                                                                           : Qt::NoFocus);
}

void CControlUI::SetFocus() {
    // With a manager, focus goes through it; a control not yet attached focuses its widget
    // directly.
    if (m_pManager)
        m_pManager->SetFocus(this);
    else
        setFocus(Qt::OtherFocusReason);
}

QRect CControlUI::GetPos() const {
    // The rectangle is in top-level window coordinates, not parent-local ones; for the window
    // widget itself the origin is (0,0).
    QWidget* top = window();
    const QPoint origin = (top && top != this) ? mapTo(top, QPoint(0, 0)) : QPoint(0, 0);
    return QRect(origin, size());
}

void CControlUI::SetPos(const QRect& rcInWindow) {
    // The inverse of GetPos: a parent at (10,20) in the window turns a requested (15,25) into a
    // local (5,5); a parent that is the window itself needs no shift.
    QRect local = rcInWindow;
    if (QWidget* p = parentWidget()) {
        QWidget* top = window();
        if (p != top) local.translate(-p->mapTo(top, QPoint(0, 0)));
    }
    setGeometry(local);
}

void CControlUI::SetFloat(bool on) {
    if (m_bFloat == on) return;
    m_bFloat = on;
    NeedParentUpdate();
}

void CControlUI::SetFloatPos(const QRect& rc) {
    m_rcFloat = rc;
    NeedParentUpdate();
}

int CControlUI::Scale(int v) const {
    // Without a manager values are used unscaled.
    return m_pManager ? m_pManager->Scale(v) : v;
}
TInsets CControlUI::Scale(const TInsets& v) const {
    return m_pManager ? m_pManager->Scale(v) : v;
}

TInsets CControlUI::GetPadding() const {
    return Scale(m_rcPadding);
}
void CControlUI::SetPadding(const TInsets& padding) {
    m_rcPadding = padding;
    NeedParentUpdate();
}
int CControlUI::GetFixedWidth() const {
    return Scale(m_cxyFixed.width());
}
void CControlUI::SetFixedWidth(int cx) {
    // Negative sizes are ignored and keep the old value; zero is accepted.
    if (cx < 0) return;
    m_cxyFixed.setWidth(cx);
    NeedParentUpdate();
}
int CControlUI::GetFixedHeight() const {
    return Scale(m_cxyFixed.height());
}
void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) return;
    m_cxyFixed.setHeight(cy);
    NeedParentUpdate();
}
int CControlUI::GetMinWidth() const {
    return Scale(m_cxyMin.width());
}
void CControlUI::SetMinWidth(int cx) {
    // Minimum and maximum sizes are clamped to be at least zero.
    m_cxyMin.setWidth(qMax(0, cx));
    NeedParentUpdate();
}
int CControlUI::GetMaxWidth() const {
    return Scale(m_cxyMax.width());
}
void CControlUI::SetMaxWidth(int cx) {
    m_cxyMax.setWidth(qMax(0, cx));
    NeedParentUpdate();
}
int CControlUI::GetMinHeight() const {
    return Scale(m_cxyMin.height());
}
void CControlUI::SetMinHeight(int cy) {
    m_cxyMin.setHeight(qMax(0, cy));
    NeedParentUpdate();
}
int CControlUI::GetMaxHeight() const {
    return Scale(m_cxyMax.height());
}
void CControlUI::SetMaxHeight(int cy) {
    m_cxyMax.setHeight(qMax(0, cy));
    NeedParentUpdate();
}

QSize CControlUI::EstimateSize(const QSize&) {
    // The available size is ignored here; the estimate is the scaled fixed size.
    return QSize(GetFixedWidth(), GetFixedHeight());
}

void CControlUI::SetBkColor(DWORD color) {
    m_dwBackColor = color;
    Invalidate();
}
void CControlUI::SetBkColor2(DWORD color) {
    m_dwBackColor2 = color;
    Invalidate();
}
void CControlUI::SetBorderColor(DWORD color) {
    m_dwBorderColor = color;
    Invalidate();
}
void CControlUI::SetFocusBorderColor(DWORD color) {
    m_dwFocusBorderColor = color;
    Invalidate();
}
int CControlUI::GetBorderSize() const {
    // A positive border never scales below one pixel, so a thin border stays visible even if
    // scaling would round it to zero; zero stays zero.
    return m_nBorderSize > 0 ? qMax(1, Scale(m_nBorderSize)) : 0;
}
void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = qMax(0, size);
    Invalidate();
}
QSize CControlUI::GetBorderRound() const {
    return QSize(Scale(m_cxyBorderRound.width()), Scale(m_cxyBorderRound.height()));
}
void CControlUI::SetBorderRound(const QSize& round) {
    m_cxyBorderRound = round;
    Invalidate();
}
void CControlUI::SetBkImage(const QString& image) {
    m_sBkImage = image;
    Invalidate();
}
void CControlUI::SetForeImage(const QString& image) {
    m_sForeImage = image;
    Invalidate();
}
void CControlUI::SetForeColor(DWORD color) {
    m_dwForeColor = color;
    Invalidate();
}
void CControlUI::SetFont(int index) {
    m_iFont = index;
    // A font change can alter the needed size, so the parent relays out as well as repainting.
    NeedParentUpdate();
    Invalidate();
}
DWORD CControlUI::GetTextColor() const {
    // Zero means unset, so a fully transparent black cannot be chosen; the fallback is the
    // manager's default colour, or opaque white when there is no manager.
    if (m_dwTextColor) return m_dwTextColor;
    return m_pManager ? m_pManager->GetDefaultFontColor() : 0xFFFFFFFF;
}
void CControlUI::SetTextColor(DWORD color) {
    m_dwTextColor = color;
    Invalidate();
}
DWORD CControlUI::GetDisabledTextColor() const {
    // Zero again means unset, falling back to the manager's default or a fixed colour without a
    // manager.
    if (m_dwDisabledTextColor) return m_dwDisabledTextColor;
    return m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFF6B7280;
}
void CControlUI::SetDisabledTextColor(DWORD color) {
    m_dwDisabledTextColor = color;
    Invalidate();
}
void CControlUI::SetTextStyle(UINT style) {
    m_uTextStyle = style;
    Invalidate();
}
TInsets CControlUI::GetTextPadding() const {
    return Scale(m_rcTextPadding);
}
void CControlUI::SetTextPadding(const TInsets& padding) {
    m_rcTextPadding = padding;
    Invalidate();
}

DWORD CControlUI::GetAdjustColor(DWORD color) const {
    // The window's hue shift is not used by these skins; colours pass unchanged.
    return color;
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Moving to another manager lets the old one release this control first; re-attaching to the
    // same manager skips that.
    if (m_pManager && m_pManager != manager) m_pManager->ReapObjects(this);
    m_pManager = manager;
    m_pParent = parent;
    UpdateFocusPolicy();
    // With init false, or no manager yet, initialisation waits for a later call.
    if (init && manager) Init();
}

CControlUI* CControlUI::FindControl(const std::function<bool(CControlUI*)>& match) {
    // A leaf can only match itself; no children are searched.
    return match(this) ? this : nullptr;
}

void CControlUI::Init() {
    // Guards against a second DoInit when the control is attached more than once.
    if (m_bInited) return;
    m_bInited = true;
    DoInit();
}

void CControlUI::OnDPIChanged() {
    update();
}

void CControlUI::Invalidate() {
    update();
}

void CControlUI::NeedUpdate() {
    // Plain controls have nothing to lay out; their size is the parent's business.
    NeedParentUpdate();
}

void CControlUI::NeedParentUpdate() {
    // The parent relays out, then this control repaints.
    if (m_pParent) m_pParent->NeedUpdate();
    update();
}

// --- events -----------------------------------------------------------------------------

TEventUI CControlUI::MakeEvent(int type, const QPointF& localPos,
                               Qt::KeyboardModifiers mods) const {
    // Timestamps are milliseconds since the epoch; only Shift and Control are carried into
    // wKeyState.
    TEventUI ev;
    ev.Type = type;
    ev.pSender = const_cast<CControlUI*>(this);
    ev.dwTimestamp = QDateTime::currentMSecsSinceEpoch();
    QWidget* top = window();
    const QPoint local = localPos.toPoint();
    // Window coordinates, as GetPos uses: a control at (100,40) in the window turns a local (5,5)
    // into (105,45).
    ev.ptMouse = (top && top != this) ? mapTo(top, local) : local;
    if (mods & Qt::ShiftModifier) ev.wKeyState |= MK_SHIFT;
    if (mods & Qt::ControlModifier) ev.wKeyState |= MK_CONTROL;
    return ev;
}

void CControlUI::Event(TEventUI& event) {
    // Refreshing m_rcItem first lets handlers test ptMouse against the control's current window
    // rectangle, even if it moved since the last paint.
    m_rcItem = GetPos();
    DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
            // m_bFocused selects the focus border colour in PaintBorder.
            m_bFocused = true;
            Invalidate();
            return;
        case UIEVENT_KILLFOCUS:
            m_bFocused = false;
            Invalidate();
            return;
        case UIEVENT_TIMER:
            // A timer reaches the program as a notification carrying the event's wParam and
            // lParam.
            if (m_pManager)
                m_pManager->SendNotify(this, UINOTIFY_TIMER, event.wParam, event.lParam);
            return;
        case UIEVENT_CONTEXTMENU:
            // With the context menu off, the event bubbles to the parent like any other.
            if (m_bMenuUsed && m_pManager) {
                m_pManager->SendNotify(this, UINOTIFY_MENU, event.wParam, event.lParam);
                return;
            }
            break;
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            // Enter and leave concern only the control the pointer crossed.
            return;
        default:
            break;
    }
    // Everything else bubbles to the parent, as the classic controls expect of their
    // non-interactive children (a label inside a list element, an icon inside a button).
    if (m_pParent) m_pParent->DoEvent(event);
}

void CControlUI::SetHot(bool hot) {
    // Computes the new state first so no repaint happens when hot is already as asked.
    const UINT state = hot ? (m_uButtonState | UISTATE_HOT) : (m_uButtonState & ~UISTATE_HOT);
    if (state == m_uButtonState) return;
    m_uButtonState = state;
    Invalidate();
}

void CControlUI::CancelPress() {
    // Clears pushed and captured together; an unpressed control is not repainted.
    const UINT state = m_uButtonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED);
    if (state == m_uButtonState) return;
    m_uButtonState = state;
    Invalidate();
}

bool CControlUI::Activate() {
    // The base control only checks that it is visible and enabled.
    return IsVisible() && IsEnabled();
}

void CControlUI::mousePressEvent(QMouseEvent* e) {
    // Accepting stops Qt passing the event to the parent widget; bubbling is left to DoEvent
    // instead.
    e->accept();
    TEventUI ev =
        MakeEvent(e->button() == Qt::RightButton ? UIEVENT_RBUTTONDOWN : UIEVENT_BUTTONDOWN,
                  e->position(), e->modifiers());
    ev.wKeyState |= e->button() == Qt::RightButton ? MK_RBUTTON : MK_LBUTTON;
    // A left press is first offered to the manager for caption handling; if the manager takes it,
    // the control sees no button-down.
    if (e->button() == Qt::LeftButton && m_pManager &&
        m_pManager->HandleCaptionPress(this, ev.ptMouse, e->globalPosition().toPoint()))
        return;
    // Middle and extra buttons are dropped after the caption check.
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    // Focus is taken before the button-down event is dispatched.
    if (focusPolicy() != Qt::NoFocus && m_bEnabled) setFocus(Qt::MouseFocusReason);
    Event(ev);
}

void CControlUI::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // Any release ends a caption drag, whatever the button.
    if (m_pManager) m_pManager->EndCaptionDrag();
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    TEventUI ev = MakeEvent(e->button() == Qt::RightButton ? UIEVENT_RBUTTONUP : UIEVENT_BUTTONUP,
                            e->position(), e->modifiers());
    Event(ev);
}

void CControlUI::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    // While the left button is held, the manager may consume the move as a caption drag.
    if ((e->buttons() & Qt::LeftButton) && m_pManager &&
        m_pManager->HandleCaptionMove(e->globalPosition().toPoint()))
        return;
    TEventUI ev = MakeEvent(UIEVENT_MOUSEMOVE, e->position(), e->modifiers());
    // MK_LBUTTON marks moves made with the button held, which drag handling reads.
    if (e->buttons() & Qt::LeftButton) ev.wKeyState |= MK_LBUTTON;
    Event(ev);
}

void CControlUI::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    // Only left-button double clicks become events.
    if (e->button() != Qt::LeftButton) return;
    TEventUI ev = MakeEvent(UIEVENT_DBLCLICK, e->position(), e->modifiers());
    ev.wKeyState |= MK_LBUTTON;
    Event(ev);
}

void CControlUI::enterEvent(QEnterEvent* e) {
    TEventUI ev = MakeEvent(UIEVENT_MOUSEENTER, e->position(), Qt::NoModifier);
    Event(ev);
}

void CControlUI::leaveEvent(QEvent*) {
    // Qt's leave event carries no position, so the current cursor is mapped to local coordinates.
    TEventUI ev = MakeEvent(UIEVENT_MOUSELEAVE, mapFromGlobal(QCursor::pos()), Qt::NoModifier);
    Event(ev);
}

void CControlUI::wheelEvent(QWheelEvent* e) {
    e->accept();
    TEventUI ev = MakeEvent(UIEVENT_SCROLLWHEEL, e->position(), e->modifiers());
    // wParam: 0 = up (away from the user), 1 = down, as the classic controls read it.
    ev.wParam = e->angleDelta().y() > 0 ? 0 : 1;
    // lParam keeps Qt's raw vertical angle delta, in eighths of a degree and commonly 120 per
    // wheel notch.
    ev.lParam = e->angleDelta().y();
    Event(ev);
}

void CControlUI::keyPressEvent(QKeyEvent* e) {
    TEventUI ev = MakeEvent(UIEVENT_KEYDOWN, QPointF(), e->modifiers());
    // Named keys become VK codes; every other key passes the low 16 bits of Qt's key code, which
    // for letters and digits is the character code (Qt::Key_A is 0x41).
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ev.chKey = VK_RETURN;
            break;
        case Qt::Key_Escape:
            ev.chKey = VK_ESCAPE;
            break;
        case Qt::Key_Space:
            ev.chKey = VK_SPACE;
            break;
        case Qt::Key_Up:
            ev.chKey = VK_UP;
            break;
        case Qt::Key_Down:
            ev.chKey = VK_DOWN;
            break;
        default:
            ev.chKey = e->key() & 0xFFFF;
            break;
    }
    Event(ev);
}

void CControlUI::keyReleaseEvent(QKeyEvent* e) {
    TEventUI ev = MakeEvent(UIEVENT_KEYUP, QPointF(), e->modifiers());
    // Key-up passes the low 16 bits of Qt's key code with no VK translation.
    ev.chKey = e->key() & 0xFFFF;
    Event(ev);
}

void CControlUI::DispatchFocus(bool in, Qt::FocusReason reason) {
    // Switching windows or opening a popup is not a focus change of the window's controls.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    // "killfocus" only follows a "setfocus" (the window may hand focus over while activating).
    if (in == m_bFocusReported) return;
    // Recording the state before dispatch keeps a repeated focus-in or focus-out from producing a
    // second event.
    m_bFocusReported = in;
    TEventUI ev = MakeEvent(in ? UIEVENT_SETFOCUS : UIEVENT_KILLFOCUS, QPointF(), Qt::NoModifier);
    Event(ev);
    // The control's own event runs before the program is notified.
    if (m_pManager) m_pManager->SendNotify(this, in ? UINOTIFY_SETFOCUS : UINOTIFY_KILLFOCUS);
}

void CControlUI::focusInEvent(QFocusEvent* e) {
    DispatchFocus(true, e->reason());
}
void CControlUI::focusOutEvent(QFocusEvent* e) {
    DispatchFocus(false, e->reason());
}

void CControlUI::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    TEventUI ev = MakeEvent(UIEVENT_CONTEXTMENU, e->pos(), e->modifiers());
    // Both parameters carry the click point in window coordinates.
    ev.wParam = static_cast<WPARAM>(ev.ptMouse.x());
    ev.lParam = ev.ptMouse.y();
    Event(ev);
}

bool CControlUI::event(QEvent* e) {
    // Every tooltip request is handled here, even with an empty tip, and returning true keeps
    // QWidget's own tooltip from showing.
    if (e->type() == QEvent::ToolTip) {
        const QString tip = GetToolTip();
        auto* he = static_cast<QHelpEvent*>(e);
        CToolTipUI::Show(this, he->globalPos(), tip);
        return true;
    }
    return QWidget::event(e);
}

// --- painting ---------------------------------------------------------------------------

void CControlUI::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    m_rcItem = GetPos();
    // Shifting by the window offset lets painting use window coordinates: for a control at
    // (100,40), m_rcItem's corner lands on local (0,0).
    p.translate(-m_rcItem.topLeft());
    // The dirty rectangle moves the same way, so a local (0,0,10,10) becomes (100,40,10,10).
    const QRect paint = e->rect().translated(m_rcItem.topLeft());
    DoPaint(p, paint);
}

bool CControlUI::IsInsideOutline(const QRect& rc) const {
    // A null rectangle counts as touching the outline, so a full paint follows.
    if (rc.isNull()) return false;
    // A pixel of margin for the antialiased edge; the rounded corners take their radius.
    const int b = qMax(GetBorderSize(), 0) + 1;
    const QSize round = GetBorderRound();
    const int rx = qMax(b, (round.width() + 1) / 2 + 1);
    const int ry = qMax(b, (round.height() + 1) / 2 + 1);
    // For a 100x40 item at (0,0) the bands are x 5..95, y 2..38 and x 2..98, y 5..35; a rectangle
    // inside either misses every corner.
    return m_rcItem.adjusted(rx, b, -rx, -b).contains(rc) ||
           m_rcItem.adjusted(b, ry, -b, -ry).contains(rc);
}

QSize CControlUI::OutlineRound() const {
    // During an interior paint the corners are not in the dirty area, so the background is drawn
    // square.
    return m_bInteriorPaint ? QSize() : GetBorderRound();
}

void CControlUI::DoPaint(QPainter& p, const QRect& rcPaint) {
    m_rcPaint = rcPaint;
    // A repaint clear of the outline (an LED strip lighting up) needs neither the rounded clip
    // nor the border, which cost far more than the few pixels asked for.
    m_bInteriorPaint = IsInsideOutline(rcPaint);
    const QSize round = OutlineRound();
    // The rounded path needs both radii positive; an interior paint always takes the square path
    // because OutlineRound is then empty.
    if (round.width() > 0 && round.height() > 0) {
        // Rounded controls keep their images inside the rounded outline.
        QPainterPath path;
        // The skin's round size is a corner diameter, so half of it is the radius.
        path.addRoundedRect(QRectF(m_rcItem), round.width() / 2.0, round.height() / 2.0);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(path, Qt::IntersectClip);
        PaintBkColor(p);
        PaintBkImage(p);
        PaintStatusImage(p);
        PaintForeColor(p);
        PaintForeImage(p);
        PaintText(p);
        p.restore();
        // Drawn after restore so the border is not clipped by the rounded path.
        PaintBorder(p);
        return;
    }
    PaintBkColor(p);
    PaintBkImage(p);
    PaintStatusImage(p);
    PaintForeColor(p);
    PaintForeImage(p);
    PaintText(p);
    // The square path skips the border only when the repaint stays inside the outline.
    if (!m_bInteriorPaint) PaintBorder(p);
}

void CControlUI::PaintBkColor(QPainter& p) {
    const QSize r = OutlineRound();
    // A gradient needs both colours non-zero; with only the first set, a plain fill is drawn.
    if (m_dwBackColor2 != 0 && m_dwBackColor != 0) {
        CRenderEngine::DrawGradient(p, m_rcItem, GetAdjustColor(m_dwBackColor),
                                    GetAdjustColor(m_dwBackColor2), !m_bGradientHorizontal,
                                    r.width(), r.height());
    } else if (m_dwBackColor != 0) {
        CRenderEngine::DrawRoundColor(p, m_rcItem, r.width(), r.height(),
                                      GetAdjustColor(m_dwBackColor));
    }
}

void CControlUI::PaintBkImage(QPainter& p) {
    if (!m_sBkImage.isEmpty()) DrawImage(p, m_sBkImage);
}
// The status, fore-colour and text layers draw nothing in the base control.
void CControlUI::PaintStatusImage(QPainter&) {}
void CControlUI::PaintForeColor(QPainter& p) {
    Q_UNUSED(p);
}
void CControlUI::PaintForeImage(QPainter& p) {
    if (!m_sForeImage.isEmpty()) DrawImage(p, m_sForeImage);
}
void CControlUI::PaintText(QPainter&) {}

void CControlUI::PaintBorder(QPainter& p) {
    const int size = GetBorderSize();
    DWORD color = m_dwBorderColor;
    // While focused, a set focus border colour replaces the normal one; a zero size or zero colour
    // draws no border.
    if (m_bFocused && m_dwFocusBorderColor) color = m_dwFocusBorderColor;
    if (size <= 0 || color == 0) return;
    const QSize r = GetBorderRound();
    CRenderEngine::DrawRoundRect(p, m_rcItem, size, r.width(), r.height(), GetAdjustColor(color));
}

bool CControlUI::DrawImage(QPainter& p, const QString& image, const QString& modify) {
    // A plain file name is wrapped before the modifier: "a.png" with "source='0,0,10,10'" becomes
    // "file='a.png' source='0,0,10,10'"; a string that already has attributes just gets the
    // modifier appended.
    const QString s = modify.isEmpty()      ? image
                      : image.contains('=') ? image + ' ' + modify
                                            : "file='" + image + "' " + modify;
    return CRenderEngine::DrawImageString(p, m_pManager, m_rcItem, m_rcPaint, s);
}

// --- attributes -------------------------------------------------------------------------

static Qt::CursorShape CursorFromName(const QString& name) {
    static const QHash<QString, Qt::CursorShape> shapes = {
        {"arrow", Qt::ArrowCursor},        {"ibeam", Qt::IBeamCursor},
        {"wait", Qt::WaitCursor},          {"cross", Qt::CrossCursor},
        {"uparrow", Qt::UpArrowCursor},    {"size", Qt::SizeAllCursor},
        {"icon", Qt::ArrowCursor},         {"sizenwse", Qt::SizeFDiagCursor},
        {"sizenesw", Qt::SizeBDiagCursor}, {"sizewe", Qt::SizeHorCursor},
        {"sizens", Qt::SizeVerCursor},     {"sizeall", Qt::SizeAllCursor},
        {"no", Qt::ForbiddenCursor},       {"hand", Qt::PointingHandCursor},
    };
    // Names ignore case; an unknown name, like "icon", gives the arrow cursor.
    return shapes.value(name.toLower(), Qt::ArrowCursor);
}

void CControlUI::SetAttribute(const QString& name, const QString& value) {
    // Attribute names ignore case; the parsers clear ok on a value they cannot read.
    const QString n = name.toLower();
    bool ok = true;
    if (n == "pos") {
        const QRect r = UIUtils::ParseRect(value, &ok);
        const TInsets t = ToInsets(r);
        m_rcFloat = r;
        // A position also fixes the size, as in the classic skins.
        m_cxyFixed = QSize(qMax(0, t.right - t.left), qMax(0, t.bottom - t.top));
        NeedParentUpdate();
    } else if (n == "float") {
        SetFloat(UIUtils::ParseBool(value));
    } else if (n == "padding") {
        SetPadding(ToInsets(UIUtils::ParseRect(value, &ok)));
    } else if (n == "bkcolor" || n == "bkcolor1") {
        SetBkColor(UIUtils::ParseColor(value, &ok));
    } else if (n == "bkcolor2") {
        SetBkColor2(UIUtils::ParseColor(value, &ok));
    } else if (n == "gradient") {
        // Only "horizontal", in any case and with spaces trimmed, selects a horizontal gradient;
        // any other value clears it.
        m_bGradientHorizontal = value.trimmed().toLower() == "horizontal";
    } else if (n == "bordercolor") {
        SetBorderColor(UIUtils::ParseColor(value, &ok));
    } else if (n == "focusbordercolor") {
        SetFocusBorderColor(UIUtils::ParseColor(value, &ok));
    } else if (n == "bordersize") {
        SetBorderSize(UIUtils::ParseInt(value, 0, &ok));
    } else if (n == "borderround") {
        SetBorderRound(UIUtils::ParseSize(value, &ok));
    } else if (n == "bkimage") {
        SetBkImage(value);
    } else if (n == "foreimage") {
        SetForeImage(value);
    } else if (n == "forecolor") {
        SetForeColor(UIUtils::ParseColor(value, &ok));
    } else if (n == "width") {
        SetFixedWidth(UIUtils::ParseInt(value, 0, &ok));
    } else if (n == "height") {
        SetFixedHeight(UIUtils::ParseInt(value, 0, &ok));
    } else if (n == "minwidth") {
        SetMinWidth(UIUtils::ParseInt(value, 0, &ok));
    } else if (n == "minheight") {
        SetMinHeight(UIUtils::ParseInt(value, 0, &ok));
    } else if (n == "maxwidth") {
        // An unreadable maximum falls back to 9999.
        SetMaxWidth(UIUtils::ParseInt(value, 9999, &ok));
    } else if (n == "maxheight") {
        SetMaxHeight(UIUtils::ParseInt(value, 9999, &ok));
    } else if (n == "name") {
        SetName(value);
    } else if (n == "text") {
        SetText(value);
    } else if (n == "resourcetext") {
        SetResourceText(UIUtils::ParseBool(value));
    } else if (n == "tooltip") {
        SetToolTip(value);
    } else if (n == "userdata") {
        SetUserData(value);
    } else if (n == "tag") {
        // QString::toULongLong returns 0 for non-numeric text, so such a tag becomes 0.
        SetTag(static_cast<std::uintptr_t>(value.toULongLong()));
    } else if (n == "enabled") {
        SetEnabled(UIUtils::ParseBool(value));
    } else if (n == "mouse") {
        SetMouseEnabled(UIUtils::ParseBool(value));
    } else if (n == "keyboard") {
        SetKeyboardEnabled(UIUtils::ParseBool(value));
    } else if (n == "visible") {
        SetVisible(UIUtils::ParseBool(value));
    } else if (n == "menu") {
        SetContextMenuUsed(UIUtils::ParseBool(value));
    } else if (n == "virtualwnd") {
        SetVirtualWnd(value);
    } else if (n == "cursor") {
        setCursor(CursorFromName(value));
    } else if (n == "font") {
        // An unreadable font index falls back to -1.
        SetFont(UIUtils::ParseInt(value, -1, &ok));
    } else if (n == "textcolor") {
        SetTextColor(UIUtils::ParseColor(value, &ok));
    } else if (n == "disabledtextcolor") {
        SetDisabledTextColor(UIUtils::ParseColor(value, &ok));
    } else if (n == "textpadding") {
        SetTextPadding(ToInsets(UIUtils::ParseRect(value, &ok)));
    } else if (n == "align") {
        // Horizontal bits are cleared first; "center" wins over "right", and neither means left.
        // "top" and "bottom" also set the vertical bits, so "right bottom" gives
        // DT_RIGHT|DT_BOTTOM.
        UINT s = m_uTextStyle & ~(DT_CENTER | DT_RIGHT);
        const QString v = value.toLower();
        if (v.contains("center"))
            s |= DT_CENTER;
        else if (v.contains("right"))
            s |= DT_RIGHT;
        if (v.contains("top")) s &= ~(DT_VCENTER | DT_BOTTOM);
        if (v.contains("bottom")) s = (s & ~DT_VCENTER) | DT_BOTTOM;
        SetTextStyle(s);
    } else if (n == "valign") {
        // Vertical bits are cleared first; "center" wins over "bottom", and neither means top.
        UINT s = m_uTextStyle & ~(DT_VCENTER | DT_BOTTOM);
        const QString v = value.toLower();
        if (v.contains("center"))
            s |= DT_VCENTER;
        else if (v.contains("bottom"))
            s |= DT_BOTTOM;
        SetTextStyle(s);
    } else if (n == "endellipsis") {
        SetTextStyle(UIUtils::ParseBool(value) ? m_uTextStyle | DT_END_ELLIPSIS
                                               : m_uTextStyle & ~DT_END_ELLIPSIS);
    } else if (n == "wordbreak" || n == "multiline") {
        // Word break and single line exclude each other: turning one on turns the other off.
        SetTextStyle(UIUtils::ParseBool(value) ? (m_uTextStyle | DT_WORDBREAK) & ~DT_SINGLELINE
                                               : (m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE);
    } else if (n == "colorhsl") {
        SetColorHSL(UIUtils::ParseBool(value));
    } else if (n == "showhtml" || n == "shortcut" || n == "style") {
        // Accepted for old skins; these controls draw plain text.
    } else {
        // Unknown names are traced once and return before the ok check.
        TraceF("ui: unknown attribute %s=\"%s\" on %s \"%s\"", qPrintable(name), qPrintable(value),
               qPrintable(GetClass()), qPrintable(m_sName));
        return;
    }
    // A value the parser could not read is still applied with whatever the parser returned; the
    // trace only reports it.
    if (!ok) {
        TraceF("ui: attribute %s=\"%s\" on %s \"%s\" not understood", qPrintable(name),
               qPrintable(value), qPrintable(GetClass()), qPrintable(m_sName));
    }
}

void CControlUI::ApplyAttributeList(const QString& list) {
    // Pairs are applied in list order, so a later duplicate name overrides an earlier one.
    for (const auto& [name, value] : UIUtils::ParseAttributeList(list)) SetAttribute(name, value);
}
