#pragma once
// The key-set panel of the keyboard page: its controls come from the skin (KeySetControl.xml),
// what they show and the code built from them from CKeySetModel. The panel copies the model's
// state into its controls without notifications, so showing a key never counts as an edit.
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/KeySetModel.h"
#include "ui/CVerticalLayoutUI.h"

class CComboUI;
class CEditUI;
class COptionUI;
class CTabLayoutUI;
class KeyCaptureFilter;

class CKeySetControlUI : public CVerticalLayoutUI {
public:
    CKeySetControlUI();
    ~CKeySetControlUI() override;

    QString GetClass() const override { return QStringLiteral("KeySetControl"); }
    void* GetInterface(const QString& name) override;

    // Finds the panel's controls by name and starts key capture on the keyboard field; called
    // once the page is built.
    void Bind();
    // Called after a key captured in the keyboard field changed the panel.
    void SetCapturedHandler(std::function<void()> handler) { m_onCaptured = std::move(handler); }
    void SetDeviceType(uint16_t deviceType);
    void FillMacroList(const std::vector<std::string>& names);

    void ShowAssignment(const KeyListEntry& entry);
    // The entry built from what the controls show now.
    KeyListEntry BuildAssignment();
    // A key press reported while the keyboard text field is active.
    bool CaptureKey(uint8_t scanCode, bool extended);
    // The user chose another function type or play mode: show its tab (and the repeat count
    // for the repeating play mode) without touching the other controls.
    void ShowChosenFunction();
    // The user chose a function type in "keyset_function_combo": its tab, with its own choice
    // at the first item where nothing was chosen yet.
    void ChooseFunction();
    // "key_ComBox_check_" N was chosen.
    void ChooseModifier(int option);

    CKeySetModel& Model() { return m_model; }
    bool IsPanelShown() const;

private:
    void CopyStateToControls();
    void CopyControlsToState();
    CControlUI* Find(const char* name) const;
    CComboUI* Combo(const char* name) const;
    CEditUI* Edit(const char* name) const;
    static void SelectQuietly(CComboUI* combo, int index);
    static void SetNumber(CEditUI* edit, int value);
    static int Number(CEditUI* edit);
    static int Selected(CComboUI* combo);

    CKeySetModel m_model;
    std::unique_ptr<KeyCaptureFilter> m_captureFilter;
    QPointer<QLineEdit> m_captureField;
    std::function<void()> m_onCaptured;
};
