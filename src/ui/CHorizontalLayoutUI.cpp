/*
 * Lays out a row of children in two passes. The first pass asks each visible, non-floating child
 * for its size and totals the fixed widths, the minimum widths of children that gave no width,
 * their padding and the gaps between them. The second pass shares what is left among those
 * stretchable children in order and places every child left to right. Heights are clamped to the
 * client height less vertical padding and aligned by the vertical child alignment. The return
 * value is the taller of the client height and the tallest child with its padding.
 */
#include "ui/CHorizontalLayoutUI.h"

QString CHorizontalLayoutUI::GetClass() const {
    return QStringLiteral("HorizontalLayout");
}
void* CHorizontalLayoutUI::GetInterface(const QString& name) {
    if (name == QLatin1String("HorizontalLayout")) return this;
    return CContainerUI::GetInterface(name);
}

int CHorizontalLayoutUI::LayoutChildren(const QRect& client) {
    int fixed = 0, shared = 0, count = 0;
    QList<QSize> sizes;
    sizes.reserve(m_items.size());
    for (CControlUI* c : m_items) {
        QSize sz;
        if (!c->IsFloat() && c->IsVisible()) {
            const TInsets pad = c->GetPadding();
            // The child is offered the full row width and the client height less its own vertical
            // padding.
            sz = c->EstimateSize(QSize(client.width(), client.height() - pad.top - pad.bottom));
            if (sz.width() > 0)
                fixed += Clamp(sz.width(), c->GetMinWidth(), c->GetMaxWidth());
            else {
                // A width of zero or less means the child stretches, so only its minimum width
                // counts toward the fixed total.
                ++shared;
                fixed += c->GetMinWidth();
            }
            fixed += pad.left + pad.right;
            ++count;
        }
        // Hidden and floating children still get an empty entry, so that sizes stays indexed like
        // m_items.
        sizes.append(sz);
    }
    const int gap = GetChildPadding();
    if (count > 1) fixed += gap * (count - 1);
    // rest is never negative: in an overfull row, stretched children get only their minimum width.
    int rest = qMax(0, client.width() - fixed);
    int x = client.left();
    // Fixed-width children that leave room over: "childalign" places the whole row.
    if (shared == 0 && rest > 0) {
        if (m_uChildAlign & DT_CENTER) x += rest / 2;
        else if (m_uChildAlign & DT_RIGHT) x += rest;
    }
    int sharedLeft = shared;
    int bottom = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        CControlUI* c = m_items[i];
        if (c->IsFloat() || !c->IsVisible()) continue;
        const TInsets pad = c->GetPadding();
        const QSize sz = sizes[i];
        int w;
        if (sz.width() > 0) {
            w = Clamp(sz.width(), c->GetMinWidth(), c->GetMaxWidth());
        } else {
            // Each stretched child gets an equal share of what remains. For example, with rest 100
            // and three such children the widths past the minimum are 33, then 67/2 = 33, then 34.
            const int part = sharedLeft > 0 ? rest / sharedLeft : 0;
            w = Clamp(c->GetMinWidth() + part, c->GetMinWidth(), c->GetMaxWidth());
            // Only the width actually given past the minimum is taken away, so a child capped by
            // its max width leaves the remainder to the children after it.
            rest -= w - c->GetMinWidth();
            --sharedLeft;
        }
        const int avail = client.height() - pad.top - pad.bottom;
        int h = sz.height() > 0
                    ? Clamp(qMin(sz.height(), qMax(avail, 0)), c->GetMinHeight(), c->GetMaxHeight())
                    : Clamp(avail, c->GetMinHeight(), c->GetMaxHeight());
        // The vertical scroll offset moves every child up by the same amount.
        int y = client.top() + pad.top - m_scrollY;
        if (m_uChildVAlign & DT_VCENTER)
            y += (avail - h) / 2;
        else if (m_uChildVAlign & DT_BOTTOM)
            y += avail - h;
        x += pad.left;
        c->setGeometry(x, y, w, h);
        x += w + pad.right + gap;
        bottom = qMax(bottom, pad.top + h + pad.bottom);
    }
    return qMax(bottom, client.height());
}
