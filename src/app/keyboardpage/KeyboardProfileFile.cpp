/*
 * Turns a device folder into the path of its selected profile file, first writing a one-entry list
 * when the folder has no usable list.
 */
#include "app/keyboardpage/KeyboardProfileFile.h"

#include "platform/sys/JsonFile.h"
#include "profile/ProfileListFile.h"

std::string SelectedProfilePath(const std::string& deviceFolder) {
    if (deviceFolder.empty()) return {};
    ProfileList list;
    if (!ReadProfileList(deviceFolder, list) || list.entries.empty()) {
        list = ProfileList{};
        list.entries.push_back({"profile1", MakeTimestampId(), 0, {}});
        if (!WriteProfileList(deviceFolder, list)) return {};
    }
    // A select index that is negative or past the end falls back to the first entry.
    const size_t select = list.select >= 0 && static_cast<size_t>(list.select) < list.entries.size()
                              ? static_cast<size_t>(list.select)
                              : 0;
    return deviceFolder + list.entries[select].uuid + ".Json";
}
