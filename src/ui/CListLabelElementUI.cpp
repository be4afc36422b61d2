/*
 * Lays out a list item's single line of text from the owner's list settings. The text padding is
 * scaled by the manager, the style comes from the owner, and the font is the item's own font if
 * set, otherwise the owner's. Painting uses this layout at the item rect, and layout reporting
 * uses it at the local rect.
 */
#include "ui/CListLabelElementUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"

QString CListLabelElementUI::GetClass() const {
    return QStringLiteral("ListLabelElement");
}

void* CListLabelElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ListLabelElement") || name == QLatin1String("ListItem")) return this;
    return CLabelUI::GetInterface(name);
}

TTextLayoutUI CListLabelElementUI::LayoutIn(const QRect& item) const {
    // The list interfaces the colours are read through do not promise constness.
    auto* self = const_cast<CListLabelElementUI*>(this);
    // An item without an owner uses default list settings.
    TListInfoUI fallback;
    const TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : &fallback;
    const TInsets pad = m_pManager ? m_pManager->Scale(info->rcTextPadding) : info->rcTextPadding;
    // A negative m_iFont means the item has no font of its own.
    const int font = m_iFont >= 0 ? m_iFont : info->nFont;
    return TTextLayoutUI{GetText(), m_pManager ? m_pManager->GetFont(font) : QFont(),
                         item.adjusted(pad.left, pad.top, -pad.right, -pad.bottom),
                         info->uTextStyle, ListItem::TextColor(self, self, m_uButtonState)};
}

QList<TTextLayoutUI> CListLabelElementUI::GetTextLayouts() const {
    const TTextLayoutUI layout = LayoutIn(rect());
    // Empty text reports no layout at all.
    if (layout.text.isEmpty()) return {};
    return {layout};
}

void CListLabelElementUI::PaintText(QPainter& p) {
    const TTextLayoutUI l = LayoutIn(m_rcItem);
    CRenderEngine::DrawText(p, l.font, l.rect, l.text, l.color, l.style);
}
