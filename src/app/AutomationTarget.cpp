/*
 * Lets an automation client drive the UI by window class name and control name: list open windows,
 * find a control, then click it, toggle it, select an item, set a value or text, send a
 * notification, describe it or save a screenshot. FindWindow and FindControl are the base for
 * every action. Input actions go through FindForInput, which first scrolls the control into view.
 * Notify and Control use FindControl directly and scroll nothing. Windows are always searched
 * newest first, so the latest window of a class is the one acted on.
 */
#include "app/AutomationTarget.h"

#include <QBuffer>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include "app/CDeviceOptionUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/UIActions.h"
#include "ui/WindowImplBase.h"

namespace {

// A window counts as open only when it has a widget and that widget is visible.
bool IsOpen(CWindowWnd* w) {
    return w && w->GetHWND() && w->GetHWND()->isVisible();
}

}  // namespace

// Example: windows A, B, C were opened in that order and all are visible, with A active. The
// reverse walk gives C, B, A; moving the active one to the front gives A, C, B.
QStringList AutomationTarget::Windows() {
    QStringList names;
    const QList<CWindowWnd*> all = CWindowWnd::GetWindows();
    // Newer windows open above older ones; the active one is topmost of all.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (IsOpen(*it)) names.append((*it)->GetWindowClassName());
    // Names are matched as strings, so removeOne drops the first entry with the active window's
    // class name before that name is put at the front.
    for (CWindowWnd* w : all)
        if (IsOpen(w) && w->GetHWND()->isActiveWindow()) {
            names.removeOne(w->GetWindowClassName());
            names.prepend(w->GetWindowClassName());
            break;
        }
    return names;
}

CWindowWnd* AutomationTarget::FindWindow(const QString& window) const {
    // An empty window name means the main window, but only once its widget exists.
    if (window.isEmpty()) return m_pMainWnd && m_pMainWnd->GetHWND() ? m_pMainWnd : nullptr;
    const QList<CWindowWnd*> all = CWindowWnd::GetWindows();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->GetHWND() && (*it)->GetWindowClassName() == window) return *it;
    return nullptr;
}

CControlUI* AutomationTarget::FindControl(const QString& window, const QString& control) const {
    // A window that is not a WindowImplBase has no paint manager to search, so it yields null here
    // like a missing window.
    auto* w = dynamic_cast<WindowImplBase*>(FindWindow(window));
    if (!w || control.isEmpty()) return nullptr;
    CPaintManagerUI* pm = w->GetPaintManager();
    // A visible control of that name is preferred over a hidden one.
    if (CControlUI* shown = UIActions::FindVisible(pm, control)) return shown;
    // None shown: the first of that name still answers (a hidden control reads as such).
    CControlUI* root = pm->GetRoot();
    return root ? root->FindControl([&](CControlUI* c) { return c->GetName() == control; })
                : nullptr;
}

CControlUI* AutomationTarget::FindForInput(const QString& window, const QString& control) const {
    CControlUI* c = FindControl(window, control);
    // A user scrolls to a control before using it: every scrolled box on its way shows it.
    QWidget* child = c;
    // `child` always trails `p` by one level. Each container with a vertical scroll bar, from the
    // innermost outward, is asked to show the branch that holds the control.
    for (QWidget* p = c ? c->parentWidget() : nullptr; p; child = p, p = p->parentWidget())
        if (auto* box = dynamic_cast<CContainerUI*>(p); box && box->GetVerticalScrollBar())
            box->EnsureVisible(dynamic_cast<CControlUI*>(child));
    return c;
}

bool AutomationTarget::Click(const QString& window, const QString& control) {
    CControlUI* c = FindForInput(window, control);
    return c && c->Activate();
}

bool AutomationTarget::SetChecked(const QString& window, const QString& control, bool on) {
    auto* option = dynamic_cast<COptionUI*>(FindForInput(window, control));
    if (!option) return false;
    // Activate is called only when the state differs. Success means the state now matches `on`,
    // not merely that Activate returned true.
    if (option->IsSelected() != on && !option->Activate()) return false;
    return option->IsSelected() == on;
}

bool AutomationTarget::Select(const QString& window, const QString& control, int index) {
    CControlUI* c = FindForInput(window, control);
    if (auto* combo = dynamic_cast<CComboUI*>(c)) {
        // An index outside 0 to count minus 1 returns false before the control is touched.
        if (index < 0 || index >= combo->GetCount()) return false;
        return combo->SelectItem(index);
    }
    if (auto* list = dynamic_cast<CListUI*>(c)) {
        if (index < 0 || index >= list->GetCount()) return false;
        return list->SelectItem(index);
    }
    return false;
}

bool AutomationTarget::SetValue(const QString& window, const QString& control, int value) {
    auto* slider = dynamic_cast<CSliderUI*>(FindForInput(window, control));
    // A disabled slider refuses. Otherwise the value is handed over as given, and the call reports
    // true whatever the slider does with it.
    if (!slider || !slider->IsEnabled()) return false;
    slider->SetValueByUser(value);
    return true;
}

bool AutomationTarget::SetText(const QString& window, const QString& control, const QString& text) {
    // Focus, replace, leave: "textchanged" then "killfocus", as a person typing would.
    CControlUI* edit = FindForInput(window, control);
    if (!edit || !edit->IsEnabled()) return false;
    return UIActions::SetText(edit, text);
}

bool AutomationTarget::Notify(const QString& window, const QString& type, const QString& control,
                              int wParam) {
    CControlUI* c = FindControl(window, control);
    if (!c || !c->GetManager() || type.isEmpty()) return false;
    // The cast goes through unsigned so a negative value zero-extends: -1 arrives as 0xFFFFFFFF
    // rather than all bits set in a wider WPARAM.
    c->GetManager()->SendNotify(c, type, static_cast<WPARAM>(static_cast<unsigned>(wParam)));
    return true;
}

QVariantMap AutomationTarget::Control(const QString& window, const QString& control) {
    CControlUI* c = FindControl(window, control);
    // Describe is called even when no control was found.
    QVariantMap m = UIActions::Describe(c);
    // A switcher entry is selected when its device is.
    if (auto* entry = dynamic_cast<CDeviceOptionUI*>(c)) m["selected"] = entry->IsDeviceSelected();
    return m;
}

bool AutomationTarget::Screenshot(const QString& window, const QString& path) {
    CWindowWnd* w = FindWindow(window);
    if (!w || !w->GetHWND() || path.isEmpty()) return false;
    const QPixmap shot = w->GetHWND()->grab();
    if (shot.isNull()) return false;
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed grab or
    // save leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!shot.save(&file, "PNG")) return false;
    return file.commit();
}
