#pragma once
// A user's actions on named controls, without pointer positions: what the automation interface
// and tests need. Each one sends the notifications the real input would.
#include <QString>
#include <QVariantMap>

class CControlUI;
class CPaintManagerUI;

namespace UIActions {

// The first visible control of that name in tree order (null when none).
CControlUI* FindVisible(CPaintManagerUI* manager, const QString& name);
// A press and release of the left button over the control's centre.
bool Click(CControlUI* control);
// Option or check box to a state, as clicks would (nothing when already there).
bool SetChecked(CControlUI* control, bool on);
// Item `index` of a combo or list.
bool Select(CControlUI* control, int index);
// A slider dragged to `value`: "movevaluechanged" (when the slider sends them) and
// "valuechanged".
bool SetValue(CControlUI* control, int value);
// Focus an edit, replace its text, leave it: "setfocus", "textchanged", "killfocus".
bool SetText(CControlUI* control, const QString& text);
// What a test may read of a control: class, text, tooltip, userdata, visible, enabled, and
// where they apply selected, value, min, max, cursel (combo, list, tab layout), items, bkcolor.
QVariantMap Describe(CControlUI* control);

}  // namespace UIActions
