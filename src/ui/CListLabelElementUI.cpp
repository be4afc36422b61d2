#include "ui/CListLabelElementUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"

CListLabelElementUI::CListLabelElementUI() {
    UpdateFocusPolicy();
}

QString CListLabelElementUI::GetClass() const {
    return QStringLiteral("ListLabelElement");
}

void* CListLabelElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ListLabelElement") || name == QLatin1String("ListItem")) return this;
    return CLabelUI::GetInterface(name);
}

bool CListLabelElementUI::Select(bool select, bool triggerEvent) {
    if (select == m_bSelected) return true;
    m_bSelected = select;
    if (select && m_pOwner && m_pOwner->GetCurSel() != m_iIndex)
        m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
    Invalidate();
    return true;
}

bool CListLabelElementUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_ITEMACTIVATE);
    return true;
}

QSize CListLabelElementUI::EstimateSize(const QSize& available) {
    QSize sz = CLabelUI::EstimateSize(available);
    if (sz.height() == 0 && m_pOwner) sz.setHeight(Scale(m_pOwner->GetListInfo()->nItemHeight));
    return sz;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    ListItem::DoEvent(this, this, event, m_uButtonState);
}

void CListLabelElementUI::PaintBkColor(QPainter& p) {
    ListItem::PaintBk(p, this, this, m_uButtonState);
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
