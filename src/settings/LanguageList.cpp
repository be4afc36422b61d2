/*
 * Reads the interface language list from a JSON file and picks a starting index from a saved ID or
 * a locale. It also saves the chosen language's ID. ReadLanguageList fixes the order that every
 * index refers to, so the other functions only make sense against that same list. The settings
 * file stores the entry's ID, not its index.
 */
#include "settings/LanguageList.h"

#include <charconv>
#include <optional>
#include <set>

#include "platform/sys/ConfigFile.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/UserFolders.h"

namespace {

// Only a whole integer with an optional minus sign is accepted: "12" gives 12 and "-3" gives -3,
// while "12a", " 12" and "+12" give nothing because from_chars must use up the entire text.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Keeps the text before the first '_', '-', '.' or '@': "zh_CN.UTF-8" gives "zh", and "en" stays
// "en".
std::string LanguagePart(const std::string& locale) {
    const size_t cut = locale.find_first_of("_-.@");
    return locale.substr(0, cut);
}

}  // namespace

std::string LanguageListPath() {
    return DefaultDataFolder() + kLanguageListFile;
}

std::vector<LanguageEntry> ReadLanguageList(const std::string& path) {
    std::vector<LanguageEntry> list;
    const Json::Value root = ReadJsonFile(path);
    if (!root.isObject()) return list;
    const Json::Value& languages = root["Language"];
    if (!languages.isArray()) return list;
    std::set<int> ids;
    for (const Json::Value& item : languages) {
        if (!item.isObject()) continue;
        const Json::Value& file = item["Language_file"];
        const Json::Value& id = item["Language_ID"];
        if (!file.isString() || !id.isInt()) continue;
        LanguageEntry entry;
        entry.file = file.asString();
        entry.id = id.asInt();
        // The first entry with a given ID is kept; a later duplicate is skipped before its
        // optional members are read.
        if (!ids.insert(entry.id).second) continue;
        if (item["Language_name"].isString()) entry.name = item["Language_name"].asString();
        if (item["Language_text"].isString()) entry.text = item["Language_text"].asString();
        // A single string and an array of strings are both accepted; array items that are not
        // strings are skipped.
        const Json::Value& fonts = item["Language_font"];
        if (fonts.isString()) entry.fonts.push_back(fonts.asString());
        if (fonts.isArray())
            for (const Json::Value& f : fonts)
                if (f.isString()) entry.fonts.push_back(f.asString());
        list.push_back(std::move(entry));
    }
    return list;
}

int SavedLanguageIndex(const std::string& configPath, const std::vector<LanguageEntry>& list,
                       int unsavedIndex) {
    const std::optional<std::string> saved = ReadConfigValue(configPath, kLanguageKey);
    // An unsaved choice outside 0..size-1 falls back to 0, and 0 also comes back for an empty
    // list.
    if (!saved) return unsavedIndex >= 0 && unsavedIndex < static_cast<int>(list.size())
                           ? unsavedIndex
                           : 0;
    const std::optional<int> id = ParseInt(*saved);
    if (!id) return 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == *id) return static_cast<int>(i);
    return 0;
}

int LanguageIndexForLocale(const std::vector<LanguageEntry>& list, const std::string& locale) {
    const std::string wanted = LanguagePart(locale);
    if (wanted.empty()) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (LanguagePart(list[i].name) == wanted) return static_cast<int>(i);
    return -1;
}

bool SaveLanguageId(const std::string& configPath, int id) {
    return WriteConfigValue(configPath, kLanguageKey, std::to_string(id));
}
