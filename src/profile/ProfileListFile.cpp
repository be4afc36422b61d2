/*
 * Converts the profile list between JSON and ProfileList, and reads or writes it as the list file
 * in a folder. ReadProfileList parses whatever ReadJsonFileKeepingBad returns. WriteProfileList
 * serialises through ProfileListJson. Reading and writing do not round-trip exactly: the link
 * fields are read, but they are written as 0 and empty.
 */
#include "profile/ProfileListFile.h"

#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "profile/FileNames.h"
#include "profile/JsonFields.h"

using namespace jsonfields;

ProfileList ParseProfileList(const Json::Value& file) {
    ProfileList list;
    const Json::Value& entries = Member(file, "profilelist");
    if (entries.isArray()) {
        for (const Json::Value& e : entries) {
            ProfileListEntry entry;
            entry.name = Text(Member(e, "profilename"));
            entry.uuid = Text(Member(e, "profileUUID"));
            entry.isLink = Int32(Member(e, "profileislink"));
            entry.linkName = Text(Member(e, "profilelinkmame"));
            // The UUID becomes a file name, so entries that IsPlainFileName rejects are dropped
            // with a trace; the check comes after the name is read so the trace can show it.
            if (!IsPlainFileName(entry.uuid)) {
                TraceF("profile list entry '%s' has no usable UUID", entry.name.c_str());
                continue;
            }
            list.entries.push_back(std::move(entry));
        }
    }
    int64_t select = Integer(Member(file, "profileselect"));
    // The selection indexes the kept entries, so a dropped entry shifts it. For example,
    // "profileselect" 3 with two kept entries becomes 0, and a negative value also becomes 0.
    list.select = select >= 0 && select < static_cast<int64_t>(list.entries.size())
                      ? static_cast<int>(select)
                      : 0;
    return list;
}

Json::Value ProfileListJson(const ProfileList& list) {
    Json::Value file(Json::objectValue);
    Json::Value& entries = file["profilelist"] = Json::Value(Json::arrayValue);
    for (const ProfileListEntry& entry : list.entries) {
        Json::Value e(Json::objectValue);
        e["profilename"] = entry.name;
        e["profileUUID"] = entry.uuid;
        e["profileislink"] = 0;
        e["profilelinkmame"] = "";
        entries.append(e);
    }
    file["profileselect"] = list.select;
    return file;
}

bool ReadProfileList(const std::string& folder, ProfileList& list) {
    Json::Value file = ReadJsonFileKeepingBad(folder + kProfileListFileName);
    list = ParseProfileList(file);
    // list is overwritten even when the file was not an object; the result only says whether it
    // was one.
    return file.isObject();
}

bool WriteProfileList(const std::string& folder, const ProfileList& list) {
    return WriteJsonFile(folder + kProfileListFileName, ProfileListJson(list));
}
