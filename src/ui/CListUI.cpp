/*
 * Keeps a vertical list of items, telling each one its index and owner, and tracks the current
 * selection index across inserts, removals and selection calls. Single selection clears every
 * item's mark and then marks one, scrolls to it and sends "itemselect" with the new and old index.
 * Multi selection adds marks without clearing the others. The Up and Down keys move the single
 * selection.
 */
#include "ui/CListUI.h"

#include <algorithm>

#include "ui/CPaintManagerUI.h"

CListUI::CListUI() {
    EnableScrollBar(true);
    // By default there is a 2-pixel gap between items.
    m_iChildPadding = 2;
    UpdateFocusPolicy();
}

QString CListUI::GetClass() const {
    return QStringLiteral("List");
}

void* CListUI::GetInterface(const QString& name) {
    if (name == QLatin1String("List") || name == QLatin1String("IListOwner")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CListUI::Reindex(int from) {
    // A negative start is treated as zero.
    for (int i = std::max(from, 0); i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i))) {
            item->SetIndex(i);
            item->SetOwner(this);
        }
}

bool CListUI::AddAt(CControlUI* control, int index) {
    // The owner first: an element takes its height from the list's item settings.
    if (auto* item = dynamic_cast<IListItemUI*>(control)) item->SetOwner(this);
    if (!CVerticalLayoutUI::AddAt(control, index)) return false;
    const int at = GetItemIndex(control);
    // An insert at or before the current item pushes it down one place. For example, with the
    // current item at 2, an insert at 1 makes it 3.
    if (m_iCurSel >= at && at >= 0 && GetCount() > 1) ++m_iCurSel;
    // Indices before the insert point are unchanged, so renumbering starts there.
    Reindex(at);
    Relayout();
    return true;
}

bool CListUI::RemoveAt(int index, bool doNotDestroy) {
    if (!CVerticalLayoutUI::RemoveAt(index, doNotDestroy)) return false;
    // Removing the current item leaves nothing selected, and removing an earlier item shifts the
    // current index up by one.
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    Reindex();
    return true;
}

void CListUI::RemoveAll() {
    m_iCurSel = -1;
    CVerticalLayoutUI::RemoveAll();
}

bool CListUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
    // Re-selecting the current index returns at once, with no notification.
    if (index == m_iCurSel) return true;
    const int old = m_iCurSel;
    // Clear every mark: after a multi-selection more than the current item may carry one.
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i)); item && item->IsSelected())
            item->Select(false, false);
    // A negative index clears every mark and returns false.
    if (index < 0) {
        m_iCurSel = -1;
        return false;
    }
    CControlUI* control = GetItemAt(index);
    auto* item = dynamic_cast<IListItemUI*>(control);
    // If the target is not a list item, or is hidden or disabled, the list is left with no
    // selection.
    if (!item || !control->IsVisible() || !control->IsEnabled()) {
        m_iCurSel = -1;
        return false;
    }
    m_iCurSel = index;
    // m_iCurSel is set first, so the item's Select sees the owner already pointing at it and does
    // not call back into SelectItem.
    item->Select(true, triggerEvent);
    EnsureVisible(control);
    if (takeFocus) control->SetFocus();
    if (triggerEvent && m_pManager)
        m_pManager->SendNotify(this, UINOTIFY_ITEMSELECT, static_cast<WPARAM>(index), old);
    return true;
}

bool CListUI::SelectMultiItem(int index, bool takeFocus) {
    // Without multi-select this is an ordinary single selection.
    if (!m_listInfo.bMultiSelect) return SelectItem(index, takeFocus);
    CControlUI* control = GetItemAt(index);
    auto* item = dynamic_cast<IListItemUI*>(control);
    if (!item || !control->IsEnabled()) return false;
    const int old = m_iCurSel;
    m_iCurSel = index;
    // Other marks are kept, and the list does not scroll to the item.
    item->Select(true, false);
    if (takeFocus) control->SetFocus();
    if (m_pManager)
        m_pManager->SendNotify(this, UINOTIFY_ITEMSELECT, static_cast<WPARAM>(index), old);
    return true;
}

bool CListUI::UnSelectItem(int index) {
    auto* item = dynamic_cast<IListItemUI*>(GetItemAt(index));
    if (!item) return false;
    item->Select(false, false);
    // When the current item is unselected, the current index becomes the last item still marked,
    // or -1 if none is.
    if (m_iCurSel == index) {
        m_iCurSel = -1;
        for (int i = 0; i < GetCount(); ++i)
            if (auto* other = dynamic_cast<IListItemUI*>(GetItemAt(i));
                other && other->IsSelected())
                m_iCurSel = i;
    }
    return true;
}

QList<int> CListUI::GetSelectedItems() const {
    QList<int> out;
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i)); item && item->IsSelected())
            out.append(i);
    return out;
}

void CListUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled()) {
        // On the first item, Up falls through to the base handling; so does Down on the last item.
        if (event.chKey == VK_UP && m_iCurSel > 0) {
            SelectItem(m_iCurSel - 1, true);
            return;
        }
        if (event.chKey == VK_DOWN && m_iCurSel + 1 < GetCount()) {
            SelectItem(m_iCurSel + 1, true);
            return;
        }
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetAttribute(const QString& name, const QString& value) {
    // List settings are tried first. When one applies, items are laid out again and repainted.
    if (m_listInfo.SetAttribute(name, value)) {
        Relayout();
        update();
        return;
    }
    // The "header" attribute is accepted and ignored.
    if (name.compare("header", Qt::CaseInsensitive) == 0) return;  // lists here have no header
    CVerticalLayoutUI::SetAttribute(name, value);
}
