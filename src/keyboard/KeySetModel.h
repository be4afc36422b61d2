#pragma once
// The key-set panel without its widgets: what every control of the panel shows for a key code
// (ShowAssignment) and the key code built back from what the user chose (BuildAssignment). The
// panel widget copies State() into its controls and its controls' values back into State().
#include <cstddef>
#include <cstdint>
#include <string>

#include "keyboard/KeyCode.h"
#include "profile/KeyListEntry.h"

// Function types: the items of "keyset_function_combo" and the tabs of
// "function_switch_tablayout".
enum class KeyFunction : int {
    None = -1,  // the code has no function type: the panel is hidden
    Default = 0,
    MouseButton = 1,
    MouseSwing = 2,
    MouseWheel = 3,
    DpiAction = 4,
    Fire = 5,
    KeyboardKey = 6,
    MediaKey = 7,
    SystemKey = 8,
    Macro = 9,
    GameAction = 10,
    Combination = 11,
};
constexpr int kKeyFunctionCount = 12;

// Every control of the panel; -1 in a combo or option means nothing is selected. Numeric edit
// fields hold the numbers their decimal text shows.
struct KeySetState {
    bool panelVisible = false;
    KeyFunction function = KeyFunction::None;

    int mouseKeyRow = -1;  // "keyset_mousekey_combo"

    int swingItem = 0;  // "keyset_mouseswing_combo": 0 first direction, 1 second
    int swingDelay = 0;
    int swingSpeed = 0;
    int swingCount = 0;

    int wheelItem = 0;  // "keyset_mousewheel_combo"
    int wheelDelay = 0;
    int wheelSpeed = 0;
    int wheelCount = 0;

    int dpiRow = -1;  // "keyset_mousedpi_combo"

    int fireInterval = 0;  // "keyset_mousefire_interval_edit"
    int fireCount = 0;     // "keyset_mousefire_num_edit"

    // "key_ComBox_check_0".."4": none, Ctrl, Shift, Alt, Win.
    int modifierOption = -1;
    // "keyset_keyboard_text_edit": the master-table row whose name it shows, -1 when empty.
    int keyboardRow = -1;

    int mediaRow = -1;   // "keyset_media_combo"
    int systemRow = -1;  // "keyset_system_combo"

    int macroIndex = -1;             // "keyset_macro_combo"
    int macroOverItem = -1;          // "keyset_macro_over_combo": play modes 0-3, 4 repeat
    bool macroCycleVisible = false;  // "keyset_macro_cycle_layout"
    int macroCycle = 0;              // "keyset_macro_cycle_edit"

    int gunItem = -1;   // "keyset_gunkey_combo"
    int comboRow = -1;  // "keyset_combokey_combo"

    bool operator==(const KeySetState&) const = default;
};

class CKeySetModel {
public:
    // Device type 1 (keyboard) hides the DPI and game action function types.
    void SetDeviceType(uint16_t deviceType) { m_deviceType = deviceType; }
    bool FunctionVisible(KeyFunction function) const;
    // The number of macros of "macro.config" (the items of "keyset_macro_combo").
    void SetMacroCount(size_t count) { m_macroCount = count; }

    // Sets every control from the entry's current code.
    void ShowAssignment(const KeyListEntry& entry);
    // The entry with the code built from the controls; the default code stays the entry's.
    KeyListEntry BuildAssignment() const;

    // The user chose another function type: its own choice starts at its first item rather
    // than at nothing, which would build "off" for the key.
    void ChooseFunction(KeyFunction function);

    // A key pressed while the keyboard text field is active, as the input capture layer
    // reports it. False (nothing changed) for keys the master table cannot capture.
    bool CaptureKey(uint8_t scanCode, bool extended);

    KeySetState& State() { return m_state; }
    const KeySetState& State() const { return m_state; }

    // Decimal text of a numeric edit field as a number: leading digits, 0 without any, capped
    // so that no text overflows.
    static int FieldValue(const std::string& text);
    // The modifier option that shows modifier row k (0-7): right-side modifiers show as the
    // left ones.
    static int ModifierOptionForRow(size_t row) {
        return static_cast<int>((row + 1) % 5 + (row + 1) / 5);
    }

private:
    void ShowKeyboardKey(const KeyCode& code);
    KeyCode BuildCode() const;

    KeySetState m_state;
    KeyListEntry m_entry;
    uint16_t m_deviceType = 1;
    size_t m_macroCount = 0;
};
