/*
 * Edits keyboard macros: a MacroLibrary in the host's macro folder lists the macros, and m_events
 * holds the chosen macro's events, shown one row each in the action list. Bind must run first,
 * because it creates the library, finds both lists and fills them. Choosing a macro loads its
 * events from its file. Moves, deletes, inserted mouse actions and moves, and recorded input all
 * change m_events, rebuild or refresh rows, and write the macro back through SaveMacro. Recording
 * runs through m_recorder while the host's input hook feeds OnCapturedInput, and m_quietSelection
 * keeps selections made by the code from being handled as the user's.
 */
#include "app/macropanel/CMacroControlUI.h"

#include <QCursor>
#include <QTimer>

#include "app/ControlNames.h"
#include "app/macropanel/IMacroHost.h"
#include "controls/FileDialogs.h"
#include "keyboard/MacroKeys.h"
#include "macro/MacroEvent.h"
#include "macro/MacroKeyRenumbering.h"
#include "platform/input/CapturedInput.h"
#include "platform/sys/Trace.h"
#include "ui/CButtonUI.h"
#include "ui/CEditUI.h"
#include "ui/CLabelUI.h"
#include "ui/CListContainerElementUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CListUI.h"
#include "ui/CMenuWnd.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

namespace {

// Fixed height of every event row.
constexpr int kRowHeight = 30;
constexpr int kScrollDelayMs = 50;  // after a recorded row: the list has laid it out by then
// Action text is coloured by down or up, and name text by key, mouse button or move.
constexpr DWORD kDownColour = 0xFF59C1FF;
constexpr DWORD kUpColour = 0xFF8A93A3;
constexpr DWORD kKeyColour = 0xFFE6EAF0;
constexpr DWORD kMouseColour = 0xFFFFC46B;
constexpr DWORD kMoveColour = 0xFFB58CFF;

// Looks up a resource text by its Latin-1 id.
QString Text(const char* id) {
    return CResourceManager::GetInstance()->GetText(QString::fromLatin1(id));
}

// Menu items that insert mouse button events: name prefix -> "Button".
struct MouseItem {
    const char* prefix;
    int button;
};
// Button values are single bits: left 1, right 2, middle 4, back 8, forward 16. Menu item names
// are a prefix plus down, up or click, so "right_click" inserts a down and an up event with Button
// 2.
constexpr MouseItem kMouseItems[] = {
    {"left_", 1}, {"right_", 2}, {"middle_", 4}, {"back_", 8}, {"forward_", 16}};

struct RecordItem {
    const char* name;
    MacroRecordPlace place;
    // Values other than 0 are cast directly to MacroTimeMode.
    int timeMode;  // 0: as "macro_check_time" says
};
// Each menu name gives where recording puts its events and how it times them; the action edit item
// replaces with time mode 3.
constexpr RecordItem kRecordItems[] = {
    {"redio_previous_record_time", MacroRecordPlace::Before, 0},
    {"redio_previous_constant_time", MacroRecordPlace::Before, 2},
    {"redio_previous_ignore_time", MacroRecordPlace::Before, 3},
    {"redio_later_record_time", MacroRecordPlace::After, 0},
    {"redio_later_constant_time", MacroRecordPlace::After, 2},
    {"redio_later_ignore_time", MacroRecordPlace::After, 3},
    {"macro_action_edit", MacroRecordPlace::Replace, 3},
};

// Maps X button numbers, where 2 is the middle button and 3 the right one. Any other number, such
// as the wheel's 4 to 7, gives nullopt, and OnCapturedInput then ignores the input.
std::optional<MacroMouseButton> MouseButtonOfX(uint8_t button) {
    switch (button) {
        case 1: return MacroMouseButton::Left;
        case 2: return MacroMouseButton::Middle;
        case 3: return MacroMouseButton::Right;
        case 8: return MacroMouseButton::Extra1;
        case 9: return MacroMouseButton::Extra2;
        default: return std::nullopt;
    }
}

// What a row shows of its event: the action and the key or button's name.
struct RowLook {
    QString action, name;
    DWORD actionColour, nameColour;
};
// A value that is not an object reads as type 0 and button 0, and any Action but the exact string
// "down" shows as up.
RowLook LookOf(const Json::Value& event) {
    RowLook look;
    const int type = event.isObject() ? event.get("Type", 0).asInt() : 0;
    const int button = event.isObject() ? event.get("Button", 0).asInt() : 0;
    const bool down = event.isObject() && event.get("Action", "").isString() &&
                      event.get("Action", "").asString() == "down";
    look.action = Text(down ? "macro_action_down_text" : "macro_action_up_text");
    look.actionColour = down ? kDownColour : kUpColour;
    const std::string key = MacroEventNameKey(type, button);
    look.name = key.empty() ? Text("macro_unknown_key_text")
                            : CResourceManager::GetInstance()->GetText(QString::fromStdString(key));
    look.nameColour = kKeyColour;
    if (type == kMacroEventMouseButton) look.nameColour = kMouseColour;
    if (type == kMacroEventMoveX || type == kMacroEventMoveY) {
        // The button byte is read as a signed step: 0xFB gives -5 and appends "  -5", while 5
        // appends "  +5".
        const int step = static_cast<int8_t>(static_cast<uint8_t>(button));
        look.name += QStringLiteral("  %1%2").arg(step > 0 ? QStringLiteral("+") : QString()).arg(step);
        look.action = QStringLiteral("↔");
        // X moves show a horizontal arrow and Y moves a vertical one, both in the move colour.
        if (type == kMacroEventMoveY) look.action = QStringLiteral("↕");
        look.actionColour = look.nameColour = kMoveColour;
    }
    return look;
}

}  // namespace

// The recorder turns captured scan codes into macro keys through MacroKeyOfScanCode.
CMacroControlUI::CMacroControlUI() : m_recorder(MacroKeyOfScanCode) {}

CMacroControlUI::~CMacroControlUI() = default;

void* CMacroControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("MacroControl")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// Searches only this control's own sub-controls, and gives null when no manager is set.
CControlUI* CMacroControlUI::Find(const char* name) const {
    if (!m_pManager) return nullptr;
    return m_pManager->FindSubControlByName(const_cast<CMacroControlUI*>(this),
                                            QString::fromLatin1(name));
}

CEditUI* CMacroControlUI::Edit(const char* name) const {
    CControlUI* c = Find(name);
    return c ? static_cast<CEditUI*>(c->GetInterface(QStringLiteral("Edit"))) : nullptr;
}

// A null host returns before the library and lists are set up. Otherwise a new library is made for
// the host's folder and both lists are looked up by name, so Bind must follow the control being
// placed under a manager.
void CMacroControlUI::Bind(IMacroHost* host) {
    m_pHost = host;
    if (!host) return;
    m_library = std::make_unique<MacroLibrary>(host->MacroFolder());
    auto list = [&](const char* name) {
        CControlUI* c = Find(name);
        return c ? static_cast<CListUI*>(c->GetInterface(QStringLiteral("List"))) : nullptr;
    };
    m_pNameList = list("macro_name_list");
    m_pActionList = list("macro_action_list");
    ReloadMacros();
}

// Gives -1 with no list or library, no selection, or a selection past the library's end.
int CMacroControlUI::SelectedMacro() const {
    if (!m_pNameList || !m_library) return -1;
    const int sel = m_pNameList->GetCurSel();
    return sel >= 0 && static_cast<size_t>(sel) < m_library->Macros().size() ? sel : -1;
}

// The shown macro is found again by guid: selected at index 2 and at index 0 after the reload, it
// is reselected at 0, and when it is gone no macro is selected.
void CMacroControlUI::ReloadMacros() {
    if (!m_library) return;
    // The macro shown stays shown when it still exists.
    const int sel = SelectedMacro();
    const std::string guid = sel >= 0 ? m_library->Macros()[static_cast<size_t>(sel)].guid : "";
    m_library->Reload();
    int again = -1;
    for (size_t i = 0; i < m_library->Macros().size(); ++i)
        if (!guid.empty() && m_library->Macros()[i].guid == guid) again = static_cast<int>(i);
    ShowMacroList(again);
}

// Selections raised while the list is rebuilt are kept quiet. SelectMacro then always runs, even
// for the same index, so the events are reloaded from the file.
void CMacroControlUI::ShowMacroList(int select) {
    if (!m_pNameList || !m_library) return;
    m_quietSelection = true;
    m_pNameList->RemoveAll();
    for (const MacroListEntry& m : m_library->Macros()) {
        auto* item = new CListLabelElementUI;
        item->SetText(QString::fromStdString(m.name));
        item->SetUserData(QString::fromStdString(m.guid));
        m_pNameList->Add(item);
    }
    m_quietSelection = false;
    SelectMacro(select);
}

// An index out of range becomes -1, clearing the list's selection, the events and the name field,
// and disabling editing.
void CMacroControlUI::SelectMacro(int index) {
    if (!m_library) return;
    if (index < 0 || static_cast<size_t>(index) >= m_library->Macros().size()) index = -1;
    if (m_pNameList && m_pNameList->GetCurSel() != index) {
        m_quietSelection = true;
        if (index >= 0)
            m_pNameList->SelectItem(index, false, false);
        else if (m_pNameList->GetCurSel() >= 0)
            m_pNameList->UnSelectItem(m_pNameList->GetCurSel());
        m_quietSelection = false;
    }
    // Events are cleared before loading, so a macro whose file reads empty shows no rows.
    m_events.Clear();
    QString name;
    if (index >= 0) {
        const MacroListEntry& m = m_library->Macros()[static_cast<size_t>(index)];
        m_events.Load(ReadMacroEvents(m_library->Folder(), m.guid));
        name = QString::fromStdString(m.name);
    }
    if (CEditUI* edit = Edit("macro_edit_macroname")) edit->SetText(name);
    ShowEvents();
    EnableEditing(index >= 0);
}

void CMacroControlUI::EnableEditing(bool on) {
    for (const char* name : {"macro_action_layout", "mouse_move_layout"})
        if (CControlUI* c = Find(name)) c->SetEnabled(on);
}

// Rebuilds every row from m_events, then restores the selection without scrolling.
void CMacroControlUI::ShowEvents() {
    if (!m_pActionList) return;
    m_quietSelection = true;
    m_pActionList->RemoveAll();
    for (size_t i = 0; i < m_events.Size(); ++i) BuildRow(static_cast<int>(i));
    m_quietSelection = false;
    ShowSelection(false);
    ShowCount();
}

// A row's children are in fixed order: action label, name label, delay edit, unit label.
// RefreshRow, PullDelayFields and SaveMacro read child 2 as the delay edit. AddAt lets recorded
// rows go in mid-list.
void CMacroControlUI::BuildRow(int index) {
    auto* row = new CListContainerElementUI;
    row->SetName(QStringLiteral("macro_action"));
    row->SetFixedHeight(kRowHeight);
    row->SetAttribute(QStringLiteral("inset"), QStringLiteral("8,0,6,0"));
    row->SetAttribute(QStringLiteral("childpadding"), QStringLiteral("6"));
    row->SetAttribute(QStringLiteral("childvalign"), QStringLiteral("vcenter"));
    auto* action = new CLabelUI;
    action->SetFixedWidth(54);
    action->SetFont(2);
    auto* name = new CLabelUI;
    name->SetFont(2);
    auto* delay = new CEditUI;
    delay->SetName(QStringLiteral("macro_delay"));
    delay->SetFixedWidth(58);
    delay->SetFixedHeight(25);
    delay->SetNumberOnly(true);
    delay->SetMaxChar(static_cast<int>(kMaxDelayDigits));
    delay->SetBkColor(0xFF444444);
    delay->SetAttribute(QStringLiteral("borderround"), QStringLiteral("6,6"));
    delay->SetAttribute(QStringLiteral("textpadding"), QStringLiteral("6,0,6,0"));
    delay->SetAttribute(QStringLiteral("align"), QStringLiteral("right"));
    delay->SetAttribute(QStringLiteral("focusbordercolor"), QStringLiteral("#FF0099FF"));
    delay->SetTextColor(0xFFE6EAF0);
    delay->SetFont(2);
    auto* unit = new CLabelUI;
    unit->SetText(Text("macro_ms_text"));
    unit->SetFixedWidth(22);
    unit->SetFont(2);
    unit->SetTextColor(kUpColour);
    row->Add(action);
    row->Add(name);
    row->Add(delay);
    row->Add(unit);
    m_pActionList->AddAt(row, index);
    RefreshRow(index);
}

void CMacroControlUI::RefreshRow(int index) {
    if (!m_pActionList || index < 0 || static_cast<size_t>(index) >= m_events.Size()) return;
    // Anything that is not a container with at least three children is skipped.
    auto* row = dynamic_cast<CContainerUI*>(m_pActionList->GetItemAt(index));
    if (!row || row->GetCount() < 3) return;
    const RowLook look = LookOf(m_events.Event(static_cast<size_t>(index)));
    row->GetItemAt(0)->SetText(look.action);
    row->GetItemAt(0)->SetTextColor(look.actionColour);
    row->GetItemAt(1)->SetText(look.name);
    row->GetItemAt(1)->SetTextColor(look.nameColour);
    row->GetItemAt(2)->SetText(QString::fromStdString(m_events.Rows()[static_cast<size_t>(index)].delayText));
}

// With the list as the timer's context, Qt drops the scroll call when the list is destroyed before
// the delay ends.
void CMacroControlUI::ShowSelection(bool scroll) {
    if (!m_pActionList) return;
    const int sel = m_events.Selected();
    m_quietSelection = true;
    if (sel >= 0)
        m_pActionList->SelectItem(sel, false, false);
    else if (m_pActionList->GetCurSel() >= 0)
        m_pActionList->UnSelectItem(m_pActionList->GetCurSel());
    m_quietSelection = false;
    if (!scroll || sel < 0) return;
    QPointer<CListUI> list = m_pActionList;
    QTimer::singleShot(kScrollDelayMs, list, [list, sel] {
        if (CControlUI* row = list->GetItemAt(sel)) list->EnsureVisible(row);
    });
}

// The "%d" in the resource text takes the count, e.g. 12 events shows it with 12. With no events
// the label is emptied.
void CMacroControlUI::ShowCount() {
    if (CControlUI* label = Find("macro_count_label"))
        label->SetText(m_events.Size() ? Text("macro_count_text").replace(
                                             QStringLiteral("%d"), QString::number(m_events.Size()))
                                       : QString());
}

// Copies typed delays into m_events. Every change that rebuilds rows reads delays from m_events,
// so without this step delays typed but not yet saved would be lost.
void CMacroControlUI::PullDelayFields() {
    if (!m_pActionList) return;
    for (int i = 0; i < m_pActionList->GetCount() && static_cast<size_t>(i) < m_events.Size(); ++i)
        if (auto* row = dynamic_cast<CContainerUI*>(m_pActionList->GetItemAt(i));
            row && row->GetCount() >= 3)
            m_events.SetDelayText(static_cast<size_t>(i), row->GetItemAt(2)->GetText().toStdString());
}

// Does nothing without a selected macro. A failed write is only traced and the fields are still
// updated.
void CMacroControlUI::SaveMacro() {
    const int sel = SelectedMacro();
    if (sel < 0) return;
    PullDelayFields();
    const MacroListEntry m = m_library->Macros()[static_cast<size_t>(sel)];
    const Json::Value events = m_events.EventsForSave();
    if (!WriteMacroFile(m_library->Folder(), m.guid, m.name, events))
        TraceF("macro %s could not be saved", m.guid.c_str());
    // The fields show what was saved ("" became "0", 99999 became 65535).
    for (int i = 0; i < m_pActionList->GetCount() && static_cast<size_t>(i) < m_events.Size(); ++i)
        if (auto* row = dynamic_cast<CContainerUI*>(m_pActionList->GetItemAt(i));
            row && row->GetCount() >= 3) {
            const QString saved = QString::fromStdString(m_events.Rows()[static_cast<size_t>(i)].delayText);
            // Only fields that differ from the saved text are rewritten.
            if (row->GetItemAt(2)->GetText() != saved) row->GetItemAt(2)->SetText(saved);
        }
}

// Reloads the selected macro from its file, dropping changes not yet saved.
void CMacroControlUI::CancelEdits() {
    const int sel = SelectedMacro();
    if (sel >= 0) SelectMacro(sel);
}

// The library may refuse to add, and then nothing changes. Otherwise the new macro is selected and
// the host told.
void CMacroControlUI::AddMacro() {
    if (!m_library) return;
    const std::optional<size_t> index = m_library->Add();
    if (!index) return;
    ShowMacroList(static_cast<int>(*index));
    if (m_pHost) m_pHost->MacroListChanged();
}

// A refused name shows message_text_5, and a failed rename changes nothing. On success only that
// list item's text is updated.
void CMacroControlUI::RenameMacro() {
    const int sel = SelectedMacro();
    CEditUI* edit = Edit("macro_edit_macroname");
    if (sel < 0 || !edit) return;
    switch (m_library->Rename(static_cast<size_t>(sel), edit->GetText().toStdString())) {
        case MacroRenameResult::Refused:
            if (m_pHost) m_pHost->MacroMessage(QStringLiteral("message_text_5"), false);
            return;
        case MacroRenameResult::Failed:
            return;
        case MacroRenameResult::Renamed:
            break;
    }
    if (CControlUI* item = m_pNameList->GetItemAt(sel))
        item->SetText(QString::fromStdString(m_library->Macros()[static_cast<size_t>(sel)].name));
    if (m_pHost) m_pHost->MacroListChanged();
}

// DeleteMacroWithKeys gets a copy of the host's key list and the profile path, and asks its
// questions through host messages that wait for an answer. When it changed the current keys, the
// host takes the renumbered list. Selection then stays at the same index or the new last one:
// deleting index 4 of 5 selects 3, and deleting the only macro selects none.
void CMacroControlUI::DeleteMacro() {
    const int sel = SelectedMacro();
    if (sel < 0 || !m_pHost) return;
    std::vector<KeyListEntry> keys = m_pHost->MacroKeyList();
    const MacroDeletion done = DeleteMacroWithKeys(
        *m_library, static_cast<size_t>(sel), keys, m_pHost->MacroProfilePath(),
        [this](const char* id) { return m_pHost->MacroMessage(QString::fromLatin1(id), true); });
    if (!done.deleted) return;
    if (done.currentKeysChanged) m_pHost->TakeRenumberedKeys(keys);
    const int count = static_cast<int>(m_library->Macros().size());
    ShowMacroList(std::min(sel, count - 1));
    m_pHost->MacroListChanged();
}

void CMacroControlUI::ImportMacro() {
    // Import is refused once the reloaded library holds kMaxMacros macros.
    if (!m_library || m_library->Reload().size() >= kMaxMacros) return;
    const std::string path =
        ChooseFileWithDialog(Text("macro_file_dialog_import_text"),
                             QStringLiteral("Macro Files(*.mac)"), QStringLiteral("mac"), false);
    if (path.empty()) return;
    const std::optional<size_t> index = m_library->Import(path);
    if (!index) {
        TraceF("macro import from %s failed", path.c_str());
        return;
    }
    ShowMacroList(static_cast<int>(*index));
    if (m_pHost) m_pHost->MacroListChanged();
}

// An empty path from the dialog ends the export silently.
void CMacroControlUI::ExportMacro() {
    const int sel = SelectedMacro();
    if (sel < 0) return;
    const std::string path =
        ChooseFileWithDialog(Text("macro_file_dialog_export_text"),
                             QStringLiteral("Macro Files(*.mac)"), QStringLiteral("mac"), true);
    if (!path.empty() && !m_library->Export(static_cast<size_t>(sel), path))
        TraceF("macro export to %s failed", path.c_str());
}

// A checked time box gives fixed delays, and anything else gives measured ones.
MacroTimeMode CMacroControlUI::RecordTimeMode() const {
    auto* check = Find("macro_check_time");
    auto* option = check ? static_cast<COptionUI*>(check->GetInterface(QStringLiteral("Option"))) : nullptr;
    return option && option->IsSelected() ? MacroTimeMode::Fixed : MacroTimeMode::Measured;
}

// Ignored while recording or with no macro selected. A fixed delay is clamped and the edit shows
// the clamped value. The hook mode is the place cast to int, and a hook that fails to start is
// only traced, so the panel stays locked until StopRecording.
void CMacroControlUI::StartRecording(MacroTimeMode mode, MacroRecordPlace place) {
    if (m_recorder.Recording() || SelectedMacro() < 0) return;
    uint32_t fixed = 0;
    if (mode == MacroTimeMode::Fixed) {
        if (CEditUI* edit = Edit("macro_fixed_time_edit")) {
            fixed = ClampFixedDelay(edit->GetText().toStdString());
            if (edit->GetText() != QString::number(fixed)) edit->SetText(QString::number(fixed));
        }
    }
    PullDelayFields();
    m_recorder.Start(mode, place, fixed);
    SetLocked(true);
    if (m_pHost && !m_pHost->StartMacroHook(static_cast<int>(place)))
        Trace("macro: the input hook could not be started");
}

// Stops the recorder and the hook, unlocks the panel, and saves what was recorded.
void CMacroControlUI::StopRecording() {
    if (!m_recorder.Recording()) return;
    m_recorder.Stop();
    if (m_pHost) m_pHost->StopMacroHook();
    SetLocked(false);
    SaveMacro();
}

// While locked, the lists and tabs are disabled and the stop button replaces the start button.
void CMacroControlUI::SetLocked(bool locked) {
    for (const char* name :
         {"macro_name_list", "macro_action_list", "macro_delay_tab", "macro_action_tab"})
        if (CControlUI* c = Find(name)) c->SetEnabled(!locked);
    if (CControlUI* start = Find("macro_btn_starredio")) start->SetVisible(!locked);
    if (CControlUI* stop = Find("macro_btn_stopredio")) stop->SetVisible(locked);
}

// Tests a screen point against the stop button's global rectangle. A hidden or missing button
// never contains the point.
bool CMacroControlUI::InsideStopButton(const QPoint& screen) const {
    CControlUI* stop = Find("macro_btn_stopredio");
    if (!stop || !stop->IsVisible()) return false;
    return QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size()).contains(screen);
}

// Input outside recording and unmapped mouse buttons are ignored. A replaced event only refreshes
// its row. A new event builds its row, refreshes the row whose delay it changed, and updates the
// count. Either way the selection is then scrolled into view.
void CMacroControlUI::OnCapturedInput(const CapturedInput& input) {
    if (!m_recorder.Recording()) return;
    std::optional<MacroRecorder::Change> change;
    if (input.kind == CapturedInput::Kind::Key) {
        change = m_recorder.OnKey(m_events, input.scanCode, input.extended, input.down, input.timeMs);
    } else if (const auto button = MouseButtonOfX(input.button)) {
        change = m_recorder.OnButton(m_events, *button, input.down,
                                     InsideStopButton(QPoint(input.x, input.y)), input.timeMs);
    }
    if (!change) return;
    if (change->replaced) {
        RefreshRow(change->row);
    } else {
        BuildRow(change->row);
        if (change->delayRow >= 0) RefreshRow(change->delayRow);
        ShowCount();
    }
    ShowSelection(true);
}

// Only "down", "up" and "click" after the prefix insert events, and "click" inserts both a down
// and an up. Any other suffix still rebuilds the rows and saves.
void CMacroControlUI::InsertMouseAction(const QString& item) {
    if (SelectedMacro() < 0) return;
    for (const MouseItem& m : kMouseItems) {
        if (!item.startsWith(QLatin1String(m.prefix), Qt::CaseInsensitive)) continue;
        const QString what = item.mid(static_cast<int>(strlen(m.prefix))).toLower();
        PullDelayFields();
        if (what == QLatin1String("down") || what == QLatin1String("click"))
            m_events.InsertAfterSelection(MakeMacroEvent(true, m.button, 0, kMacroEventMouseButton));
        if (what == QLatin1String("up") || what == QLatin1String("click"))
            m_events.InsertAfterSelection(MakeMacroEvent(false, m.button, 0, kMacroEventMouseButton));
        ShowEvents();
        SaveMacro();
        return;
    }
}

// Each move button pairs with its amount field and a sign. The signed amount is stored as a byte
// in Button, so left by 5 stores 0xFB, which LookOf shows as -5.
void CMacroControlUI::InsertMove(const QString& button) {
    struct Move {
        const char* button;
        const char* field;
        int type;
        int sign;
    } constexpr kMoves[] = {
        {"macro_inset_moveleftkey_btn", "mouse_x_left_edit", kMacroEventMoveX, -1},
        {"macro_inset_moverightkey_btn", "mouse_x_right_edit", kMacroEventMoveX, 1},
        {"macro_inset_moveupkey_btn", "mouse_y_up_edit", kMacroEventMoveY, -1},
        {"macro_inset_movedownkey_btn", "mouse_y_down_edit", kMacroEventMoveY, 1},
    };
    if (SelectedMacro() < 0) return;
    for (const Move& m : kMoves) {
        if (button != QLatin1String(m.button)) continue;  // these four compare exactly
        CEditUI* field = Edit(m.field);
        // Text that does not parse reads as 0, and the amount is kept between 0 and
        // kMaxMacroMoveStep. A zero amount inserts nothing.
        const int amount = std::clamp(field ? field->GetText().toInt() : 0, 0, kMaxMacroMoveStep);
        if (field && field->GetText() != QString::number(amount)) field->SetText(QString::number(amount));
        if (amount == 0) return;
        PullDelayFields();
        m_events.InsertAfterSelection(
            MakeMacroEvent(true, static_cast<uint8_t>(static_cast<int8_t>(m.sign * amount)), 0, m.type));
        ShowEvents();
        SaveMacro();
        return;
    }
}

// Not opened while recording. The menu appears at the cursor, owned by the host's window.
void CMacroControlUI::OpenActionMenu() {
    if (!m_pHost || m_recorder.Recording()) return;
    CMenuWnd::CreateMenu(m_pHost->MacroMenuOwner(), QStringLiteral("XML/Menus/macro_action_menu.xml"),
                         QCursor::pos());
}

// Record items are matched first, then mouse item prefixes such as "left_click". Unmatched names
// return false for the host's other handlers.
bool CMacroControlUI::HandleMenuCommand(const QString& name) {
    for (const RecordItem& r : kRecordItems) {
        if (!NameIs(name, r.name)) continue;
        const MacroTimeMode mode = r.timeMode == 0 ? RecordTimeMode()
                                                   : static_cast<MacroTimeMode>(r.timeMode);
        StartRecording(mode, r.place);
        return true;
    }
    for (const MouseItem& m : kMouseItems)
        if (name.startsWith(QLatin1String(m.prefix), Qt::CaseInsensitive)) {
            InsertMouseAction(name);
            return true;
        }
    return false;
}

bool CMacroControlUI::HandleNotify(TNotifyUI& msg) {
    // Only notifies from inside this control are handled.
    if (!msg.pSender || !isAncestorOf(msg.pSender)) return false;
    const QString name = msg.pSender->GetName();
    const QString& type = msg.sType;
    if (type == QLatin1String("click")) {
        using Command = void (CMacroControlUI::*)();
        struct Click {
            const char* name;
            Command run;
        } constexpr kClicks[] = {
            {"macro_btn_name_add", &CMacroControlUI::AddMacro},
            {"macro_btn_name_sub", &CMacroControlUI::DeleteMacro},
            {"macro_btn_name_edit", &CMacroControlUI::RenameMacro},
            {"macro_btn_save", &CMacroControlUI::SaveMacro},
            {"macro_btn_cancel", &CMacroControlUI::CancelEdits},
            {"macro_btn_import", &CMacroControlUI::ImportMacro},
            {"macro_btn_export", &CMacroControlUI::ExportMacro},
            {"macro_btn_stopredio", &CMacroControlUI::StopRecording},
        };
        for (const Click& c : kClicks)
            if (NameIs(name, c.name)) {
                (this->*c.run)();
                return true;
            }
        if (NameIs(name, "macro_btn_starredio")) {
            StartRecording(RecordTimeMode(), MacroRecordPlace::Append);
            return true;
        }
        using Edit = bool (MacroEventList::*)();
        struct EventCommand {
            const char* name;
            Edit run;
        } constexpr kEventCommands[] = {
            {"macro_btn_up", &MacroEventList::MoveUp},
            {"macro_btn_down", &MacroEventList::MoveDown},
            {"macro_btn_uptop", &MacroEventList::MoveToTop},
            {"macro_btn_downbottom", &MacroEventList::MoveToBottom},
            {"macro_btn_delete", &MacroEventList::DeleteSelected},
        };
        for (const EventCommand& c : kEventCommands)
            if (NameIs(name, c.name)) {
                // Event list commands need a selected macro. They rebuild and save only when the
                // list reports a change.
                if (SelectedMacro() < 0) return true;
                PullDelayFields();
                if ((m_events.*c.run)()) {
                    ShowEvents();
                    SaveMacro();
                }
                return true;
            }
        if (NameIs(name, "macro_btn_deleteall")) {
            if (SelectedMacro() < 0) return true;
            m_events.DeleteAll();
            ShowEvents();
            SaveMacro();
            return true;
        }
        if (name.startsWith(QLatin1String("macro_inset_move"))) {
            InsertMove(name);
            return true;
        }
        return false;
    }
    if (type == QLatin1String("itemselect")) {
        // Selections made by the code while rebuilding are consumed here.
        if (m_quietSelection) return true;
        if (msg.pSender == m_pNameList) {
            SelectMacro(m_pNameList->GetCurSel());
            return true;
        }
        if (msg.pSender == m_pActionList) {
            // A chosen action row changes only m_events' selection; nothing is redrawn or saved.
            m_events.Select(m_pActionList->GetCurSel());
            return true;
        }
        return false;
    }
    // A delay edit saves the macro when it loses focus.
    if (type == QLatin1String("killfocus") && NameIs(name, "macro_delay")) {
        SaveMacro();
        return true;
    }
    // Activating a row opens the action menu.
    if (type == QLatin1String("itemactivate") && NameIs(name, "macro_action")) {
        OpenActionMenu();
        return true;
    }
    if (type == QLatin1String("selectchanged") &&
        (NameIs(name, "macro_delay_tab") || NameIs(name, "macro_action_tab"))) {
        CControlUI* c = Find("macro_side_tablayout");
        auto* tabs = c ? static_cast<CTabLayoutUI*>(c->GetInterface(QStringLiteral("TabLayout"))) : nullptr;
        // The delay tab shows page 0 of the side layout and the action tab page 1.
        if (tabs) tabs->SelectItem(NameIs(name, "macro_delay_tab") ? 0 : 1);
        return true;
    }
    return false;
}
