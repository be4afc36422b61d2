#include "ui/CListContainerElementUI.h"

#include "ui/CPaintManagerUI.h"

CListContainerElementUI::CListContainerElementUI() {
    UpdateFocusPolicy();
}

QString CListContainerElementUI::GetClass() const {
    return QStringLiteral("ListContainerElement");
}

void* CListContainerElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ListContainerElement") || name == QLatin1String("ListItem"))
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

bool CListContainerElementUI::Select(bool select, bool triggerEvent) {
    if (select == m_bSelected) return true;
    m_bSelected = select;
    if (select && m_pOwner && m_pOwner->GetCurSel() != m_iIndex)
        m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
    Invalidate();
    return true;
}

bool CListContainerElementUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_ITEMACTIVATE);
    return true;
}

QSize CListContainerElementUI::EstimateSize(const QSize& available) {
    QSize sz = CHorizontalLayoutUI::EstimateSize(available);
    if (sz.height() == 0 && m_pOwner) sz.setHeight(Scale(m_pOwner->GetListInfo()->nItemHeight));
    return sz;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    ListItem::DoEvent(this, this, event, m_uButtonState);
}

void CListContainerElementUI::PaintBkColor(QPainter& p) {
    ListItem::PaintBk(p, this, this, m_uButtonState);
}
