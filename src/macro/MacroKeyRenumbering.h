#pragma once
// Keys refer to macros by their place in the macro list, so removing a macro renumbers the
// keys of every profile of the device: a key on the removed macro gets its factory
// assignment back, a key on a later macro follows it down by one.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "profile/KeyListEntry.h"

// Whether a key of the list runs macro `index` (a macro key, played or repeated).
bool KeyListUsesMacro(const std::vector<KeyListEntry>& keys, size_t index);
// The renumbering for the removal of macro `index`; true when a key changed.
bool RenumberKeysForRemovedMacro(std::vector<KeyListEntry>& keys, size_t index);

// The same for every profile in the folder's "ProfileList.ini" except the one at
// `currentProfilePath` (the page's own, which it renumbers itself): each changed profile file
// is written back with its other members kept. The number of profiles changed.
int RenumberOtherProfiles(const std::string& folder, const std::string& currentProfilePath,
                          size_t removedIndex);

class MacroLibrary;

// Deleting macro `index` with everything that hangs on it, in the order that keeps the files
// sound: ask(textId) is put "message_text_4" and, when the current profile's keys run the
// macro, "message_text_2"; a "no" to either changes no file. Then the macro goes from the list
// (nothing else changes when that fails), the other profiles are renumbered, and
// `currentKeys` is renumbered in memory for the caller to take into its profile.
struct MacroDeletion {
    bool deleted = false;
    bool currentKeysChanged = false;
};
MacroDeletion DeleteMacroWithKeys(MacroLibrary& library, size_t index,
                                  std::vector<KeyListEntry>& currentKeys,
                                  const std::string& currentProfilePath,
                                  const std::function<bool(const char* textId)>& ask);
