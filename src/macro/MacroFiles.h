#pragma once
// A device's macros: the list file ("macro.config", whose order gives each macro its number)
// and one file per macro, guid + ".mac", in the device's user data folder.
#include <json/json.h>

#include <string>
#include <vector>

inline constexpr const char* kMacroListFileName = "macro.config";
// The headset and the mousepad read their macro names from this file instead.
inline constexpr const char* kOtherMacroListFileName = "brivo_macro.config";
inline constexpr size_t kMaxMacros = 50;
inline constexpr int kMacroFileVersion = 64;

struct MacroListEntry {
    std::string name;  // "MacroName"
    std::string guid;  // "Guid": the macro's identity and file name

    bool operator==(const MacroListEntry&) const = default;
};

// "MacroInfo" in order. An entry's guid is kept even when unusable as a file name (positions
// must not shift), but MacroFilePath refuses it.
std::vector<MacroListEntry> ParseMacroList(const Json::Value& file);
std::vector<MacroListEntry> ReadMacroList(const std::string& folder,
                                          const std::string& listFileName = kMacroListFileName);
bool WriteMacroList(const std::string& folder, const std::vector<MacroListEntry>& list);

// List edits on "macro.config"; each reads the file, changes it and writes it back, and
// returns false when nothing was written (list full, index out of range, write failed).
bool AddMacro(const std::string& folder, const std::string& name, const std::string& guid);
// Removes entry i (later macros move down by one) and then its macro file; the file stays
// when the list could not be written, so a failure loses nothing.
bool RemoveMacro(const std::string& folder, size_t index);
bool RenameMacro(const std::string& folder, size_t index, const std::string& name);

// folder + guid + ".mac", or empty when the guid could name a file outside the folder.
std::string MacroFilePath(const std::string& folder, const std::string& guid);
// The "Events" array of a macro file; an empty array when it is missing or unreadable.
Json::Value ReadMacroEvents(const std::string& folder, const std::string& guid);
Json::Value MacroFileJson(const std::string& name, const std::string& guid,
                          const Json::Value& events);
bool WriteMacroFile(const std::string& folder, const std::string& guid, const std::string& name,
                    const Json::Value& events);

// Byte-for-byte copies for export and import.
bool ExportMacroFile(const std::string& folder, const std::string& guid,
                     const std::string& destination);
bool ImportMacroFile(const std::string& folder, const std::string& guid, const std::string& source);
