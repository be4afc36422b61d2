/*
 * Keeps an ordered list of child controls beside their QWidget parenting and lays them out inside
 * a scaled inset, with an optional vertical scroll bar. Changes to children, inset, padding,
 * scroll position or size call Relayout. Relayout asks the virtual LayoutChildren how tall the
 * content is and derives the scroll range from that, so subclasses arrange children by overriding
 * LayoutChildren. Adding takes a child from its previous container, gives it this manager and
 * reapplies its mouse and visibility settings; removing detaches it and deletes it later unless
 * told not to.
 */
#include "ui/CContainerUI.h"

#include <QResizeEvent>

#include "ui/CPaintManagerUI.h"
#include "ui/CScrollBarUI.h"
#include "ui/UIUtils.h"

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    // Children are destroyed by QWidget after this; they must not reach back into a container
    // that is already half gone.
    for (CControlUI* c : m_items) c->m_pParent = nullptr;
    m_items.clear();
}

QString CContainerUI::GetClass() const {
    return QStringLiteral("Container");
}

void* CContainerUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Container") || name == QLatin1String("IContainer")) return this;
    return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    // Out-of-range indexes, -1 included, give null; the combo relies on this for "no selection".
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    return static_cast<int>(m_items.indexOf(control));
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
    const int from = GetItemIndex(control);
    // The target must be an existing position, so moving to the end uses count - 1.
    if (from < 0 || index < 0 || index >= m_items.size()) return false;
    m_items.move(from, index);
    Relayout();
    return true;
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // A null control, the container itself or a child already present is refused; an out-of-range
    // index appends.
    if (!control || control == this || m_items.contains(control)) return false;
    if (index < 0 || index > m_items.size()) index = static_cast<int>(m_items.size());
    if (auto* old = dynamic_cast<CContainerUI*>(control->GetParent())) old->Remove(control, true);
    control->setParent(this);
    m_items.insert(index, control);
    control->m_pParent = this;
    if (m_pManager)
        m_pManager->InitControls(control, this);
    else
        control->SetManager(nullptr, this, false);
    control->SetMouseEnabled(control->IsMouseEnabled());
    if (!m_bMouseChildEnabled) control->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // setParent hides the widget, so its own visibility flag is applied again.
    control->setVisible(control->IsVisible());
    if (m_pVScroll) m_pVScroll->raise();
    Relayout();
    return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    if (index < 0) return false;
    return RemoveAt(index, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
    CControlUI* control = GetItemAt(index);
    if (!control) return false;
    m_items.removeAt(index);
    control->hide();
    control->SetManager(nullptr, nullptr, false);
    control->setParent(nullptr);
    // Deleted later: the control may be the one whose click handler removes it.
    if (!doNotDestroy && m_bAutoDestroy) control->deleteLater();
    Relayout();
    return true;
}

void CContainerUI::RemoveAll() {
    while (!m_items.isEmpty()) RemoveAt(GetCount() - 1);
    m_scrollY = 0;
    Relayout();
}

TInsets CContainerUI::GetInset() const {
    return Scale(m_rcInset);
}
void CContainerUI::SetInset(const TInsets& inset) {
    m_rcInset = inset;
    Relayout();
}
int CContainerUI::GetChildPadding() const {
    return Scale(m_iChildPadding);
}
void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = qMax(0, padding);
    Relayout();
}

void CContainerUI::SetMouseChildEnabled(bool enable) {
    m_bMouseChildEnabled = enable;
    for (CControlUI* c : m_items)
        c->setAttribute(Qt::WA_TransparentForMouseEvents, !enable || !c->IsMouseEnabled());
}

void CContainerUI::EnableScrollBar(bool vertical) {
    if (vertical && !m_pVScroll) {
        m_pVScroll = new CScrollBarUI(this);
        m_pVScroll->setParent(this);
        m_pVScroll->SetManager(m_pManager, this, false);
        m_pVScroll->hide();
    } else if (!vertical && m_pVScroll) {
        // Turning the bar off deletes it and returns to the top.
        delete m_pVScroll;
        m_pVScroll = nullptr;
        m_scrollY = 0;
    }
    Relayout();
}

void CContainerUI::SetScrollPos(int y) {
    y = qBound(0, y, m_scrollRange);
    if (y == m_scrollY) return;
    m_scrollY = y;
    Relayout();
}

void CContainerUI::LineUp() {
    // A step size of 0 means 30 scaled pixels.
    SetScrollPos(m_scrollY - (m_scrollStep ? Scale(m_scrollStep) : Scale(30)));
}
void CContainerUI::LineDown() {
    SetScrollPos(m_scrollY + (m_scrollStep ? Scale(m_scrollStep) : Scale(30)));
}

void CContainerUI::EnsureVisible(CControlUI* control) {
    if (!m_pVScroll || !control || control->parentWidget() != this) return;
    const QRect client = ClientRect();
    const QRect g = control->geometry();
    // Scrolls by the least amount that shows the control. For example, a child 20 above a client
    // top of 4 scrolls up 24; one whose bottom passes the client scrolls until the bottoms meet.
    if (g.top() < client.top())
        SetScrollPos(m_scrollY - (client.top() - g.top()));
    else if (g.bottom() > client.bottom())
        SetScrollPos(m_scrollY + (g.bottom() - client.bottom()));
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    for (CControlUI* c : m_items) c->SetManager(manager, this, init);
    if (m_pVScroll) m_pVScroll->SetManager(manager, this, false);
    CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::FindControl(const std::function<bool(CControlUI*)>& match) {
    // The search is depth-first, with the container tested before its children, and the first
    // match wins.
    if (match(this)) return this;
    for (CControlUI* c : m_items)
        if (CControlUI* found = c->FindControl(match)) return found;
    return nullptr;
}

void CContainerUI::NeedUpdate() {
    Relayout();
    update();
}

void CContainerUI::OnDPIChanged() {
    for (CControlUI* c : m_items) c->OnDPIChanged();
    Relayout();
    update();
}

void CContainerUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    for (CControlUI* c : m_items) c->SetInternVisible(visible);
}

void CContainerUI::DoEvent(TEventUI& event) {
    // A wParam of 0 scrolls up and anything else scrolls down. When nothing can scroll, the wheel
    // goes on to the base control.
    if (event.Type == UIEVENT_SCROLLWHEEL && m_pVScroll && m_scrollRange > 0) {
        if (event.wParam == 0)
            LineUp();
        else
            LineDown();
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::resizeEvent(QResizeEvent*) {
    Relayout();
}

QRect CContainerUI::ClientRect() const {
    const TInsets in = GetInset();
    QRect rc(in.left, in.top, width() - in.left - in.right, height() - in.top - in.bottom);
    if (m_pVScroll && m_scrollRange > 0) rc.setWidth(rc.width() - Scale(CScrollBarUI::kWidth));
    if (rc.width() < 0) rc.setWidth(0);
    if (rc.height() < 0) rc.setHeight(0);
    return rc;
}

int CContainerUI::Clamp(int v, int minV, int maxV) {
    if (v < minV) v = minV;
    // A maximum of 0 means unbounded, and the result is never negative: Clamp(50, 0, 40) is 40 and
    // Clamp(50, 0, 0) is 50.
    if (maxV > 0 && v > maxV) v = maxV;
    return qMax(0, v);
}

void CContainerUI::Relayout() {
    if (m_bInLayout || m_batch > 0) return;
    m_bInLayout = true;
    // Scrolling may change the client width; two passes settle it.
    for (int pass = 0; pass < 2; ++pass) {
        const bool hadRange = m_scrollRange > 0;
        const QRect client = ClientRect();
        const int needed = LayoutChildren(client);
        for (CControlUI* c : m_items)
            if (c->IsFloat()) LayoutFloat(c);
        if (!m_pVScroll) break;
        m_scrollRange = qMax(0, needed - client.height());
        // Example: content 500 in a client 300 gives a range of 200, so a position of 250 is
        // pulled back to 200 and the children are placed again.
        if (m_scrollY > m_scrollRange) {
            m_scrollY = m_scrollRange;
            continue;
        }
        // The loop stops once the bar's need matches the width this pass used; if the bar appeared
        // or vanished, the second pass lays out at the new width.
        if ((m_scrollRange > 0) == hadRange) break;
    }
    if (m_pVScroll) {
        const TInsets in = GetInset();
        const int w = Scale(CScrollBarUI::kWidth);
        m_pVScroll->setGeometry(width() - in.right - w, in.top, w,
                                qMax(0, height() - in.top - in.bottom));
        m_pVScroll->setVisible(m_scrollRange > 0);
        m_pVScroll->raise();
        m_pVScroll->update();
    }
    m_bInLayout = false;
}

void CContainerUI::LayoutFloat(CControlUI* child) {
    if (!child->IsVisible()) return;
    const TInsets f = ToInsets(child->GetFloatPos());
    // The float position is read as left, top, right, bottom in unscaled units. A width or height
    // that is not positive falls back to the child's fixed size.
    int w = f.right - f.left;
    int h = f.bottom - f.top;
    w = w > 0 ? Scale(w) : child->GetFixedWidth();
    h = h > 0 ? Scale(h) : child->GetFixedHeight();
    child->setGeometry(Scale(f.left), Scale(f.top), qMax(0, w), qMax(0, h));
}

int CContainerUI::LayoutChildren(const QRect& client) {
    // Every child covers the client area, less its padding; fixed sizes are kept.
    for (CControlUI* c : m_items) {
        if (c->IsFloat() || !c->IsVisible()) continue;
        const TInsets pad = c->GetPadding();
        QRect rc = client.adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
        const QSize sz = c->EstimateSize(rc.size());
        if (sz.width() > 0) rc.setWidth(Clamp(sz.width(), c->GetMinWidth(), c->GetMaxWidth()));
        if (sz.height() > 0) rc.setHeight(Clamp(sz.height(), c->GetMinHeight(), c->GetMaxHeight()));
        rc.translate(0, -m_scrollY);
        c->setGeometry(rc);
    }
    // The base layout stacks every child over the whole client area and reports just the client
    // height, so it never needs to scroll.
    return client.height();
}

void CContainerUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    bool ok = true;
    if (n == "inset") {
        SetInset(ToInsets(UIUtils::ParseRect(value, &ok)));
    } else if (n == "childpadding") {
        SetChildPadding(UIUtils::ParseInt(value, 0, &ok));
    } else if (n == "childalign") {
        const QString v = value.toLower();
        // Unknown values fall back to left, and below to top.
        m_uChildAlign = v == "center" ? DT_CENTER : v == "right" ? DT_RIGHT : DT_LEFT;
        Relayout();
    } else if (n == "childvalign") {
        const QString v = value.toLower();
        m_uChildVAlign = v == "vcenter" || v == "center" ? DT_VCENTER
                         : v == "bottom"                 ? DT_BOTTOM
                                                         : DT_TOP;
        Relayout();
    } else if (n == "mousechild") {
        SetMouseChildEnabled(UIUtils::ParseBool(value));
    } else if (n == "vscrollbar") {
        EnableScrollBar(UIUtils::ParseBool(value));
    } else if (n == "hscrollbar") {
        // Only vertical scrolling is offered; wide content is clipped.
    } else if (n == "scrollstepsize") {
        m_scrollStep = UIUtils::ParseInt(value, 0, &ok);
    } else {
        CControlUI::SetAttribute(name, value);
        return;
    }
    Q_UNUSED(ok);
}
