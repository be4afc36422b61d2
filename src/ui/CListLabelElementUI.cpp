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

void CListLabelElementUI::PaintText(QPainter& p) {
    TListInfoUI fallback;
    const TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : &fallback;
    const TInsets pad = m_pManager ? m_pManager->Scale(info->rcTextPadding) : info->rcTextPadding;
    const QRect rc = m_rcItem.adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
    const int font = m_iFont >= 0 ? m_iFont : info->nFont;
    CRenderEngine::DrawText(p, m_pManager, rc, GetText(),
                            ListItem::TextColor(this, this, m_uButtonState), font,
                            info->uTextStyle);
}
