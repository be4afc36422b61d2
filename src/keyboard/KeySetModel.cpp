/*
 * Translates between a key's 3-byte function code and the state of the key-set panel.
 * ShowAssignment stores the entry and decodes its current code into a fresh KeySetState: the
 * function, the rows chosen in the choice lists and the fields unpacked from nibbles and bits.
 * ChooseFunction and CaptureKey edit that state. BuildAssignment and BuildCode then encode it
 * back, reusing the stored entry's current code wherever a selection is missing or out of range.
 * ShowAssignment must therefore run first, since m_entry also supplies the factory code restored
 * for Default.
 */
#include "keyboard/KeySetModel.h"

#include <algorithm>
#include <cctype>

#include "keyboard/KeyCodeTables.h"

namespace {

using keytables::FindChoiceRow;

int Clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

uint8_t Byte(int value) {
    return static_cast<uint8_t>(Clamp(value, 0, 255));
}

// The selected row of a choice table, or the current code when nothing valid is selected.
KeyCode RowOr(std::span<const KeyCode> rows, int row, const KeyCode& current) {
    // A row of -1 means nothing was selected, and so does a row past the end of the table.
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return current;
    return rows[static_cast<size_t>(row)];
}

}  // namespace

bool CKeySetModel::FunctionVisible(KeyFunction function) const {
    // Device type 1 hides only DpiAction and GameAction; every other function, and every other
    // device type, shows all of them.
    if (m_deviceType == 1) {
        return function != KeyFunction::DpiAction && function != KeyFunction::GameAction;
    }
    return true;
}

// Reads only the leading digits, stops at the first other character and caps the value at 1000000.
// So "12a3" gives 12, while "" and "-5" give 0.
int CKeySetModel::FieldValue(const std::string& text) {
    long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = std::min(value * 10 + (c - '0'), 1000000L);
    }
    return static_cast<int>(value);
}

void CKeySetModel::ShowAssignment(const KeyListEntry& entry) {
    m_entry = entry;
    // The state is reset so that nothing left over from the previous key survives into this one.
    m_state = KeySetState{};
    const KeyCode code = KeyCode::From(entry.current);
    KeySetState& s = m_state;
    s.panelVisible = true;

    // A code equal to the factory code shows as Default, whatever its type.
    if (code == KeyCode::From(entry.factory) || code.type == keytype::kDefault) {
        s.function = KeyFunction::Default;
        return;
    }
    switch (code.type) {
        case keytype::kMouseButton:
            s.function = KeyFunction::MouseButton;
            s.mouseKeyRow = FindChoiceRow(keytables::MouseButtonChoices(), code);
            break;
        case keytype::kMouseSwing:
            s.function = KeyFunction::MouseSwing;
            // Example: p1 0x37 gives delay 3 and speed 7; p2 0x85 gives item 1 and count 5.
            s.swingDelay = code.p1 >> 4;
            s.swingSpeed = code.p1 & 0x0F;
            s.swingItem = code.p2 >> 7;
            s.swingCount = code.p2 & 0x7F;
            break;
        case keytype::kMouseWheel:
            s.function = KeyFunction::MouseWheel;
            s.wheelDelay = code.p1 >> 4;
            s.wheelSpeed = code.p1 & 0x0F;
            s.wheelItem = code.p2 >> 7;
            // With item 1 the low seven bits hold 128 minus the count, so p2 0xFD (low bits 125)
            // shows count 3. BuildCode reverses this.
            s.wheelCount = s.wheelItem ? 128 - (code.p2 & 0x7F) : code.p2 & 0x7F;
            break;
        case keytype::kDpiAction:
            s.function = KeyFunction::DpiAction;
            s.dpiRow = FindChoiceRow(keytables::DpiActionChoices(), code);
            break;
        case keytype::kFire:
            s.function = KeyFunction::Fire;
            s.fireInterval = code.p1;
            s.fireCount = code.p2;
            break;
        case keytype::kKeyboardKey:
            // A keyboard key whose modifier byte is 0x10 (kCombinationModifier) is shown as a
            // combination and looked up in the combination list.
            if (code.p1 == kCombinationModifier) {
                s.function = KeyFunction::Combination;
                s.comboRow = FindChoiceRow(keytables::CombinationChoices(), code);
            } else {
                s.function = KeyFunction::KeyboardKey;
                ShowKeyboardKey(code);
            }
            break;
        case keytype::kCombination:
            s.function = KeyFunction::Combination;
            s.comboRow = FindChoiceRow(keytables::CombinationChoices(), code);
            break;
        case keytype::kMedia:
            s.function = KeyFunction::MediaKey;
            s.mediaRow = FindChoiceRow(keytables::MediaKeyChoices(), code);
            break;
        case keytype::kSystem:
            s.function = KeyFunction::SystemKey;
            s.systemRow = FindChoiceRow(keytables::SystemKeyChoices(), code);
            break;
        case keytype::kMacro:
        case keytype::kMacroRepeated: {
            s.function = KeyFunction::Macro;
            // A macro number past the list (a deleted macro) selects nothing.
            const bool known = code.p1 < m_macroCount;
            // For the repeated type, over item 4 stands for repetition and p2 is the cycle count.
            // For the plain type, a p2 of 0-3 is the over item and a larger p2 selects nothing.
            s.macroIndex = known ? code.p1 : -1;
            if (code.type == keytype::kMacroRepeated) {
                s.macroOverItem = known ? 4 : -1;
                s.macroCycleVisible = true;
                s.macroCycle = code.p2;
            } else {
                s.macroOverItem = known && code.p2 <= 3 ? code.p2 : -1;
            }
            break;
        }
        case keytype::kGameAction:
            s.function = KeyFunction::GameAction;
            s.gunItem = code.p1;
            break;
        default:
            s.function = KeyFunction::None;
            s.panelVisible = false;
            break;
    }
}

void CKeySetModel::ShowKeyboardKey(const KeyCode& code) {
    KeySetState& s = m_state;
    const auto rows = keytables::MasterKeyTable();
    // A p1 of 0 is a key without a modifier. A usage not found in the table gives modifier option
    // -1 and row -1.
    if (code.p1 == 0) {
        const int row = keytables::FindKeyboardRow(0, code.p2);
        // An unknown usage shows as no key, and is saved as 20 00 00.
        s.modifierOption = row >= 0 ? 0 : -1;
        s.keyboardRow = row;
        return;
    }
    s.modifierOption = 0;
    // The modifier byte is matched against the p1 of the eight modifier rows. When none matches,
    // option 0 stays.
    for (size_t k = 0; k < keytables::kModifierRowCount; ++k) {
        if (rows[k].code.p1 == code.p1) {
            s.modifierOption = ModifierOptionForRow(k);
            break;
        }
    }
    // The usage is looked up as a plain key with p1 0, so the table holds one row per key whatever
    // the modifier.
    s.keyboardRow = code.p2 != 0 ? keytables::FindKeyboardRow(0, code.p2) : -1;
}

// Lists that have no selection get their first row. Earlier selections are kept, so switching back
// and forth does not lose them.
void CKeySetModel::ChooseFunction(KeyFunction function) {
    KeySetState& s = m_state;
    s.function = function;
    auto first = [](int& choice) {
        if (choice < 0) choice = 0;
    };
    switch (function) {
        case KeyFunction::MouseButton: first(s.mouseKeyRow); break;
        case KeyFunction::DpiAction: first(s.dpiRow); break;
        case KeyFunction::MediaKey: first(s.mediaRow); break;
        case KeyFunction::SystemKey: first(s.systemRow); break;
        case KeyFunction::Macro:
            // Macro 0 is chosen only when macros exist; otherwise the index stays -1 and BuildCode
            // keeps the current code.
            if (m_macroCount > 0) first(s.macroIndex);
            first(s.macroOverItem);
            s.macroCycleVisible = s.macroOverItem == 4;
            break;
        case KeyFunction::GameAction: first(s.gunItem); break;
        case KeyFunction::Combination: first(s.comboRow); break;
        default: break;
    }
}

bool CKeySetModel::CaptureKey(uint8_t scanCode, bool extended) {
    const auto rows = keytables::MasterKeyTable();
    // Only the rows that carry a scan code are searched, and the first row matching both the scan
    // code and the extended flag decides the result. Another type, or no match, returns false and
    // leaves the state untouched.
    for (size_t i = 0; i < keytables::kCapturableRowCount; ++i) {
        const MasterKeyRow& row = rows[i];
        if (row.scanCode != scanCode || row.extended != extended) continue;
        if (row.code.type != keytype::kKeyboardKey) return false;
        if (i < keytables::kModifierRowCount) {
            // A modifier press sets the option and clears the key.
            m_state.modifierOption = ModifierOptionForRow(i);
            m_state.keyboardRow = -1;
        } else {
            // A plain key keeps the modifier already chosen, or sets none.
            if (m_state.modifierOption < 0) m_state.modifierOption = 0;
            m_state.keyboardRow = static_cast<int>(i);
        }
        return true;
    }
    return false;
}

KeyListEntry CKeySetModel::BuildAssignment() const {
    KeyListEntry entry = m_entry;
    BuildCode().StoreIn(entry.current);
    return entry;
}

KeyCode CKeySetModel::BuildCode() const {
    const KeySetState& s = m_state;
    const KeyCode current = KeyCode::From(m_entry.current);
    switch (s.function) {
        case KeyFunction::Default:
            return KeyCode::From(m_entry.factory);
        case KeyFunction::MouseButton:
            return RowOr(keytables::MouseButtonChoices(), s.mouseKeyRow, current);
        case KeyFunction::MouseSwing: {
            // The delay has four bits: a larger one would spill into nothing but garbage.
            const uint8_t p1 =
                static_cast<uint8_t>(Clamp(s.swingDelay, 0, 15) << 4 | (s.swingSpeed & 0x0F));
            const uint8_t p2 =
                static_cast<uint8_t>((Clamp(s.swingCount, 0, 127)) | (s.swingItem == 1 ? 0x80 : 0));
            return {keytype::kMouseSwing, p1, p2};
        }
        case KeyFunction::MouseWheel: {
            const uint8_t p1 =
                static_cast<uint8_t>(Clamp(s.wheelDelay, 0, 15) << 4 | (s.wheelSpeed & 0x0F));
            const int count = Clamp(s.wheelCount, 0, 127);
            // Count 3 with item 1 gives (125 & 0x7F) | 0x80 = 0xFD, the value ShowAssignment reads
            // back as 3.
            const uint8_t p2 = s.wheelItem == 1
                                   ? static_cast<uint8_t>(((128 - count) & 0x7F) | 0x80)
                                   : static_cast<uint8_t>(count);
            return {keytype::kMouseWheel, p1, p2};
        }
        case KeyFunction::DpiAction:
            return RowOr(keytables::DpiActionChoices(), s.dpiRow, current);
        case KeyFunction::Fire:
            return {keytype::kFire, Byte(s.fireInterval), Byte(s.fireCount)};
        case KeyFunction::KeyboardKey: {
            // Only options 1-4 set a bit, one bit each: option 3 gives 0x04, and any other option
            // gives no modifier.
            const uint8_t p1 = s.modifierOption >= 1 && s.modifierOption <= 4
                                   ? static_cast<uint8_t>(1u << (s.modifierOption - 1))
                                   : 0;
            const auto rows = keytables::MasterKeyTable();
            // The row must exist and be a keyboard-key row; otherwise p2 is 0 and the result is 20
            // xx 00.
            const uint8_t p2 =
                s.keyboardRow >= 0 && static_cast<size_t>(s.keyboardRow) < rows.size() &&
                        rows[static_cast<size_t>(s.keyboardRow)].code.type == keytype::kKeyboardKey
                    ? rows[static_cast<size_t>(s.keyboardRow)].code.p2
                    : 0;
            return {keytype::kKeyboardKey, p1, p2};
        }
        case KeyFunction::MediaKey:
            return RowOr(keytables::MediaKeyChoices(), s.mediaRow, current);
        case KeyFunction::SystemKey:
            return RowOr(keytables::SystemKeyChoices(), s.systemRow, current);
        case KeyFunction::Macro:
            // With no valid macro selected, the current code is kept unchanged.
            if (s.macroIndex < 0 || m_macroCount == 0 ||
                static_cast<size_t>(s.macroIndex) >= m_macroCount) {
                return current;
            }
            if (s.macroOverItem == 4) {
                return {keytype::kMacroRepeated, static_cast<uint8_t>(s.macroIndex),
                        Byte(s.macroCycle)};
            }
            // An unset over item (-1) clamps to 0.
            return {keytype::kMacro, static_cast<uint8_t>(s.macroIndex),
                    static_cast<uint8_t>(Clamp(s.macroOverItem, 0, 3))};
        case KeyFunction::GameAction:
            return {keytype::kGameAction, Byte(s.gunItem), 0};
        case KeyFunction::Combination:
            return RowOr(keytables::CombinationChoices(), s.comboRow, current);
        case KeyFunction::None:
            break;
    }
    // None, and any other function not handled above, return the current code unchanged.
    return current;
}
