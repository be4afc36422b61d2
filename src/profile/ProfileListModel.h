#pragma once
// The profile operations of one device, without any widget: the list in "ProfileList.ini", the
// selected profile and the profile files beside it. The device page's profile panel mirrors
// Names() in its combo box and calls these operations from its buttons.
//
// Every operation that changes the list reloads the list file first (another page of the same
// device may have changed it) and writes it back atomically. An operation either completes or
// leaves the list, the selection and the files as they were, and says which in its result.
//
// Used from the interface thread only.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "profile/ProfileListFile.h"

enum class ProfileOpResult {
    Done,
    NothingToDo,  // no selection, the cap on added profiles, the last profile left, ...
    Rejected,     // an imported file that is not a profile, or one too large to be one
    Failed,       // a file could not be read or written; nothing was changed
};

// RenameProfile's results; the first three are the values the panel's messages are chosen by.
enum class RenameResult {
    NameTaken = 0,  // another profile has the name, compared without regard to case
    Renamed = 1,
    Blank = 2,   // empty or only white space
    Failed = 3,  // no selection, or the list file could not be written
};

// At most this many profiles can be added with AddProfile; copies and imports are not counted
// against it.
inline constexpr size_t kMaxAddedProfiles = 50;
// An imported profile larger than this is not a profile of ours (the biggest default profile
// is some 60 KB) and is not read.
inline constexpr size_t kMaxImportedProfileBytes = 2u * 1024u * 1024u;

class ProfileListModel {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // dataFolder ends in "/"; deviceKind is the device type code (a headset keeps its custom
    // equalisers across a reset). The clock gives the time the identities of new profiles are
    // made from; the system clock when empty.
    ProfileListModel(std::string dataFolder, std::string defaultProfilePath, int deviceKind = 0,
                     Clock clock = {});

    // Loads the list, or creates it with a single "profile1" (and its profile file from the
    // default profile) when it is missing, unreadable or empty; then selects "profileselect",
    // which is the first profile when the file's value is outside the list.
    ProfileOpResult InitProfileList();
    // Selects profile index: it becomes the current profile and "profileselect".
    ProfileOpResult SelectProfile(int index);

    // Appends "profileN" (the smallest N whose name is free) with a profile file made from the
    // default profile, and makes it "profileselect" for the next start; the selection of this
    // session stays. NothingToDo at kMaxAddedProfiles profiles.
    ProfileOpResult AddProfile();
    // Removes the selected profile and its file and selects the one before it (the first when
    // the first was removed). NothingToDo with fewer than two profiles. The caller applies the
    // newly selected profile to the device.
    ProfileOpResult DeleteProfile();
    // Appends "<selected name> copy" (" copy" repeated until the name is free) with a copy of
    // the selected profile's file.
    ProfileOpResult CopyProfile();
    // Renames the selected profile, in the list and in its profile file.
    RenameResult RenameProfile(const std::string& name);
    // Appends the profile file at path under its base name ("(1)", "(2)", ... appended until the
    // name is free). The file must be a JSON object with "profilename" and "profileUUID".
    ProfileOpResult ImportProfile(const std::string& path);
    // Writes the selected profile's file to path.
    ProfileOpResult ExportProfile(const std::string& path) const;
    // Replaces the selected profile's file by the default profile, keeping its name and
    // identity (and, on a headset, its custom equalisers). The caller applies it afterwards.
    ProfileOpResult ResetProfile();

    // The profiles in list order, as the list file had them after the last operation.
    const std::vector<ProfileListEntry>& Entries() const { return list_.entries; }
    std::vector<std::string> Names() const;
    size_t ProfileCount() const { return list_.entries.size(); }
    // data folder + the profile's UUID + ".Json"; empty for an index outside the list.
    std::string ProfilePath(size_t index) const;

    // -1 before InitProfileList, or when the selected profile has gone from the list file.
    int GetSelectedIndex() const { return selected_; }
    const std::string& GetCurrentUuid() const { return currentUuid_; }
    // The profile to load: ProfilePath of the selection, or empty without one.
    std::string CurrentProfilePath() const;
    const std::string& DataFolder() const { return folder_; }

private:
    // The list as the file now has it; what we had when the file cannot be read, since what
    // the panel shows is the best list there is and writing it back recreates the file.
    ProfileList Reload();
    // Commits list as the file content and, with selected >= 0, as the selection.
    bool Commit(const ProfileList& list, int selected);
    bool NameTaken(const ProfileList& list, const std::string& name, int except = -1) const;
    // A time-stamp identity that neither the list nor a file in the folder uses yet.
    std::string NewUuid(const ProfileList& list) const;
    // Sets "profilename" and "profileUUID" of source (an empty object when it is not one) and
    // writes it as the profile file of uuid.
    bool WriteProfileFile(Json::Value source, const std::string& name,
                          const std::string& uuid) const;
    // Appends the entry: writes its profile file from source, then the list. The profile file
    // is removed again when the list cannot be written, so no file is left without an entry.
    ProfileOpResult AppendProfile(ProfileList list, const std::string& name,
                                  const Json::Value& source, bool selectIt);

    std::string folder_;
    std::string defaultProfilePath_;
    int deviceKind_ = 0;
    Clock clock_;
    ProfileList list_;
    int selected_ = -1;
    std::string currentUuid_;
};

// Profile names are compared without regard to case: ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic letters fold; other characters (CJK has no case) compare as they are.
bool SameProfileName(const std::string& a, const std::string& b);
