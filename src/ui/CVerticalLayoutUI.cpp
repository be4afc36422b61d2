/*
 * Stacks the visible, non-floating children from top to bottom inside the client rectangle. The
 * first pass asks each child for its size and adds up fixed heights, the minimums of children that
 * reported no height, paddings and gaps. The second pass hands the remainder out among those
 * shared children and places each child horizontally by the child alignment. The returned value is
 * the height the column used, measured from the unscrolled top.
 */
#include "ui/CVerticalLayoutUI.h"

QString CVerticalLayoutUI::GetClass() const {
    return QStringLiteral("VerticalLayout");
}
void* CVerticalLayoutUI::GetInterface(const QString& name) {
    if (name == QLatin1String("VerticalLayout")) return this;
    return CContainerUI::GetInterface(name);
}

int CVerticalLayoutUI::LayoutChildren(const QRect& client) {
    int fixed = 0, shared = 0, count = 0;
    QList<QSize> sizes;
    sizes.reserve(m_items.size());
    for (CControlUI* c : m_items) {
        QSize sz;
        if (!c->IsFloat() && c->IsVisible()) {
            const TInsets pad = c->GetPadding();
            sz = c->EstimateSize(QSize(client.width() - pad.left - pad.right, client.height()));
            if (sz.height() > 0)
                fixed += Clamp(sz.height(), c->GetMinHeight(), c->GetMaxHeight());
            else {
                ++shared;
                fixed += c->GetMinHeight();
            }
            fixed += pad.top + pad.bottom;
            ++count;
        }
        // This is appended for every child, skipped ones included, so sizes stays index-aligned
        // with m_items for the second loop.
        sizes.append(sz);
    }
    const int gap = GetChildPadding();
    if (count > 1) fixed += gap * (count - 1);
    int rest = qMax(0, client.height() - fixed);
    int y = client.top() - m_scrollY;
    // Fixed-height children that leave room over: "childvalign" places the whole column.
    if (shared == 0 && rest > 0) {
        if (m_uChildVAlign & DT_VCENTER) y += rest / 2;
        else if (m_uChildVAlign & DT_BOTTOM) y += rest;
    }
    int sharedLeft = shared;
    for (int i = 0; i < m_items.size(); ++i) {
        CControlUI* c = m_items[i];
        if (c->IsFloat() || !c->IsVisible()) continue;
        const TInsets pad = c->GetPadding();
        const QSize sz = sizes[i];
        int h;
        if (sz.height() > 0) {
            h = Clamp(sz.height(), c->GetMinHeight(), c->GetMaxHeight());
        } else {
            // Each shared child takes an equal part of what is left, recomputed after every clamp.
            // With rest 100 and three shared children, the first is offered 33. If its max height
            // cuts that to 20 extra, rest becomes 80 and the next two get 40 each.
            const int part = sharedLeft > 0 ? rest / sharedLeft : 0;
            h = Clamp(c->GetMinHeight() + part, c->GetMinHeight(), c->GetMaxHeight());
            rest -= h - c->GetMinHeight();
            --sharedLeft;
        }
        const int avail = client.width() - pad.left - pad.right;
        int w = sz.width() > 0
                    ? Clamp(qMin(sz.width(), qMax(avail, 0)), c->GetMinWidth(), c->GetMaxWidth())
                    : Clamp(avail, c->GetMinWidth(), c->GetMaxWidth());
        int x = client.left() + pad.left;
        if (m_uChildAlign & DT_CENTER)
            x += (avail - w) / 2;
        else if (m_uChildAlign & DT_RIGHT)
            x += avail - w;
        y += pad.top;
        c->setGeometry(x, y, w, h);
        y += h + pad.bottom + gap;
    }
    // Removing the trailing gap and the scroll offset gives the content height, which includes any
    // childvalign offset.
    return y - gap - (client.top() - m_scrollY);
}
