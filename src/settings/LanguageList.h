#pragma once
// The interface languages: the list in "Language.config" (DefaultData) and the saved choice,
// `LANGUAGE` in the program's settings file (the language's "Language_ID").
#include <string>
#include <vector>

struct LanguageEntry {
    std::string name;  // "Language_name": the language's locale name ("en", "zh_CN")
    std::string file;  // "Language_file": the skin's language file
    std::string text;  // "Language_text": shown in the settings window's list
    int id = 0;        // "Language_ID": what is saved
    // "Language_font": faces that cover the language's script, first installed one wins;
    // empty when the skin's own faces do.
    std::vector<std::string> fonts;
};

inline constexpr const char* kLanguageListFile = "Language.config";
inline constexpr const char* kLanguageKey = "LANGUAGE";

// DefaultDataFolder() + "Language.config".
std::string LanguageListPath();

// The list in file order (the position is the language index). Entries without a text
// "Language_file" or an integer "Language_ID" are dropped, and so is an entry repeating an
// earlier one's ID (a saved ID must name one language). Empty when the file is missing or
// unreadable.
std::vector<LanguageEntry> ReadLanguageList(const std::string& path);

// The index to start with. A saved ID that the list holds gives its index; a saved value that
// is no ID of the list (or no number) gives 0; nothing saved gives `unsavedIndex`, the
// caller's pick for a first start (the desktop's language).
int SavedLanguageIndex(const std::string& configPath, const std::vector<LanguageEntry>& list,
                       int unsavedIndex);

// Index of the first language whose locale name has the language part of `locale` ("zh_CN"
// matches "zh_CN" and "zh"); -1 when none.
int LanguageIndexForLocale(const std::vector<LanguageEntry>& list, const std::string& locale);

// Saves the ID; the settings file is created when missing. False when it could not be written.
bool SaveLanguageId(const std::string& configPath, int id);
