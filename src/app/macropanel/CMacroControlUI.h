#pragma once
// The macro editor of a device page: the device's macros ("macro_name_list"), the events of
// the selected one ("macro_action_list"), the name field and buttons, the recorder and the
// event list's menu. The files and rules live in MacroLibrary, MacroEventList and
// MacroRecorder; this control shows them and turns the page's notifications into their
// operations. Every edit is saved at once.
#include <QPoint>
#include <QRect>
#include <memory>

#include "macro/MacroEventList.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroRecorder.h"
#include "ui/CHorizontalLayoutUI.h"

class CButtonUI;
class CEditUI;
class CListUI;
class IMacroHost;
struct CapturedInput;
struct TNotifyUI;

class CMacroControlUI : public CHorizontalLayoutUI {
public:
    CMacroControlUI();
    ~CMacroControlUI() override;

    QString GetClass() const override { return QStringLiteral("MacroControl"); }
    void* GetInterface(const QString& name) override;

    // Finds the controls and shows the device's macros; called once the page is built.
    void Bind(IMacroHost* host);
    // Reads the macro list again (another page may have changed it) and shows it, keeping the
    // selected macro where it still exists.
    void ReloadMacros();

    // The page's notifications and the main window's menu commands; true when taken.
    bool HandleNotify(TNotifyUI& msg);
    bool HandleMenuCommand(const QString& name);
    // A captured key or button from the input hook while recording.
    void OnCapturedInput(const CapturedInput& input);

    bool IsRecording() const { return m_recorder.Recording(); }
    // The commands, as the notifications and tests call them.
    void AddMacro();
    void DeleteMacro();
    void RenameMacro();
    void SelectMacro(int index);
    void SaveMacro();
    void CancelEdits();
    void ImportMacro();
    void ExportMacro();
    void StartRecording(MacroTimeMode mode, MacroRecordPlace place);
    void StopRecording();
    void InsertMouseAction(const QString& item);
    void InsertMove(const QString& button);

    const MacroEventList& Events() const { return m_events; }
    int SelectedMacro() const;

private:
    CControlUI* Find(const char* name) const;
    CEditUI* Edit(const char* name) const;
    void ShowMacroList(int select);
    void ShowEvents();
    // Rows [from, to) of the list widget made anew from the model; the rest stay.
    void BuildRow(int index);
    void RefreshRow(int index);
    void ShowSelection(bool scroll);
    void ShowCount();
    void PullDelayFields();
    void SetLocked(bool locked);
    void EnableEditing(bool on);
    MacroTimeMode RecordTimeMode() const;
    bool InsideStopButton(const QPoint& screen) const;
    void OpenActionMenu();

    IMacroHost* m_pHost = nullptr;
    std::unique_ptr<MacroLibrary> m_library;
    MacroEventList m_events;
    MacroRecorder m_recorder;
    CListUI* m_pNameList = nullptr;
    CListUI* m_pActionList = nullptr;
    bool m_quietSelection = false;  // selection changes made by this control itself
};
