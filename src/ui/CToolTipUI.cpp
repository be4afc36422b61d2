/*
 * Keeps one tooltip window, created lazily and held by a guarded pointer, and reuses it for every
 * tip. Present measures the word-wrapped text and places the window near the pointer within the
 * screen. It then watches the owner and the whole application for events that end the tip, and
 * starts the expiry timer. Dismiss undoes each of these steps, and Show, Hide and Shown are the
 * static entry points.
 */
#include "ui/CToolTipUI.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/UIUtils.h"

namespace {

// The look of the menus and drop-downs: their panel, their outline, their text.
constexpr DWORD kTipBack = 0xFF1C2028;
constexpr DWORD kTipBorder = 0xFF2C333F;
constexpr DWORD kTipText = 0xFFE6E9EE;
// A tip is read, not studied: it goes by itself after this long, as the desktop's does.
constexpr int kShownMs = 10000;

class ToolTipWindow : public QWidget {
public:
    ToolTipWindow()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        // The translucent background lets the rounded corners show. The window does not activate,
        // and mouse events pass through it to what lies beneath.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_expiry.setSingleShot(true);
        QObject::connect(&m_expiry, &QTimer::timeout, this, [this] { Dismiss(); });
    }

    void Present(CControlUI* owner, const QPoint& globalPos, const QString& text) {
        CPaintManagerUI* pm = owner->GetManager();
        // Without a paint manager, sizes are used unscaled.
        auto scale = [pm](int v) { return pm ? pm->Scale(v) : v; };
        m_text = text;
        m_font = pm ? pm->GetFont(-1) : owner->font();
        m_pad = QSize(scale(10), scale(6));
        m_radius = scale(8);
        m_border = qMax(1, scale(1));
        const QFontMetrics fm(m_font);
        // Text wraps at 320 scaled units; the huge height leaves the box free to grow downward.
        const QRect textBox =
            fm.boundingRect(QRect(0, 0, scale(320), 100000), Qt::TextWordWrap, text);
        const QSize size(textBox.width() + 2 * m_pad.width() + 2,
                         textBox.height() + 2 * m_pad.height());
        // Below and a little right of the pointer, as tips sit; above it where the screen ends.
        QPoint at = globalPos + QPoint(scale(2), scale(18));
        if (QScreen* screen = QApplication::screenAt(globalPos)) {
            const QRect avail = screen->availableGeometry();
            // Example: screen right 1919, tip at x 1800 and 200 wide moves to x 1719. A tip that
            // runs off the bottom flips above the pointer instead.
            if (at.x() + size.width() > avail.right()) at.setX(avail.right() - size.width());
            if (at.y() + size.height() > avail.bottom())
                at.setY(globalPos.y() - scale(6) - size.height());
            // Clamping to the left edge comes last, so a tip wider than the room left still starts
            // on screen.
            at.setX(qMax(at.x(), avail.left()));
        }
        // Only a change of owner moves the filter. The old owner's Leave or Hide then no longer
        // dismisses a tip that belongs to someone else.
        if (m_owner != owner) {
            if (m_owner) m_owner->removeEventFilter(this);
            m_owner = owner;
            owner->installEventFilter(this);
        }
        setGeometry(QRect(at, size));
        update();
        // The application-wide filter is installed only when the window becomes visible, and
        // Dismiss removes it.
        if (!isVisible()) {
            qApp->installEventFilter(this);
            show();
        }
        // Restarting the timer gives a replaced text the full time again.
        m_expiry.start(kShownMs);
    }

    void Dismiss() {
        m_expiry.stop();
        qApp->removeEventFilter(this);
        if (m_owner) m_owner->removeEventFilter(this);
        m_owner = nullptr;
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting by half the border keeps the stroke inside the widget.
        const qreal half = m_border / 2.0;
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius,
                             m_radius);
        p.fillPath(panel, UIUtils::ToQColor(kTipBack));
        p.setPen(QPen(UIUtils::ToQColor(kTipBorder), m_border));
        p.drawPath(panel);
        p.setFont(m_font);
        p.setPen(UIUtils::ToQColor(kTipText));
        p.drawText(rect().adjusted(m_pad.width(), m_pad.height(), -m_pad.width(), -m_pad.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Leave:
            case QEvent::Hide:
                // The application filter also sees other widgets leave and hide, so only the
                // owner's events count. A press, key or wheel anywhere dismisses the tip.
                // Returning false lets every event reach its target.
                if (watched == m_owner) Dismiss();
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::Wheel:
                Dismiss();
                break;
            default:
                break;
        }
        return false;
    }

private:
    // QPointer turns null when the owner is destroyed, so Dismiss never touches a freed control.
    QPointer<CControlUI> m_owner;
    QTimer m_expiry;
    QString m_text;
    QFont m_font;
    QSize m_pad;
    int m_radius = 8;
    int m_border = 1;
};

// A function-local static holds the one window. If that widget is deleted the pointer becomes
// null, and the next Show creates a new one.
QPointer<ToolTipWindow>& Tip() {
    static QPointer<ToolTipWindow> tip;
    return tip;
}

}  // namespace

void CToolTipUI::Show(CControlUI* owner, const QPoint& globalPos, const QString& text) {
    // A null owner or empty text hides any tip showing.
    if (!owner || text.isEmpty()) return Hide();
    if (!Tip()) Tip() = new ToolTipWindow;
    Tip()->Present(owner, globalPos, text);
}

void CToolTipUI::Hide() {
    if (Tip()) Tip()->Dismiss();
}

QWidget* CToolTipUI::Shown() {
    // Null while the window is hidden as well as before one exists.
    return Tip() && Tip()->isVisible() ? Tip().data() : nullptr;
}
