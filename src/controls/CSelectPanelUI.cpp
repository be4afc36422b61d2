/*
 * Turns a left-button drag over the panel into a rectangle selection of its key buttons. Presses
 * reach the panel by two paths: its own DoEvent, and an event filter that childEvent installs on
 * each widget child. The filter lets a key keep its press and click until the pointer moves past
 * the start-drag distance. BeginPress records the start, DragTo builds the window-coordinate
 * rectangle and shows the band over it, and EndDrag hides the band, sets each key button's mark
 * and notifies "click_select_end". Both paths share m_bPressing and m_bDragging.
 */
#include "controls/CSelectPanelUI.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/CDeviceKeyButtonUI.h"
#include "ui/CPaintManagerUI.h"

namespace {

// The accent colour, see-through inside, solid at the edge.
class RubberBand final : public QWidget {
public:
    explicit RubberBand(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x00, 0x99, 0xFF, 0x38));
        p.setPen(QPen(QColor(0x00, 0x99, 0xFF), 2));
        p.setBrush(Qt::NoBrush);
        // The inset of one pixel keeps the 2-pixel pen, which is centred on the outline, inside
        // the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

}  // namespace

CSelectPanelUI::CSelectPanelUI() {
    m_band = new RubberBand(this);
    // The band becomes a child before m_band holds it, so childEvent installs the filter on it,
    // and it has to be taken off here.
    m_band->removeEventFilter(this);  // it takes no pointer events to watch
}

QString CSelectPanelUI::GetClass() const {
    return QStringLiteral("SelectPanel");
}

void* CSelectPanelUI::GetInterface(const QString& name) {
    if (name == QLatin1String("SelectPanel")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CSelectPanelUI::BeginPress(const QPoint& windowPoint) {
    m_bPressing = true;
    // A press alone draws nothing; the rectangle starts with the first move.
    m_ptStart = windowPoint;
}

void CSelectPanelUI::DragTo(const QPoint& windowPoint) {
    m_bDragging = true;
    m_ptEnd = windowPoint;
    // Right and bottom are outside the rectangle, as the pointer's span is.
    const int l = qMin(m_ptStart.x(), m_ptEnd.x()), r = qMax(m_ptStart.x(), m_ptEnd.x());
    const int t = qMin(m_ptStart.y(), m_ptEnd.y()), b = qMax(m_ptStart.y(), m_ptEnd.y());
    // For example, start (10,20) and end (4,50) give QRect(4,20,6,30). A move back to the start
    // gives an empty rectangle, which intersects no key.
    m_rcSelect = QRect(l, t, r - l, b - t);
    if (m_band) {
        // The band is a child of the panel, so the window-coordinate rectangle is shifted by the
        // panel's own top-left from GetPos.
        m_band->setGeometry(m_rcSelect.translated(-GetPos().topLeft()));
        m_band->raise();
        m_band->show();
    }
    Invalidate();
}

void CSelectPanelUI::EndDrag() {
    m_bDragging = false;
    m_ptStart = m_ptEnd;
    if (m_band) m_band->hide();
    // Only direct items of class DeviceKeyButton are visited. Each one is set, touched keys to 1
    // and the rest to 0, so a drag replaces the earlier selection.
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (child->GetClass() != QLatin1String("DeviceKeyButton")) continue;
        auto* key = static_cast<CDeviceKeyButtonUI*>(child);
        key->SetSelectMark(m_rcSelect.intersects(key->GetPos()) ? 1 : 0);
    }
    Invalidate();
    if (m_pManager) m_pManager->SendNotify(this, "click_select_end");
}

void CSelectPanelUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            // A press on a disabled panel starts nothing, but moves and releases are still handled
            // here and not passed to the base class.
            if (IsEnabled()) BeginPress(event.ptMouse);
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_bPressing || m_bDragging) DragTo(event.ptMouse);
            return;
        case UIEVENT_BUTTONUP:
            m_bPressing = false;
            if (m_bDragging) EndDrag();  // a click without a drag changes nothing
            return;
        default:
            break;
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CSelectPanelUI::childEvent(QChildEvent* event) {
    CVerticalLayoutUI::childEvent(event);
    QObject* child = event->child();
    // Every widget child except the band gets the filter, so presses on keys are seen here; a
    // removed child loses the filter.
    if (event->added() && child != m_band && child->isWidgetType())
        child->installEventFilter(this);
    else if (event->removed())
        child->removeEventFilter(this);
}

QPoint CSelectPanelUI::WindowPoint(QWidget* child, const QPointF& localPoint) const {
    QWidget* top = window();
    const QPoint local = localPoint.toPoint();
    // A child that is the window itself already reports window coordinates, so its point is used
    // as it is.
    return top && top != child ? child->mapTo(top, local) : local;
}

bool CSelectPanelUI::eventFilter(QObject* watched, QEvent* event) {
    auto* child = qobject_cast<QWidget*>(watched);
    // For a disabled panel or a watched object that is not a widget, every event goes on
    // untouched.
    if (!child || !IsEnabled()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The key takes its press as ever; only a move past a click's reach makes a drag.
            if (e->button() == Qt::LeftButton) BeginPress(WindowPoint(child, e->position()));
            return false;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!m_bPressing || !(e->buttons() & Qt::LeftButton)) return false;
            const QPoint at = WindowPoint(child, e->position());
            // Until the pointer has moved the start-drag distance from the press, measured as
            // Manhattan length, the move belongs to the key.
            if (!m_bDragging &&
                (at - m_ptStart).manhattanLength() < QApplication::startDragDistance())
                return false;
            // On the first move of a drag, the key's press is cancelled. That move and every later
            // move of the drag is consumed.
            if (!m_bDragging)
                if (auto* key = dynamic_cast<CControlUI*>(child)) key->CancelPress();
            DragTo(at);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton) return false;
            m_bPressing = false;
            // A release after no drag passes on to the key, which then takes it as its click.
            if (!m_bDragging) return false;
            // The drag ends here; the key under the press must not take it for a click.
            EndDrag();
            return true;
        }
        default:
            return false;
    }
}
