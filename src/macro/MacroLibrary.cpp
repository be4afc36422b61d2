/*
 * Keeps a copy of a device's macro list and changes it through the MacroFiles functions. Each
 * changing operation reloads the list before it decides on counts, indexes or names, and reloads
 * again after writing, so macros_ matches the file afterwards. New macros take a name from
 * NextMacroName and an identity from NewGuid. Import is built from Add and Remove.
 */
#include "macro/MacroLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/sys/JsonFile.h"

namespace {

// Enough for a burst of macros made within a few milliseconds, and a bound if the folder is
// somehow full of identities.
constexpr int kMaxGuidAttempts = 1000;

bool SameName(const std::string& a, const std::string& b) {
    // Strings of different length never match; "Macro_1" and "MACRO_1" do.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool Blank(const std::string& name) {
    // An empty name counts as blank, since all_of holds on an empty range.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

bool PathExists(const std::string& path) {
    struct stat st{};
    // lstat does not follow links, so a dangling link named like the file still counts as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

MacroLibrary::MacroLibrary(std::string folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
    Reload();
}

const std::vector<MacroListEntry>& MacroLibrary::Reload() {
    macros_ = ReadMacroList(folder_);
    return macros_;
}

std::string MacroLibrary::NextMacroName(const std::vector<MacroListEntry>& macros) {
    // With k macros, some n from 1 to k+1 is free, so the loop ends; e.g. with macro_1 and MACRO_2
    // listed it gives macro_3.
    for (int n = 1;; ++n) {
        std::string name = "macro_" + std::to_string(n);
        if (std::none_of(macros.begin(), macros.end(),
                         [&](const MacroListEntry& m) { return SameName(m.name, name); }))
            return name;
    }
}

std::string MacroLibrary::NewGuid() const {
    auto when = clock_();
    for (int attempt = 0; attempt < kMaxGuidAttempts; ++attempt) {
        std::string guid = FormatTimestampId(when);
        const bool listed = std::any_of(macros_.begin(), macros_.end(),
                                        [&](const MacroListEntry& m) { return m.guid == guid; });
        if (!listed && !PathExists(folder_ + guid + ".mac")) return guid;
        // If the clock's millisecond is taken, the next one is tried, up to kMaxGuidAttempts
        // times; past that, the empty guid makes Add fail.
        when += std::chrono::milliseconds(1);
    }
    return {};
}

std::optional<size_t> MacroLibrary::Add() {
    Reload();
    if (macros_.size() >= kMaxMacros) return std::nullopt;
    const std::string guid = NewGuid();
    const bool added = !guid.empty() && AddMacro(folder_, NextMacroName(macros_), guid);
    Reload();
    // Success is judged from the reloaded file: the new guid must be its last entry, the one
    // AddMacro appended.
    if (!added || macros_.empty() || macros_.back().guid != guid) return std::nullopt;
    return macros_.size() - 1;
}

MacroRenameResult MacroLibrary::Rename(size_t index, const std::string& name) {
    Reload();
    if (index >= macros_.size()) return MacroRenameResult::Failed;
    if (Blank(name)) return MacroRenameResult::Refused;
    for (size_t i = 0; i < macros_.size(); ++i)
        if (i != index && SameName(macros_[i].name, name)) return MacroRenameResult::Refused;
    const bool renamed = RenameMacro(folder_, index, name);
    Reload();
    return renamed ? MacroRenameResult::Renamed : MacroRenameResult::Failed;
}

bool MacroLibrary::Remove(size_t index) {
    Reload();
    const bool removed = RemoveMacro(folder_, index);
    Reload();
    return removed;
}

std::optional<size_t> MacroLibrary::Import(const std::string& source) {
    if (source.empty()) return std::nullopt;
    const std::optional<size_t> index = Add();
    if (!index) return std::nullopt;
    if (ImportMacroFile(folder_, macros_[*index].guid, source)) return index;
    // Add reloaded macros_, so *index is the new entry; removing it also unlinks whatever the copy
    // left at its path.
    Remove(*index);
    return std::nullopt;
}

bool MacroLibrary::Export(size_t index, const std::string& destination) const {
    return index < macros_.size() && ExportMacroFile(folder_, macros_[index].guid, destination);
}
