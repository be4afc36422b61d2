#include "ui/UITextFit.h"

#include <QFontMetricsF>

#include "ui/CContainerUI.h"
#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"

namespace {

// Antialiasing spreads an edge over a pixel; half of one outside the room is not a cut.
constexpr qreal kTolerance = 0.5;

// What of the control can show: its rectangle less what each container around it cuts.
QRect ShownPart(CControlUI* control) {
    QRect shown(QPoint(0, 0), control->size());
    // Inside a vertically scrolled box, what lies above or below its view is out of sight,
    // not cut: from there on only the sides clip.
    bool scrolled = false;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        const QRect r(control->mapFrom(w, QPoint(0, 0)), w->size());
        auto* box = dynamic_cast<CContainerUI*>(w);
        scrolled = scrolled || (box && box->GetVerticalScrollBar());
        if (scrolled)
            shown.setCoords(qMax(shown.left(), r.left()), shown.top(), qMin(shown.right(), r.right()),
                            shown.bottom());
        else
            shown &= r;
        if (w->isWindow()) break;
    }
    return shown;
}

// Where the pixels of a text laid out as `l` land.
QRectF InkOf(const TTextLayoutUI& l, bool* elided) {
    const QFontMetricsF fm(l.font);
    const QRectF room(l.rect);
    int hAlign = Qt::AlignLeft;
    if (l.style & DT_CENTER)
        hAlign = Qt::AlignHCenter;
    else if (l.style & DT_RIGHT)
        hAlign = Qt::AlignRight;
    auto top = [&](qreal height) {
        if (l.style & DT_VCENTER) return room.top() + (room.height() - height) / 2;
        if (l.style & DT_BOTTOM) return room.bottom() - height;
        return room.top();
    };
    if ((l.style & DT_WORDBREAK) || l.text.contains(QLatin1Char('\n'))) {
        // Whole lines: a block of text is judged by its line boxes.
        const int wrap = (l.style & DT_WORDBREAK) ? int(Qt::TextWordWrap) : 0;
        const QRectF block = fm.boundingRect(QRectF(0, 0, room.width(), 1e6), hAlign | wrap, l.text);
        return QRectF(room.left() + block.left(), top(block.height()), block.width(),
                      block.height());
    }
    const qreal advance = fm.horizontalAdvance(l.text);
    *elided = (l.style & DT_END_ELLIPSIS) && advance > room.width();
    qreal left = room.left();
    if (hAlign == Qt::AlignHCenter)
        left += (room.width() - advance) / 2;
    else if (hAlign == Qt::AlignRight)
        left = room.right() - advance;
    // A single line is judged by its glyphs: the line box holds room for accents and
    // descenders that a text may not have.
    const qreal baseline = top(fm.height()) + fm.ascent();
    const QRectF glyphs = fm.tightBoundingRect(l.text);
    return QRectF(left, baseline + glyphs.top(), advance, glyphs.height());
}

bool Inside(const QRectF& ink, const QRectF& room) {
    return ink.left() >= room.left() - kTolerance && ink.top() >= room.top() - kTolerance &&
           ink.right() <= room.right() + kTolerance && ink.bottom() <= room.bottom() + kTolerance;
}

}  // namespace

QString TextMisfit::Describe() const {
    QString where;
    for (CControlUI* c = control; c && where.isEmpty(); c = c->GetParent())
        if (!c->GetName().isEmpty())
            where = c == control ? c->GetName() : QStringLiteral("in ") + c->GetName();
    const QString window =
        control && control->GetManager() ? control->GetManager()->GetName() : QString();
    return QStringLiteral("%1 %2 (%3) \"%4\": its pixels span %5,%6 to %7,%8, room %9,%10 to %11,%12")
        .arg(window, control ? control->GetClass() : QString(), where, text)
        .arg(ink.left(), 0, 'f', 1)
        .arg(ink.top(), 0, 'f', 1)
        .arg(ink.right(), 0, 'f', 1)
        .arg(ink.bottom(), 0, 'f', 1)
        .arg(room.left())
        .arg(room.top())
        .arg(room.right() + 1)
        .arg(room.bottom() + 1);
}

QList<TextMisfit> FindTextMisfits(CControlUI* root) {
    QList<TextMisfit> misfits;
    if (!root) return misfits;
    root->FindControl([&](CControlUI* c) {
        if (!c->IsVisible() || !c->isVisibleTo(c->window()) || c->size().isEmpty()) return false;
        const QRect shown = ShownPart(c);
        for (const TTextLayoutUI& l : c->GetTextLayouts()) {
            bool elided = false;
            const QRectF ink = InkOf(l, &elided);
            const QRect room = l.rect & shown;
            if (elided || !Inside(ink, QRectF(room))) misfits.append({c, l.text, ink, room});
        }
        return false;
    });
    return misfits;
}
