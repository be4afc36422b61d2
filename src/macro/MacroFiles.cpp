/*
 * Reads and writes a device's macro list file and its per-macro files as JSON. The list edits load
 * the whole file through LoadListForEdit, change only "MacroInfo" and write the object back, so
 * members they do not touch survive. WriteMacroList instead writes a fresh object holding only the
 * entries. Every macro file path comes from MacroFilePath, so a guid that is not a plain file name
 * gives an empty path, and each reader, writer and copier stops there.
 */
#include "macro/MacroFiles.h"

#include <unistd.h>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "profile/FileNames.h"
#include "profile/JsonFields.h"

using namespace jsonfields;

namespace {

// The list as it stands on disk, as JSON, so members we do not know survive our edits.
// A damaged list is kept aside before we write a new one.
Json::Value LoadListForEdit(const std::string& folder) {
    Json::Value file = ReadJsonFileKeepingBad(folder + kMacroListFileName);
    if (!file.isObject()) {
        // Only a non-null value that is not an object (an array, a number) is moved aside; a null
        // result is simply replaced by an empty object.
        if (!file.isNull()) MoveFileAside(folder + kMacroListFileName);
        file = Json::Value(Json::objectValue);
    }
    AsArray(file["MacroInfo"]);
    return file;
}

}  // namespace

std::vector<MacroListEntry> ParseMacroList(const Json::Value& file) {
    std::vector<MacroListEntry> list;
    const Json::Value& entries = Member(file, "MacroInfo");
    if (!entries.isArray()) return list;
    for (const Json::Value& e : entries)
        list.push_back({Text(Member(e, "MacroName")), Text(Member(e, "Guid"))});
    return list;
}

std::vector<MacroListEntry> ReadMacroList(const std::string& folder,
                                          const std::string& listFileName) {
    // A file without a "MacroInfo" array, or one that could not be read into one, yields an empty
    // list.
    return ParseMacroList(ReadJsonFile(folder + listFileName));
}

bool WriteMacroList(const std::string& folder, const std::vector<MacroListEntry>& list) {
    // Starts from an empty object: only "MacroInfo" is written, so other members the file had are
    // not carried over, unlike the edit functions below.
    Json::Value file(Json::objectValue);
    Json::Value& entries = file["MacroInfo"] = Json::Value(Json::arrayValue);
    for (const MacroListEntry& m : list) {
        Json::Value e(Json::objectValue);
        e["MacroName"] = m.name;
        e["Guid"] = m.guid;
        entries.append(e);
    }
    return WriteJsonFile(folder + kMacroListFileName, file);
}

bool AddMacro(const std::string& folder, const std::string& name, const std::string& guid) {
    if (!IsPlainFileName(guid)) return false;
    Json::Value file = LoadListForEdit(folder);
    Json::Value& entries = file["MacroInfo"];
    // With kMaxMacros (50) entries already listed, nothing is written.
    if (entries.size() >= kMaxMacros) return false;
    Json::Value e(Json::objectValue);
    e["MacroName"] = name;
    e["Guid"] = guid;
    entries.append(e);
    return WriteJsonFile(folder + kMacroListFileName, file);
}

bool RemoveMacro(const std::string& folder, size_t index) {
    Json::Value file = LoadListForEdit(folder);
    Json::Value& entries = file["MacroInfo"];
    if (index >= entries.size()) return false;
    Json::Value removed;
    // The removed element is kept so its guid can name the file to delete once the list has been
    // written.
    entries.removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    if (!WriteJsonFile(folder + kMacroListFileName, file)) return false;
    std::string path = MacroFilePath(folder, Text(Member(removed, "Guid")));
    // An unusable guid gives an empty path and no unlink is tried; unlink's result is not checked,
    // so a file that is already gone still returns true.
    if (!path.empty()) unlink(path.c_str());
    return true;
}

bool RenameMacro(const std::string& folder, size_t index, const std::string& name) {
    Json::Value file = LoadListForEdit(folder);
    Json::Value& entries = file["MacroInfo"];
    if (index >= entries.size()) return false;
    // Only the element's "MacroName" is set; its other members stay as read.
    Slot(entries[static_cast<Json::ArrayIndex>(index)], "MacroName") = name;
    return WriteJsonFile(folder + kMacroListFileName, file);
}

std::string MacroFilePath(const std::string& folder, const std::string& guid) {
    if (!IsPlainFileName(guid)) {
        TraceF("macro guid '%s' is not a file name; ignored", guid.c_str());
        return {};
    }
    return folder + guid + ".mac";
}

Json::Value ReadMacroEvents(const std::string& folder, const std::string& guid) {
    std::string path = MacroFilePath(folder, guid);
    if (path.empty()) return Json::Value(Json::arrayValue);
    Json::Value file = ReadJsonFile(path);
    const Json::Value& events = Member(file, "Events");
    // A missing file or a non-array "Events" gives an empty array, so callers can iterate without
    // checks.
    return events.isArray() ? events : Json::Value(Json::arrayValue);
}

Json::Value MacroFileJson(const std::string& name, const std::string& guid,
                          const Json::Value& events) {
    Json::Value file(Json::objectValue);
    file["Events"] = events.isArray() ? events : Json::Value(Json::arrayValue);
    file["Guid"] = guid;
    file["MacroName"] = name;
    file["Version"] = kMacroFileVersion;
    return file;
}

bool WriteMacroFile(const std::string& folder, const std::string& guid, const std::string& name,
                    const Json::Value& events) {
    std::string path = MacroFilePath(folder, guid);
    return !path.empty() && WriteJsonFile(path, MacroFileJson(name, guid, events));
}

bool ExportMacroFile(const std::string& folder, const std::string& guid,
                     const std::string& destination) {
    std::string path = MacroFilePath(folder, guid);
    // Copies from the macro's own path to destination, passing kMaxJsonFileSize as the copy's size
    // limit.
    return !path.empty() && !destination.empty() &&
           CopyFileAtomically(path, destination, kMaxJsonFileSize);
}

bool ImportMacroFile(const std::string& folder, const std::string& guid,
                     const std::string& source) {
    std::string path = MacroFilePath(folder, guid);
    // The reverse direction: source is copied over the macro's own path, which
    // MacroLibrary::Import has just listed.
    return !path.empty() && !source.empty() && CopyFileAtomically(source, path, kMaxJsonFileSize);
}
