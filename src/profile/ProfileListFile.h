#pragma once
// The device's profile list, "ProfileList.ini" in its user data folder (JSON despite the name).
#include <json/json.h>

#include <string>
#include <vector>

inline constexpr const char* kProfileListFileName = "ProfileList.ini";

struct ProfileListEntry {
    std::string name;      // "profilename"
    std::string uuid;      // "profileUUID": the profile file is uuid + ".Json"
    int isLink = 0;        // "profileislink", carried along, always written 0
    std::string linkName;  // "profilelinkmame", carried along, always written empty

    bool operator==(const ProfileListEntry&) const = default;
};

struct ProfileList {
    std::vector<ProfileListEntry> entries;
    int select = 0;  // "profileselect"

    bool operator==(const ProfileList&) const = default;
};

// Entries whose UUID could not name a file in the folder are left out; a selection outside
// the list selects the first profile.
ProfileList ParseProfileList(const Json::Value& file);
Json::Value ProfileListJson(const ProfileList& list);

// False when the file is missing or unusable (an unparsable one is kept aside, since the
// caller will recreate it); list is then empty.
bool ReadProfileList(const std::string& folder, ProfileList& list);
bool WriteProfileList(const std::string& folder, const ProfileList& list);
