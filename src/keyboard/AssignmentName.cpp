/*
 * Maps a key code to the text keys, or the plain text, that describe it, choosing by the code's
 * type. Keyboard codes are named from the master key table, either by one exact row or by modifier
 * rows plus a key row. Most other types pick a fixed text key from p1 or p2. ShowsDefaultName
 * compares the name of a key's current code with the label of its default code.
 */
#include "keyboard/AssignmentName.h"

#include <array>

#include "keyboard/KeyCodeTables.h"

namespace {

using keytables::MasterKeyTable;

// Builders for the two named kinds; the member that is not set stays empty.
AssignmentName Keys(std::vector<std::string> keys) {
    AssignmentName n;
    n.kind = AssignmentName::Kind::TextKeys;
    n.textKeys = std::move(keys);
    return n;
}

AssignmentName Text(std::string text) {
    AssignmentName n;
    n.kind = AssignmentName::Kind::Text;
    n.text = std::move(text);
    return n;
}

AssignmentName Unknown() {
    return Text(kUnknownAssignmentText);
}

// A keyboard key with modifiers that no single row names: the modifier of every bit set in p1,
// then the key of p2. (Matching rows on "equal p1 or equal p2" would name all eight modifiers
// for a bare modifier pair, or every key of the table for an unknown usage.)
AssignmentName NameKeyboardKey(const KeyCode& code) {
    // With both bytes 0, the code is named by close_text alone, before any table lookup.
    if (code.p1 == 0 && code.p2 == 0) return Keys({"close_text"});
    const int exact = keytables::FindKeyboardRow(code.p1, code.p2);
    const auto rows = MasterKeyTable();
    if (exact >= 0) return Keys({rows[static_cast<size_t>(exact)].name});
    std::vector<std::string> parts;
    // Only the first kModifierRowCount rows count as modifiers. Each one whose p1 bits overlap
    // code.p1 adds its name, so two modifier bits and a key give three names.
    for (size_t i = 0; i < keytables::kModifierRowCount; ++i) {
        if (code.p1 & rows[i].code.p1) parts.emplace_back(rows[i].name);
    }
    if (code.p2 != 0) {
        // The key is looked up without modifiers. An unlisted p2 leaves just the modifiers, and a
        // code that matches nothing gives an empty list.
        const int key = keytables::FindKeyboardRow(0, code.p2);
        if (key >= 0) parts.emplace_back(rows[static_cast<size_t>(key)].name);
    }
    return Keys(std::move(parts));
}

// Takes the first pair whose value equals p1 exactly, so combined bits such as 0x03 are not split
// and give the unknown text.
AssignmentName ByP1(uint8_t p1, std::initializer_list<std::pair<uint8_t, const char*>> names) {
    for (const auto& [value, name] : names) {
        if (p1 == value) return Keys({name});
    }
    return Unknown();
}

AssignmentName MasterRowName(const KeyCode& code) {
    const int row = keytables::FindMasterRow(code);
    // No row gives an empty key list rather than the unknown text.
    if (row < 0) return Keys({});
    return Keys({MasterKeyTable()[static_cast<size_t>(row)].name});
}

constexpr std::array<const char*, 18> kMediaNames = {
    "media_text",    "media_play",   "media_stop", "media_prev",  "media_next", "media_vol_sub",
    "media_vol_add", "media_mute",   "web_text",   "web_refresh", "wed_stop",   "wed_back",
    "wed_forward",   "wed_favorite", "web_search", "media_mypc",  "media_calc", "media_mail",
};

constexpr std::array<const char*, 9> kOfficeNames = {
    "custem_open", "custem_new",   "custem_undo", "custem_save",       "custem_copy",
    "custem_cut",  "custem_paste", "custem_find", "custem_select_all",
};

}  // namespace

AssignmentName NameAssignment(const KeyCode& code, bool keyboard,
                              const std::vector<std::string>& macroNames) {
    switch (code.type) {
        case keytype::kDefault:
            return keyboard ? NameKeyboardKey(code) : Unknown();
        case keytype::kKeyboardKey:
            return NameKeyboardKey(code);
        case keytype::kMouseButton:
            return ByP1(code.p1, {{0x01, "mouse_key_left"},
                                  {0x04, "mouse_key_middle"},
                                  {0x02, "mouse_key_right"},
                                  {0x10, "mouse_key_forward"},
                                  {0x08, "mouse_key_back"}});
        case keytype::kMouseSwing:
            // Only bit 7 of p2 decides the direction; the other bits are ignored.
            return Keys({code.p2 & 0x80 ? "mouse_key_right_Swing" : "mouse_key_left_Swing"});
        case keytype::kMouseWheel:
            return Keys({code.p2 & 0x80 ? "mouse_key_down_Swing" : "mouse_key_up_Swing"});
        case keytype::kDpiAction:
            return ByP1(
                code.p1,
                {{1, "mouse_key_DPI_add"}, {2, "mouse_key_DPI_sub"}, {3, "mouse_key_DPI_loop"}});
        case keytype::kFire:
            return Keys({"mouse_key_fire_key"});
        case keytype::kDpiShift:
            return Keys({"mouse_key_DPI_shift"});
        case keytype::kShowWindow:
            return code.p1 == 0 && code.p2 == 0 ? Keys({"show_window"}) : Unknown();
        case keytype::kOfficeShortcut:
            // p2 indexes kOfficeNames directly, so 3 gives custem_save; p1 must be 0.
            if (code.p1 == 0 && code.p2 < kOfficeNames.size()) return Keys({kOfficeNames[code.p2]});
            return Unknown();
        case keytype::kMedia: {
            const int row = keytables::FindChoiceRow(keytables::MediaKeyChoices(), code);
            // The row found in MediaKeyChoices indexes kMediaNames, so the two lists must keep the
            // same order and the choices must stay within eighteen rows.
            return row >= 0 ? Keys({kMediaNames[static_cast<size_t>(row)]}) : Unknown();
        }
        case keytype::kSystem:
            return ByP1(code.p1,
                        {{0x01, "system_power"}, {0x02, "system_sleep"}, {0x04, "system_wake_up"}});
        case keytype::kMacro:
        case keytype::kMacroRepeated:
            // A macro index past the list gives an empty Text rather than the unknown text.
            return Text(code.p1 < macroNames.size() ? macroNames[code.p1] : std::string());
        case keytype::kGameAction:
            return ByP1(code.p1,
                        {{0, "gun_1_txt"}, {1, "gun_2_txt"}, {2, "gun_3_txt"}, {3, "gun_4_txt"}});
        case keytype::kKeyboardFunction:
            // p1 values 0x02 and 0 have names of their own and are checked before the master table
            // is searched.
            if (code.p1 == 0x02) return Keys({"mouse_key_smart_key"});
            if (code.p1 == 0) return Keys({"close_text"});
            return MasterRowName(code);
        case keytype::kOnboardMacro:
            return keyboard ? MasterRowName(code) : Unknown();
        // These types keep whatever the tooltip or list row already showed.
        case 0x15:
        case 0x21:
        case 0x50:
        case 0x60:
        case keytype::kCombination:
        case 0xC0: {
            AssignmentName n;
            n.kind = AssignmentName::Kind::Unchanged;
            return n;
        }
        default:
            return Unknown();
    }
}

std::string KeyLabelTextKey(size_t uiKey) {
    const int row = keytables::FindMasterRow(keytables::UiKeyDefault(uiKey));
    return row >= 0 ? MasterKeyTable()[static_cast<size_t>(row)].name : "";
}

bool ShowsDefaultName(const KeyListEntry& entry, const std::vector<std::string>& macroNames) {
    const AssignmentName current = NameAssignment(KeyCode::From(entry.current), true, macroNames);
    const std::string label = KeyLabelTextKey(entry.factory.keyIndex);
    // Only a TextKeys name can match the default; a macro name or the unknown text never does.
    if (current.kind != AssignmentName::Kind::TextKeys) return false;
    // When the default has no label, the codes themselves are compared.
    if (label.empty()) return KeyCode::From(entry.current) == KeyCode::From(entry.factory);
    // Otherwise the name must be exactly the one label key, so a two-part name such as a modifier
    // plus a key never matches.
    return current.textKeys.size() == 1 && current.textKeys.front() == label;
}
