#pragma once
// What a key button's tooltip and the mouse page's button list say about an assignment. The
// page translates text keys into the current language; this decides which keys (or which
// untranslated text) an assignment is named by.
#include <string>
#include <vector>

#include "keyboard/KeyCode.h"
#include "profile/KeyListEntry.h"

struct AssignmentName {
    enum class Kind {
        TextKeys,   // translate each of textKeys and join them with "+"
        Text,       // show `text` as it stands (a macro's name, or the "off" text)
        Unchanged,  // the code has no name: leave the tooltip or list row as it was
    };
    Kind kind = Kind::TextKeys;
    std::vector<std::string> textKeys;
    std::string text;

    bool operator==(const AssignmentName&) const = default;
};

// The text shown for types the program does not know.
inline constexpr const char* kUnknownAssignmentText = "关闭";

// `keyboard`: on the keyboard, type 0 is named like a keyboard key; the mouse names it as an
// unknown type. `macroNames`: the device's macros in "macro.config" order.
AssignmentName NameAssignment(const KeyCode& code, bool keyboard,
                              const std::vector<std::string>& macroNames);

// The text key of the master-table name of a UI key's default code ("" when the table has no
// row for it): the key button's label.
std::string KeyLabelTextKey(size_t uiKey);

// The key button's default-state mark: the current assignment is named as the key's default
// is (so a code equal in name, for example a right modifier shown as the left one, counts).
bool ShowsDefaultName(const KeyListEntry& entry, const std::vector<std::string>& macroNames);
