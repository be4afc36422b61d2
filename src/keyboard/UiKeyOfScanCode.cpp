/*
 * Turns a captured scan code into a button index: the master key table gives the key code, and the
 * lowest UI key whose default code equals it is the button.
 */
#include "keyboard/UiKeyOfScanCode.h"

#include "keyboard/KeyCodeTables.h"

std::optional<int> UiKeyOfScanCode(uint8_t scanCode, bool extended) {
    const auto rows = keytables::MasterKeyTable();
    const auto& defaults = keytables::UiKeyDefaults();
    for (size_t row = 0; row < keytables::kCapturableRowCount; ++row) {
        if (rows[row].scanCode != scanCode || rows[row].extended != extended) continue;
        for (size_t key = 0; key < defaults.size(); ++key)
            if (defaults[key] == rows[row].code) return static_cast<int>(key);
        // The first capturable row with a matching scan code and extended flag decides. Later rows
        // with the same scan code are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}
