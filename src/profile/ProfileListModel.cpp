#include "profile/ProfileListModel.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "profile/JsonFields.h"

using namespace jsonfields;

namespace {

constexpr const char* kProfileExtension = ".Json";
// The device type code of the headset (DeviceTypeHeadset); the profile library does not depend
// on the device catalogue for one number.
constexpr int kHeadsetKind = 7;
// Identities are tried one millisecond apart; a folder would need this many profiles made in
// the same stretch of time before we give up.
constexpr int kMaxUuidAttempts = 100000;

// One code point from UTF-8 at text[i], advancing i. A byte that does not start a valid
// sequence stands for itself (mapped outside Unicode so it never equals a real character).
char32_t NextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    size_t length = b0 < 0x80           ? 1
                    : (b0 >> 5) == 0x6  ? 2
                    : (b0 >> 4) == 0xE  ? 3
                    : (b0 >> 3) == 0x1E ? 4
                                        : 0;
    if (length == 1) {
        ++i;
        return b0;
    }
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0x110000u + b0;
    }
    char32_t cp = b0 & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0x110000u + b0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

bool IsBlankCharacter(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x3000;
}

bool IsBlank(const std::string& name) {
    for (size_t i = 0; i < name.size();) {
        if (!IsBlankCharacter(NextCodePoint(name, i))) return false;
    }
    return true;
}

// "profile%d" and friends: the formatted text, never truncated.
std::string Numbered(const char* format, const std::string& text, int n) {
    char number[16];
    std::snprintf(number, sizeof(number), format, n);
    return text + number;
}

void RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) TraceF("cannot remove %s", path.c_str());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool SameProfileName(const std::string& a, const std::string& b) {
    size_t i = 0, k = 0;
    while (i < a.size() && k < b.size()) {
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, k))) return false;
    }
    return i == a.size() && k == b.size();
}

ProfileListModel::ProfileListModel(std::string dataFolder, std::string defaultProfilePath,
                                   int deviceKind, Clock clock)
    : folder_(std::move(dataFolder)),
      defaultProfilePath_(std::move(defaultProfilePath)),
      deviceKind_(deviceKind),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

std::vector<std::string> ProfileListModel::Names() const {
    std::vector<std::string> names;
    names.reserve(list_.entries.size());
    for (const ProfileListEntry& entry : list_.entries) names.push_back(entry.name);
    return names;
}

std::string ProfileListModel::ProfilePath(size_t index) const {
    if (index >= list_.entries.size()) return {};
    return folder_ + list_.entries[index].uuid + kProfileExtension;
}

std::string ProfileListModel::CurrentProfilePath() const {
    return selected_ < 0 ? std::string() : ProfilePath(static_cast<size_t>(selected_));
}

ProfileList ProfileListModel::Reload() {
    ProfileList fresh;
    if (!ReadProfileList(folder_, fresh) || fresh.entries.empty()) return list_;
    // The selection follows the current profile, wherever the file now has it.
    selected_ = -1;
    for (size_t i = 0; i < fresh.entries.size(); ++i) {
        if (fresh.entries[i].uuid == currentUuid_) {
            selected_ = static_cast<int>(i);
            break;
        }
    }
    list_ = fresh;
    return fresh;
}

bool ProfileListModel::Commit(const ProfileList& list, int selected) {
    if (!WriteProfileList(folder_, list)) return false;
    list_ = list;
    if (selected >= 0) {
        selected_ = selected;
        currentUuid_ = list.entries[static_cast<size_t>(selected)].uuid;
    }
    return true;
}

bool ProfileListModel::NameTaken(const ProfileList& list, const std::string& name,
                                 int except) const {
    for (size_t i = 0; i < list.entries.size(); ++i) {
        if (static_cast<int>(i) != except && SameProfileName(list.entries[i].name, name))
            return true;
    }
    return false;
}

std::string ProfileListModel::NewUuid(const ProfileList& list) const {
    // Two profiles made within one millisecond would get one identity and share a file; the
    // next free millisecond keeps the format and the order of creation.
    auto when = clock_();
    for (int attempt = 0; attempt < kMaxUuidAttempts; ++attempt) {
        std::string uuid = FormatTimestampId(when);
        const bool listed = std::any_of(list.entries.begin(), list.entries.end(),
                                        [&](const ProfileListEntry& e) { return e.uuid == uuid; });
        if (!listed && !FileExists(folder_ + uuid + kProfileExtension)) return uuid;
        when += std::chrono::milliseconds(1);
    }
    return {};
}

bool ProfileListModel::WriteProfileFile(Json::Value source, const std::string& name,
                                        const std::string& uuid) const {
    // A source that could not be read leaves a file with just the two members; the device
    // completes it from the default profile when it loads it.
    AsObject(source);
    source["profilename"] = name;
    source["profileUUID"] = uuid;
    return WriteJsonFile(folder_ + uuid + kProfileExtension, source);
}

ProfileOpResult ProfileListModel::AppendProfile(ProfileList list, const std::string& name,
                                                const Json::Value& source, bool selectIt) {
    const std::string uuid = NewUuid(list);
    if (uuid.empty() || !WriteProfileFile(source, name, uuid)) return ProfileOpResult::Failed;
    list.entries.push_back({name, uuid, 0, {}});
    if (selectIt) list.select = static_cast<int>(list.entries.size()) - 1;
    if (!Commit(list, -1)) {
        RemoveFile(folder_ + uuid + kProfileExtension);
        return ProfileOpResult::Failed;
    }
    return ProfileOpResult::Done;
}

ProfileOpResult ProfileListModel::InitProfileList() {
    ProfileList list;
    if (!ReadProfileList(folder_, list) || list.entries.empty()) {
        list = ProfileList{};
        list_ = list;
        const ProfileOpResult made =
            AppendProfile(list, "profile1", ReadJsonFile(defaultProfilePath_), true);
        if (made != ProfileOpResult::Done) return made;
        list = list_;
    }
    list_ = list;
    selected_ = -1;
    currentUuid_.clear();
    // ParseProfileList has already turned a "profileselect" outside the list into 0;
    // selecting writes that back.
    return SelectProfile(list.select);
}

ProfileOpResult ProfileListModel::SelectProfile(int index) {
    ProfileList list = Reload();
    if (index < 0 || static_cast<size_t>(index) >= list.entries.size())
        return ProfileOpResult::NothingToDo;
    list.select = index;
    return Commit(list, index) ? ProfileOpResult::Done : ProfileOpResult::Failed;
}

ProfileOpResult ProfileListModel::AddProfile() {
    ProfileList list = Reload();
    if (list.entries.size() >= kMaxAddedProfiles) return ProfileOpResult::NothingToDo;
    int n = 1;
    std::string name = Numbered("%d", "profile", n);
    while (NameTaken(list, name)) name = Numbered("%d", "profile", ++n);
    return AppendProfile(std::move(list), name, ReadJsonFile(defaultProfilePath_), true);
}

ProfileOpResult ProfileListModel::DeleteProfile() {
    ProfileList list = Reload();
    const int s = selected_;
    if (s < 0 || list.entries.size() < 2) return ProfileOpResult::NothingToDo;
    const std::string removedPath =
        folder_ + list.entries[static_cast<size_t>(s)].uuid + kProfileExtension;
    list.entries.erase(list.entries.begin() + s);
    const int next = s == 0 ? 0 : s - 1;
    list.select = next;
    // The list goes first: should it fail, the profile is still listed and still has its file.
    if (!Commit(list, next)) return ProfileOpResult::Failed;
    RemoveFile(removedPath);
    return ProfileOpResult::Done;
}

ProfileOpResult ProfileListModel::CopyProfile() {
    ProfileList list = Reload();
    if (selected_ < 0) return ProfileOpResult::NothingToDo;
    const size_t s = static_cast<size_t>(selected_);
    std::string name = list.entries[s].name + " copy";
    while (NameTaken(list, name)) name += " copy";
    const Json::Value source = ReadJsonFile(ProfilePath(s));
    return AppendProfile(std::move(list), name, source, false);
}

RenameResult ProfileListModel::RenameProfile(const std::string& name) {
    if (IsBlank(name)) return RenameResult::Blank;
    ProfileList list = Reload();
    if (selected_ < 0) return RenameResult::Failed;
    if (NameTaken(list, name, selected_)) return RenameResult::NameTaken;
    const size_t s = static_cast<size_t>(selected_);
    list.entries[s].name = name;
    if (!Commit(list, -1)) return RenameResult::Failed;
    // The name in the profile file only mirrors the list; a file that cannot be rewritten keeps
    // its old one, which nothing reads back as the name. A damaged file is kept aside rather
    // than replaced by one holding only the name.
    const std::string path = ProfilePath(s);
    Json::Value file = ReadJsonFileKeepingBad(path);
    AsObject(file)["profilename"] = name;
    if (!Member(file, "profileUUID").isString()) file["profileUUID"] = list.entries[s].uuid;
    if (!WriteJsonFile(path, file)) TraceF("rename: %s keeps its old name", path.c_str());
    return RenameResult::Renamed;
}

ProfileOpResult ProfileListModel::ImportProfile(const std::string& path) {
    if (selected_ < 0) return ProfileOpResult::NothingToDo;
    std::string content;
    switch (ReadWholeFile(path, kMaxImportedProfileBytes, content)) {
        case ReadFileStatus::Ok:
            break;
        case ReadFileStatus::TooLarge:
            return ProfileOpResult::Rejected;
        default:
            return ProfileOpResult::Failed;
    }
    Json::Value imported = ParseJsonText(content);
    if (!imported.isObject() || !imported.isMember("profilename") ||
        !imported.isMember("profileUUID"))
        return ProfileOpResult::Rejected;

    ProfileList list = Reload();
    std::string name = std::filesystem::path(path).stem().string();
    if (IsBlank(name)) name = "profile";
    for (int n = 1; NameTaken(list, name); ++n) name = Numbered("(%d)", name, n);
    const ProfileOpResult result = AppendProfile(std::move(list), name, imported, false);
    // Old versions could write a profile file with an empty identity; it belongs to no entry.
    if (result == ProfileOpResult::Done) RemoveFile(folder_ + kProfileExtension);
    return result;
}

ProfileOpResult ProfileListModel::ExportProfile(const std::string& path) const {
    if (selected_ < 0 || path.empty()) return ProfileOpResult::NothingToDo;
    // Every operation keeps the current identity in step with the list file, so the file of the
    // selected profile is known without reading the list again.
    const std::string source = folder_ + currentUuid_ + kProfileExtension;
    const Json::Value profile = ReadJsonFile(source);
    if (!profile.isObject()) return ProfileOpResult::Failed;
    return WriteJsonFile(path, profile) ? ProfileOpResult::Done : ProfileOpResult::Failed;
}

ProfileOpResult ProfileListModel::ResetProfile() {
    ProfileList list = Reload();
    if (selected_ < 0) return ProfileOpResult::NothingToDo;
    const ProfileListEntry& entry = list.entries[static_cast<size_t>(selected_)];
    Json::Value profile = ReadJsonFile(defaultProfilePath_);
    if (deviceKind_ == kHeadsetKind) {
        // The user's own equalisers are not part of what a reset takes back.
        const Json::Value current = ReadJsonFile(ProfilePath(static_cast<size_t>(selected_)));
        const Json::Value& device = Element(Member(current, "Device"), 0);
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            if (device.isObject() && device.isMember(key))
                Slot(Slot(Slot(profile, "Device"), Json::ArrayIndex{0}), key) = device[key];
        }
    }
    return WriteProfileFile(std::move(profile), entry.name, entry.uuid) ? ProfileOpResult::Done
                                                                        : ProfileOpResult::Failed;
}
