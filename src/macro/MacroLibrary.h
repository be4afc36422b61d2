#pragma once
// A device's macro list as the macro editor changes it, without any widget: names for new
// macros, identities unique in the folder, renaming, removal, import and export. Every
// operation reads the list file afresh (the other page of the same device may have changed
// it) and leaves Macros() as the file holds it afterwards.
//
// Used from the interface thread only.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "macro/MacroFiles.h"

enum class MacroRenameResult {
    Renamed,
    Refused,  // blank, or another macro's name compared without regard to case
    Failed,   // no such macro, or the list file could not be written
};

class MacroLibrary {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // folder ends in "/". The clock gives the moments new identities are made from (the
    // system clock when empty).
    explicit MacroLibrary(std::string folder, Clock clock = {});

    const std::string& Folder() const { return folder_; }
    const std::vector<MacroListEntry>& Macros() const { return macros_; }
    const std::vector<MacroListEntry>& Reload();

    // "macro_N" with the smallest N from 1 whose name no macro has (without regard to case).
    static std::string NextMacroName(const std::vector<MacroListEntry>& macros);
    // An identity in the time-stamp form that no listed macro and no file in the folder has:
    // the next free millisecond when the clock's is taken.
    std::string NewGuid() const;

    // Appends a new macro; its index, or nothing at 50 macros or when the list could not be
    // written.
    std::optional<size_t> Add();
    MacroRenameResult Rename(size_t index, const std::string& name);
    // Removes the entry and its macro file; false (nothing changed) outside the list or when
    // the list could not be written.
    bool Remove(size_t index);
    // Adds a macro and copies the file at source byte for byte as its macro file. When the
    // copy fails the new entry is removed again, so no macro is left without its events.
    std::optional<size_t> Import(const std::string& source);
    bool Export(size_t index, const std::string& destination) const;

private:
    std::string folder_;
    Clock clock_;
    std::vector<MacroListEntry> macros_;
};
