/*
 * Drives controls the way a user's input would, but without pointer positions. FindVisible locates
 * a control by name, and the setters check the control's type and state, returning false instead
 * of acting when it cannot take the action. SetValue and SetText send their notifications
 * themselves through the control's paint manager, in the order a drag or an edit session produces
 * them. Describe reads back a map of a control's state for tests to compare.
 */
#include "ui/UIActions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"

namespace UIActions {

CControlUI* FindVisible(CPaintManagerUI* manager, const QString& name) {
    if (!manager || !manager->GetRoot() || name.isEmpty()) return nullptr;
    return manager->GetRoot()->FindControl([&](CControlUI* c) {
        // The name is checked first; only a match walks its parent chain, so a control hidden
        // through any ancestor is passed over.
        if (c->GetName() != name) return false;
        for (CControlUI* p = c; p; p = p->GetParent())
            if (!p->IsVisible()) return false;
        return true;
    });
}

bool Click(CControlUI* control) {
    if (!control || !control->IsVisible() || !control->IsEnabled()) return false;
    // The centre in the control's own coordinates: a 100×40 control is pressed at (50,20). The
    // global point is derived from it for handlers that read screen positions.
    const QPointF local = QRectF(QPointF(0, 0), QSizeF(control->size())).center();
    const QPointF global = control->mapToGlobal(local);
    // Straight to the control, as the pointer would reach it; it needs no window position.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    // The release reports no buttons still held, since the left one has just gone up.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    return true;
}

bool SetChecked(CControlUI* control, bool on) {
    auto* option = dynamic_cast<COptionUI*>(control);
    if (!option || !option->IsVisible() || !option->IsEnabled()) return false;
    // Already in the wanted state counts as success and sends nothing.
    if (option->IsSelected() == on) return true;
    // A selected group member cannot be cleared by clicking it.
    if (!on && !option->GetGroup().isEmpty()) return false;
    // Activation stands in for the click that toggles the option.
    return option->Activate();
}

bool Select(CControlUI* control, int index) {
    if (!control || !control->IsEnabled()) return false;
    if (auto* combo = dynamic_cast<CComboUI*>(control))
        return index >= 0 && index < combo->GetCount() && combo->SelectItem(index);
    if (auto* list = dynamic_cast<CListUI*>(control))
        return index >= 0 && index < list->GetCount() && list->SelectItem(index, true);
    // Any other class of control cannot be selected this way.
    return false;
}

bool SetValue(CControlUI* control, int value) {
    auto* slider = dynamic_cast<CSliderUI*>(control);
    if (!slider || !slider->IsEnabled()) return false;
    // Clamped first: 150 on a 0..100 slider becomes 100, and both notifications report 100.
    value = qBound(slider->GetMinValue(), value, slider->GetMaxValue());
    CPaintManagerUI* pm = slider->GetManager();
    // The value is set before "movevaluechanged" so a handler reads the new one.
    if (value != slider->GetValue() && slider->IsSendMove()) {
        slider->SetValue(value);
        if (pm) pm->SendNotify(slider, UINOTIFY_MOVEVALUECHANGED);
    }
    slider->SetValue(value);
    // The end of a drag reports the value even when it did not change.
    if (pm) pm->SendNotify(slider, UINOTIFY_VALUECHANGED);
    return true;
}

bool SetText(CControlUI* control, const QString& text) {
    auto* edit = dynamic_cast<CEditUI*>(control);
    if (!edit || !edit->IsVisible() || !edit->IsEnabled() || edit->IsReadOnly()) return false;
    CPaintManagerUI* pm = edit->GetManager();
    // Real focus when the window has it; otherwise the same notifications by hand.
    edit->SetFocus();
    // Focus may not arrive, for instance when the window is not active; this decides which path is
    // taken below.
    const bool realFocus = edit->IsFocused();
    if (!realFocus && pm) pm->SendNotify(edit, UINOTIFY_SETFOCUS);
    edit->SetTextByUser(text);
    // With real focus, the edit is left through the manager; without it, "killfocus" is sent by
    // hand below.
    if (realFocus && pm) pm->SetFocus(nullptr);
    // Drops Qt focus from the inner line edit if it still holds it.
    if (edit->IsFocused()) edit->GetLineEdit()->clearFocus();
    if (!realFocus && pm) pm->SendNotify(edit, UINOTIFY_KILLFOCUS);
    return true;
}

QVariantMap Describe(CControlUI* c) {
    QVariantMap m;
    if (!c) return m;
    m["class"] = c->GetClass();
    m["text"] = c->GetText();
    m["tooltip"] = c->GetToolTip();
    m["userdata"] = c->GetUserData();
    bool visible = true;
    // True only when the control and every ancestor are visible, unlike IsVisible alone.
    for (CControlUI* p = c; p; p = p->GetParent()) visible = visible && p->IsVisible();
    m["visible"] = visible;
    m["enabled"] = c->IsEnabled();
    m["bkcolor"] = static_cast<uint>(c->GetBkColor());
    // A control with a selected state of its own (a marked key) publishes it as a property.
    if (const QVariant marked = c->property("selected"); marked.isValid())
        m["selected"] = marked.toBool();
    // An option or list item overwrites the property value with its own selected state.
    if (auto* option = dynamic_cast<COptionUI*>(c)) m["selected"] = option->IsSelected();
    if (auto* item = dynamic_cast<IListItemUI*>(c)) m["selected"] = item->IsSelected();
    if (auto* progress = dynamic_cast<CProgressUI*>(c)) {
        m["value"] = progress->GetValue();
        m["min"] = progress->GetMinValue();
        m["max"] = progress->GetMaxValue();
    }
    auto items = [](CContainerUI* box) {
        QStringList texts;
        for (int i = 0; i < box->GetCount(); ++i) texts << box->GetItemAt(i)->GetText();
        return texts;
    };
    // A combo is tested before a list; a tab layout reports cursel but no items.
    if (auto* combo = dynamic_cast<CComboUI*>(c)) {
        m["cursel"] = combo->GetCurSel();
        m["items"] = items(combo);
    } else if (auto* list = dynamic_cast<CListUI*>(c)) {
        m["cursel"] = list->GetCurSel();
        m["items"] = items(list);
    } else if (auto* tabs = dynamic_cast<CTabLayoutUI*>(c)) {
        m["cursel"] = tabs->GetCurSel();
    }
    return m;
}

}  // namespace UIActions
