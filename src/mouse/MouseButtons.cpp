/*
 * Finds the mouse's logical buttons in its key table, builds the key table sent back to it, and
 * keeps macro assignments in step with the macros that still exist. BuildButtonMap matches each
 * button's identity triple against the key table read at connection. BuildButtonKeyTable then uses
 * that map to overwrite those positions with the current assignments, renumbering each macro by
 * its first use. ButtonMacroList gives the macro numbers in first-use order. ButtonDefault and
 * RevertMissingMacros give buttons whose macro number is at or past the macro count their default.
 */
#include "mouse/MouseButtons.h"

#include <algorithm>

// Triples are type, p1, p2, indexed by logical button; the order must match ButtonNameKeys and
// every ButtonMap index.
const std::array<KeyCode, kMouseButtonCount>& ButtonIdentities() {
    static const std::array<KeyCode, kMouseButtonCount> kIdentities = {{
        {0x10, 0x01, 0x00},  // left
        {0x10, 0x02, 0x00},  // right
        {0x10, 0x04, 0x00},  // middle
        {0x10, 0x10, 0x00},  // forward
        {0x10, 0x08, 0x00},  // back
        {0x13, 0x01, 0x00},  // DPI up
        {0x13, 0x02, 0x00},  // DPI down
        {0x13, 0x03, 0x00},  // DPI loop
        {0xA0, 0x1B, 0x00},  // game mode
        {0x16, 0x90, 0x01},  // M8
        {0x14, 0x78, 0x02},  // fire key
    }};
    return kIdentities;
}

const std::array<const char*, kMouseButtonCount>& ButtonNameKeys() {
    static const std::array<const char*, kMouseButtonCount> kNames = {
        "mouse_key_left",  "mouse_key_right",   "mouse_key_middle",   "mouse_key_forward",
        "mouse_key_back",  "mouse_key_DPI_add", "mouse_key_DPI_sub",  "mouse_key_DPI_loop",
        "keyboard_key_GM", "mouse_key_M8_key",  "mouse_key_fire_key",
    };
    return kNames;
}

ButtonMap BuildButtonMap(std::span<const uint8_t> keyTable, size_t positions) {
    ButtonMap map;
    map.fill(kNoButton);
    // Reading 3q+2 stays inside the span, and q never reaches kNoButton. For example, a 512-byte
    // table with 200 positions is cut to 170.
    positions = std::min({positions, keyTable.size() / 3, kMaxKeyPositions});
    for (size_t b = 0; b < kMouseButtonCount; ++b) {
        const KeyCode& id = ButtonIdentities()[b];
        // The first matching position wins when the table holds the same identity twice.
        for (size_t q = 0; q < positions; ++q) {
            if (keyTable[3 * q] == id.type && keyTable[3 * q + 1] == id.p1 &&
                keyTable[3 * q + 2] == id.p2) {
                map[b] = static_cast<uint8_t>(q);
                break;
            }
        }
    }
    return map;
}

KeyCode ButtonDefault(const KeyListEntry& entry, size_t button) {
    // A factory code of 0 means the profile has no default, so the identity is used instead.
    if (entry.factory.Code() != 0) return KeyCode::From(entry.factory);
    return button < kMouseButtonCount ? ButtonIdentities()[button] : KeyCode{};
}

bool IsMacroCode(const KeyCode& code) {
    return code.type == keytype::kMacro || code.type == keytype::kMacroRepeated;
}

std::vector<int> ButtonMacroList(std::span<const KeyListEntry> keyList, const ButtonMap& map,
                                 size_t macroCount) {
    std::vector<int> list;
    // Only the first 11 entries have a map slot; a shorter list only looks at the buttons it has.
    const size_t buttons = std::min(keyList.size(), kMouseButtonCount);
    for (size_t b = 0; b < buttons; ++b) {
        if (map[b] == kNoButton) continue;
        const KeyCode code = KeyCode::From(keyList[b].current);
        // The macro number is p1; numbers at or past macroCount belong to deleted macros and are
        // not listed.
        if (!IsMacroCode(code) || code.p1 >= macroCount) continue;
        if (std::find(list.begin(), list.end(), code.p1) == list.end()) list.push_back(code.p1);
    }
    return list;
}

std::vector<uint8_t> BuildButtonKeyTable(std::span<const uint8_t> keyTable, size_t positions,
                                         std::span<const KeyListEntry> keyList,
                                         const ButtonMap& map, size_t macroCount) {
    // Positions are capped at 170 but not at the size of keyTable; when the source is shorter, the
    // rest of the table stays zero.
    positions = std::min(positions, kMaxKeyPositions);
    std::vector<uint8_t> table(3 * positions, 0);
    std::copy_n(keyTable.begin(), std::min(table.size(), keyTable.size()), table.begin());

    std::vector<int> macros;
    const size_t buttons = std::min(keyList.size(), kMouseButtonCount);
    for (size_t b = 0; b < buttons; ++b) {
        const size_t q = map[b];
        // A button mapped past the written positions is skipped, so the table never grows.
        if (q == kNoButton || q >= positions) continue;
        KeyCode code = KeyCode::From(keyList[b].current);
        if (IsMacroCode(code)) {
            if (code.p1 < macroCount) {
                auto at = std::find(macros.begin(), macros.end(), code.p1);
                // Macros are renumbered densely by first use. For example, buttons using macros 4,
                // 2, 4 get p1 values 0, 1, 0.
                if (at == macros.end()) at = macros.insert(macros.end(), code.p1);
                code.p1 = static_cast<uint8_t>(at - macros.begin());
            } else {
                // A deleted macro is replaced by the whole default triple, not just its p1.
                code = ButtonDefault(keyList[b], b);
            }
        }
        table[3 * q] = code.type;
        table[3 * q + 1] = code.p1;
        table[3 * q + 2] = code.p2;
    }
    return table;
}

size_t RevertMissingMacros(std::vector<KeyListEntry>& keyList, size_t macroCount) {
    size_t changed = 0;
    // This walks the whole list, mapped or not and past 11 entries; there, ButtonDefault gives an
    // empty code unless the profile has a default.
    for (size_t b = 0; b < keyList.size(); ++b) {
        const KeyCode code = KeyCode::From(keyList[b].current);
        if (!IsMacroCode(code) || code.p1 < macroCount) continue;
        ButtonDefault(keyList[b], b).StoreIn(keyList[b].current);
        ++changed;
    }
    return changed;
}
