#include "macro/MacroKeyRenumbering.h"

#include "macro/MacroLibrary.h"
#include "platform/sys/JsonFile.h"
#include "profile/CBasicProfiledata.h"
#include "profile/FileNames.h"
#include "profile/ProfileListFile.h"

namespace {

// Key code types of a macro key; byte 1 holds the macro's index.
constexpr uint8_t kMacroKey = 0x70;
constexpr uint8_t kRepeatedMacroKey = 0x71;

bool RunsMacro(const KeyAssignment& a) {
    return a.code[0] == kMacroKey || a.code[0] == kRepeatedMacroKey;
}

}  // namespace

bool KeyListUsesMacro(const std::vector<KeyListEntry>& keys, size_t index) {
    for (const KeyListEntry& k : keys)
        if (RunsMacro(k.current) && k.current.code[1] == index) return true;
    return false;
}

bool RenumberKeysForRemovedMacro(std::vector<KeyListEntry>& keys, size_t index) {
    bool changed = false;
    for (KeyListEntry& k : keys) {
        if (!RunsMacro(k.current) || k.current.code[1] < index) continue;
        if (k.current.code[1] == index)
            k.current.SetCode(k.factory.Code());
        else
            --k.current.code[1];
        changed = true;
    }
    return changed;
}

int RenumberOtherProfiles(const std::string& folder, const std::string& currentProfilePath,
                          size_t removedIndex) {
    ProfileList list;
    if (!ReadProfileList(folder, list)) return 0;
    int changed = 0;
    for (const ProfileListEntry& entry : list.entries) {
        const std::string path = folder + entry.uuid + ".Json";
        if (path == currentProfilePath || !IsPlainFileName(entry.uuid)) continue;
        // A profile that cannot be read has no keys to renumber; it is left as it is rather
        // than completed from defaults here.
        if (!ReadJsonFile(path).isObject()) continue;
        CBasicProfiledata profile;
        profile.LoadOtherSection(path);
        std::vector<KeyListEntry> keys = profile.GetOtherKeyList();
        if (!RenumberKeysForRemovedMacro(keys, removedIndex)) continue;
        profile.SetOtherKeyList(keys);
        if (profile.SaveOtherSection(path)) ++changed;
    }
    return changed;
}

MacroDeletion DeleteMacroWithKeys(MacroLibrary& library, size_t index,
                                  std::vector<KeyListEntry>& currentKeys,
                                  const std::string& currentProfilePath,
                                  const std::function<bool(const char* textId)>& ask) {
    MacroDeletion result;
    if (index >= library.Reload().size()) return result;
    if (!ask("message_text_4")) return result;
    if (KeyListUsesMacro(currentKeys, index) && !ask("message_text_2")) return result;
    // The list first: if it cannot be written, no key has been renumbered for a macro that
    // is still there.
    if (!library.Remove(index)) return result;
    result.deleted = true;
    RenumberOtherProfiles(library.Folder(), currentProfilePath, index);
    result.currentKeysChanged = RenumberKeysForRemovedMacro(currentKeys, index);
    return result;
}
