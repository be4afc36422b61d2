/*
 * Translates between keys and macro events through the master key table. A scan code reported by
 * the input capture layer becomes the event code it is recorded with, and an event's type and
 * button become the text key of the name shown for it.
 */
#include "keyboard/MacroKeys.h"

#include "keyboard/KeyCodeTables.h"
#include "macro/MacroEvent.h"

std::optional<MacroKeyCode> MacroKeyOfScanCode(uint8_t scan, bool extended) {
    const auto rows = keytables::MasterKeyTable();
    // Only the capturable rows are searched, and the first row matching both the scan code and the
    // extended flag wins. A row with a nonzero p1 is a modifier, whose bit is recorded; any other
    // row records its p2.
    for (size_t i = 0; i < keytables::kCapturableRowCount; ++i) {
        const MasterKeyRow& row = rows[i];
        if (row.scanCode != scan || row.extended != extended) continue;
        if (row.code.p1 != 0) return MacroKeyCode{kMacroEventModifierKey, row.code.p1};
        return MacroKeyCode{kMacroEventKey, row.code.p2};
    }
    return std::nullopt;
}

std::string MacroEventNameKey(int type, int button) {
    if (type == kMacroEventKey || type == kMacroEventModifierKey) {
        // Buttons outside 1-255 name nothing, and this check comes before the value is narrowed to
        // a byte.
        if (button <= 0 || button > 0xFF) return {};
        const auto b = static_cast<uint8_t>(button);
        // Rebuilds a row's code, with the modifier bit in p1 or the usage in p2, so that
        // FindMasterRow can find it.
        const KeyCode code = type == kMacroEventModifierKey
                                 ? KeyCode{keytype::kKeyboardKey, b, 0}
                                 : KeyCode{keytype::kKeyboardKey, 0, b};
        const int row = keytables::FindMasterRow(code);
        return row < 0 ? std::string() : keytables::MasterKeyTable()[row].name;
    }
    if (type == kMacroEventMouseButton) {
        // Mouse buttons are single bits, so a combination of buttons names nothing.
        switch (button) {
            case 1: return "mouse_key_left";
            case 2: return "mouse_key_right";
            case 4: return "mouse_key_middle";
            case 8: return "mouse_key_back";
            case 16: return "mouse_key_forward";
            default: return {};
        }
    }
    if (type == kMacroEventMoveX) return "macro_move_x_text";
    if (type == kMacroEventMoveY) return "macro_move_y_text";
    return {};
}
