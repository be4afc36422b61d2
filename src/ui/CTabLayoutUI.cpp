/*
 * Keeps exactly one child visible, the one at m_iCurSel, and keeps that index right as children
 * come and go. AddAt makes the first visible child current and hides the others, shifting the
 * index when a child is inserted before it. SelectItem shows only the chosen child, relayouts and
 * may send "tabselect". A "selectedid" read before its child exists waits in m_pendingSel until
 * AddAt places a child at that index.
 */
#include "ui/CTabLayoutUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/UIUtils.h"

QString CTabLayoutUI::GetClass() const {
    return QStringLiteral("TabLayout");
}
void* CTabLayoutUI::GetInterface(const QString& name) {
    if (name == QLatin1String("TabLayout")) return this;
    return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) return false;
    // Only a child that is visible itself can become the first selection; hidden ones stay hidden.
    if (m_iCurSel < 0 && control->IsOwnVisible()) {
        m_iCurSel = GetItemIndex(control);
    } else {
        // Inserting at or before the current page moves it right: current 2 with a child inserted
        // at 1 becomes 3.
        if (m_iCurSel >= 0 && GetItemIndex(control) <= m_iCurSel && GetCount() > 1 &&
            GetItemAt(m_iCurSel) != control)
            ++m_iCurSel;
        control->SetVisible(false);
    }
    if (m_pendingSel >= 0 && GetItemIndex(control) == m_pendingSel) {
        m_pendingSel = -1;
        // A pending selection applies without a notification.
        SelectItem(GetItemIndex(control), false);
    }
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
    // The index is read before the base Remove, which may destroy the control.
    const int index = GetItemIndex(control);
    if (index < 0) return false;
    const bool wasCurrent = index == m_iCurSel;
    if (!CContainerUI::Remove(control, doNotDestroy)) return false;
    if (wasCurrent) {
        // Resetting to -1 first stops SelectItem(0) from returning early when the removed page was
        // index 0.
        m_iCurSel = -1;
        if (GetCount() > 0) SelectItem(0, false);
    } else if (index < m_iCurSel) {
        // A page removed before the current one shifts the current index left by one.
        --m_iCurSel;
    }
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index, bool triggerEvent) {
    if (index < 0 || index >= GetCount()) return false;
    // Reselecting the current page changes nothing and still counts as success.
    if (index == m_iCurSel) return true;
    const int old = m_iCurSel;
    m_iCurSel = index;
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == index);
    Relayout();
    if (triggerEvent && m_pManager)
        m_pManager->SendNotify(this, UINOTIFY_TABSELECT, static_cast<WPARAM>(index), old);
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control, bool triggerEvent) {
    return SelectItem(GetItemIndex(control), triggerEvent);
}

void CTabLayoutUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "selectedid") {
        const int index = UIUtils::ParseInt(value, 0);
        // Children may not be there yet while the skin is read; Add keeps the choice.
        if (index >= 0 && index < GetCount())
            SelectItem(index, false);
        else
            m_pendingSel = index;
    } else if (n == "animation_direction" || n == "animation") {
        // Pages switch at once.
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}
