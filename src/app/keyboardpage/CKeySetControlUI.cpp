/*
 * A key-assignment panel that keeps its values in a CKeySetModel and mirrors them in named child
 * controls. Most operations copy the controls into the model's state, let the model change it,
 * then write the state back, so edits in any field survive each step. Controls are looked up by
 * name under this panel through its paint manager, so nothing is found before it is attached. Bind
 * puts a key-capture filter on the text field's line edit; captured keys go through CaptureKey,
 * then m_onCaptured.
 */
#include "app/keyboardpage/CKeySetControlUI.h"

#include <QLineEdit>

#include "app/keyboardpage/KeyCaptureFilter.h"
#include "keyboard/KeyCodeTables.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

namespace {

// Options are named key_ComBox_check_0 to key_ComBox_check_4; -1 means none is chosen.
constexpr int kModifierOptions = 5;

QString ModifierOptionName(int option) {
    return QStringLiteral("key_ComBox_check_%1").arg(option);
}

// A row outside the master table, -1 included, gives empty text.
QString MasterRowText(int row) {
    const auto table = keytables::MasterKeyTable();
    if (row < 0 || static_cast<size_t>(row) >= table.size()) return QString();
    return CResourceManager::GetInstance()->GetText(QString::fromLatin1(table[row].name));
}

}  // namespace

CKeySetControlUI::CKeySetControlUI() = default;

// Removing the filter stops the line edit from calling into this destroyed control.
CKeySetControlUI::~CKeySetControlUI() {
    // The field's line edit may outlive this control for a moment; it must not call back.
    if (m_captureField && m_captureFilter) m_captureField->removeEventFilter(m_captureFilter.get());
}

void* CKeySetControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("KeySetControl")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

// Returns null without a manager; the search covers only this panel's subtree.
CControlUI* CKeySetControlUI::Find(const char* name) const {
    if (!m_pManager) return nullptr;
    return m_pManager->FindSubControlByName(const_cast<CKeySetControlUI*>(this),
                                            QString::fromLatin1(name));
}

CComboUI* CKeySetControlUI::Combo(const char* name) const {
    CControlUI* c = Find(name);
    return c ? static_cast<CComboUI*>(c->GetInterface(QStringLiteral("Combo"))) : nullptr;
}

CEditUI* CKeySetControlUI::Edit(const char* name) const {
    CControlUI* c = Find(name);
    return c ? static_cast<CEditUI*>(c->GetInterface(QStringLiteral("Edit"))) : nullptr;
}

void CKeySetControlUI::Bind() {
    // Nothing is selected yet: the panel starts hidden.
    CopyStateToControls();
    CEditUI* field = Edit("keyset_keyboard_text_edit");
    // The filter is made once: a second Bind only rewrites the controls. Without the field or its
    // line edit, no capture is set up.
    if (!field || !field->GetLineEdit() || m_captureFilter) return;
    m_captureFilter = std::make_unique<KeyCaptureFilter>([this](ScanCode scan) {
        // m_onCaptured runs only when the model accepted the key.
        if (CaptureKey(scan.code, scan.extended) && m_onCaptured) m_onCaptured();
    });
    m_captureField = field->GetLineEdit();
    m_captureField->installEventFilter(m_captureFilter.get());
}

void CKeySetControlUI::SetDeviceType(uint16_t deviceType) {
    m_model.SetDeviceType(deviceType);
    CComboUI* combo = Combo("keyset_function_combo");
    if (!combo) return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CControlUI* item = combo->GetItemAt(i);
        // Items carry their function id as user data, so visibility follows the id and not the
        // item's place in the combo.
        const int function = item->GetUserData().toInt();
        item->SetVisible(m_model.FunctionVisible(static_cast<KeyFunction>(function)));
    }
}

void CKeySetControlUI::FillMacroList(const std::vector<std::string>& names) {
    // The model gets the count even when the combo is missing.
    m_model.SetMacroCount(names.size());
    CComboUI* combo = Combo("keyset_macro_combo");
    if (!combo) return;
    // The old entries are removed, so repeated calls do not pile them up.
    combo->RemoveAll();
    for (const std::string& name : names) {
        auto* item = new CListLabelElementUI;
        item->SetText(QString::fromStdString(name));
        combo->Add(item);
    }
}

bool CKeySetControlUI::IsPanelShown() const {
    CControlUI* panel = Find("keyset_layout");
    return panel && panel->IsVisible();
}

void CKeySetControlUI::ShowAssignment(const KeyListEntry& entry) {
    m_model.ShowAssignment(entry);
    CopyStateToControls();
}

KeyListEntry CKeySetControlUI::BuildAssignment() {
    // Reads the controls first, so edits not yet copied into the state are included.
    CopyControlsToState();
    return m_model.BuildAssignment();
}

bool CKeySetControlUI::CaptureKey(uint8_t scanCode, bool extended) {
    CopyControlsToState();
    // A refused key leaves the controls as they were; the earlier read keeps other fields' edits
    // in the state.
    if (!m_model.CaptureKey(scanCode, extended)) return false;
    CopyStateToControls();
    return true;
}

// Changes only the tab and the cycle row, leaving the other controls as the user set them.
void CKeySetControlUI::ShowChosenFunction() {
    CopyControlsToState();
    const KeySetState& s = m_model.State();
    const int function = static_cast<int>(s.function);
    if (CControlUI* c = Find("function_switch_tablayout")) {
        auto* tabs = static_cast<CTabLayoutUI*>(c->GetInterface(QStringLiteral("TabLayout")));
        if (tabs && function >= 0 && function < tabs->GetCount()) tabs->SelectItem(function, false);
    }
    if (CControlUI* cycle = Find("keyset_macro_cycle_layout"))
        cycle->SetVisible(s.macroCycleVisible);
}

void CKeySetControlUI::ChooseFunction() {
    CopyControlsToState();
    // Passes the function just read from the combo, so the model applies its rules for that
    // choice.
    m_model.ChooseFunction(m_model.State().function);
    CopyStateToControls();
}

void CKeySetControlUI::ChooseModifier(int option) {
    CopyControlsToState();
    // For example, 3 stays 3, while 5 or -2 become -1 and clear every option.
    m_model.State().modifierOption = option >= 0 && option < kModifierOptions ? option : -1;
    CopyStateToControls();
}

// An index outside the combo, such as -1, clears the current selection instead of selecting.
void CKeySetControlUI::SelectQuietly(CComboUI* combo, int index) {
    if (!combo) return;
    if (index < 0 || index >= combo->GetCount()) {
        if (combo->GetCurSel() >= 0) combo->UnSelectItem(combo->GetCurSel());
        return;
    }
    combo->SelectItem(index, false, false);
}

void CKeySetControlUI::SetNumber(CEditUI* edit, int value) {
    if (edit) edit->SetText(QString::number(value));
}

int CKeySetControlUI::Number(CEditUI* edit) {
    // A missing edit reads as 0; any text goes through CKeySetModel::FieldValue.
    return edit ? CKeySetModel::FieldValue(edit->GetText().toStdString()) : 0;
}

int CKeySetControlUI::Selected(CComboUI* combo) {
    return combo ? combo->GetCurSel() : -1;
}

void CKeySetControlUI::CopyStateToControls() {
    const KeySetState& s = m_model.State();
    if (CControlUI* panel = Find("keyset_layout")) panel->SetVisible(s.panelVisible);
    const int function = static_cast<int>(s.function);
    if (CComboUI* combo = Combo("keyset_function_combo")) {
        int item = -1;
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemAt(i)->GetUserData().toInt() == function) item = i;
        SelectQuietly(combo, item);
    }
    if (CControlUI* c = Find("function_switch_tablayout")) {
        auto* tabs = static_cast<CTabLayoutUI*>(c->GetInterface(QStringLiteral("TabLayout")));
        if (tabs && function >= 0 && function < tabs->GetCount()) tabs->SelectItem(function, false);
    }
    SelectQuietly(Combo("keyset_mousekey_combo"), s.mouseKeyRow);
    SelectQuietly(Combo("keyset_mouseswing_combo"), s.swingItem);
    SetNumber(Edit("keyset_mouseswing_delay_edit"), s.swingDelay);
    SetNumber(Edit("keyset_mouseswing_speed_edit"), s.swingSpeed);
    SetNumber(Edit("keyset_mouseswing_num_edit"), s.swingCount);
    SelectQuietly(Combo("keyset_mousewheel_combo"), s.wheelItem);
    SetNumber(Edit("keyset_mousewheel_delay_edit"), s.wheelDelay);
    SetNumber(Edit("keyset_mousewheel_speed_edit"), s.wheelSpeed);
    SetNumber(Edit("keyset_mousewheel_num_edit"), s.wheelCount);
    SelectQuietly(Combo("keyset_mousedpi_combo"), s.dpiRow);
    SetNumber(Edit("keyset_mousefire_interval_edit"), s.fireInterval);
    SetNumber(Edit("keyset_mousefire_num_edit"), s.fireCount);
    for (int k = 0; k < kModifierOptions; ++k) {
        CControlUI* c = Find(ModifierOptionName(k).toLatin1().constData());
        auto* option =
            c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
        // Only options whose state differs are changed.
        if (option && option->IsSelected() != (s.modifierOption == k))
            option->Selected(s.modifierOption == k, false);
    }
    if (CEditUI* text = Edit("keyset_keyboard_text_edit"))
        text->SetText(MasterRowText(s.keyboardRow));
    SelectQuietly(Combo("keyset_media_combo"), s.mediaRow);
    SelectQuietly(Combo("keyset_system_combo"), s.systemRow);
    SelectQuietly(Combo("keyset_macro_combo"), s.macroIndex);
    SelectQuietly(Combo("keyset_macro_over_combo"), s.macroOverItem);
    if (CControlUI* cycle = Find("keyset_macro_cycle_layout"))
        cycle->SetVisible(s.macroCycleVisible);
    SetNumber(Edit("keyset_macro_cycle_edit"), s.macroCycle);
    SelectQuietly(Combo("keyset_gunkey_combo"), s.gunItem);
    SelectQuietly(Combo("keyset_combokey_combo"), s.comboRow);
}

// The function changes only when the combo has a valid selection; otherwise the model's previous
// function is kept.
void CKeySetControlUI::CopyControlsToState() {
    KeySetState& s = m_model.State();
    if (CComboUI* combo = Combo("keyset_function_combo")) {
        const int item = combo->GetCurSel();
        if (item >= 0 && item < combo->GetCount())
            s.function = static_cast<KeyFunction>(combo->GetItemAt(item)->GetUserData().toInt());
    }
    s.mouseKeyRow = Selected(Combo("keyset_mousekey_combo"));
    // Swing and wheel fall back to item 0 when nothing is selected, while the other combos keep
    // -1.
    s.swingItem = std::max(0, Selected(Combo("keyset_mouseswing_combo")));
    s.swingDelay = Number(Edit("keyset_mouseswing_delay_edit"));
    s.swingSpeed = Number(Edit("keyset_mouseswing_speed_edit"));
    s.swingCount = Number(Edit("keyset_mouseswing_num_edit"));
    s.wheelItem = std::max(0, Selected(Combo("keyset_mousewheel_combo")));
    s.wheelDelay = Number(Edit("keyset_mousewheel_delay_edit"));
    s.wheelSpeed = Number(Edit("keyset_mousewheel_speed_edit"));
    s.wheelCount = Number(Edit("keyset_mousewheel_num_edit"));
    s.dpiRow = Selected(Combo("keyset_mousedpi_combo"));
    s.fireInterval = Number(Edit("keyset_mousefire_interval_edit"));
    s.fireCount = Number(Edit("keyset_mousefire_num_edit"));
    // Reset first, so with no option selected the state reads -1, and with several selected the
    // last one wins.
    s.modifierOption = -1;
    for (int k = 0; k < kModifierOptions; ++k) {
        CControlUI* c = Find(ModifierOptionName(k).toLatin1().constData());
        auto* option =
            c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
        if (option && option->IsSelected()) s.modifierOption = k;
    }
    // The keyboard text field is read-only: its row changes only through CaptureKey.
    s.mediaRow = Selected(Combo("keyset_media_combo"));
    s.systemRow = Selected(Combo("keyset_system_combo"));
    s.macroIndex = Selected(Combo("keyset_macro_combo"));
    s.macroOverItem = Selected(Combo("keyset_macro_over_combo"));
    // The cycle row is shown exactly when the over combo's selected item index is 4.
    s.macroCycleVisible = s.macroOverItem == 4;
    s.macroCycle = Number(Edit("keyset_macro_cycle_edit"));
    s.gunItem = Selected(Combo("keyset_gunkey_combo"));
    s.comboRow = Selected(Combo("keyset_combokey_combo"));
}
