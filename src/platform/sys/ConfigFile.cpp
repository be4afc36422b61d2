/*
 * Reads and writes single keys of an INI settings file's general section, working on its text line
 * by line. Both paths read the whole file with ReadWholeFile, split it at line breaks and track
 * whether each line lies in the general section. Lines before any header count as general, and
 * each "[...]" header switches that state. The writer replaces the first matching key or inserts
 * it at the section's end, creates the file's folder, then rewrites the file through
 * WriteFileAtomically.
 */
#include "platform/sys/ConfigFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/UserFolders.h"

namespace {

// A settings file is a few lines; anything much bigger is not ours.
constexpr size_t kMaxConfigFileSize = 1024 * 1024;

// Blanks are spaces and tabs. A trailing carriage return is dropped too, so lines ending in CRLF
// compare the same as plain ones.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A final line break adds no empty line: "a\nb\n" gives {"a","b"}, and empty text gives no lines.
// Writing "\n" after each line restores the text, except that a missing last break is added.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// "[name]" → name; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    // Lines are trimmed first, so " [General] " is a header. "[]" gives an empty name, which is
    // not general.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

bool IsGeneral(std::string_view section) {
    // Only these two spellings are general; "GENERAL" counts as another section.
    return section == "General" || section == "general";
}

// The key of a "key=value" line, and where its value starts.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = Trim(line.substr(0, eq));
    // A line starting with ';' or '#' is a comment even when it holds '='. The value is trimmed as
    // well: "  k = v " gives ("k", "v").
    if (key.empty() || key.front() == ';' || key.front() == '#') return std::nullopt;
    return std::make_pair(key, Trim(line.substr(eq + 1)));
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string ConfigFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // Only absolute paths are taken from the environment. A relative $XDG_CONFIG_HOME falls back
    // to $HOME/.config, and an unset or relative $HOME falls back to the password database's home
    // folder.
    if (xdg && xdg[0] == '/') {
        base = WithSlash(xdg);
    } else {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/') {
            base = WithSlash(home);
        } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
            base = WithSlash(pw->pw_dir);
        } else {
            base = "/tmp/";
        }
        base += ".config/";
    }
    return base + "tarvix/tarvix.conf";
}

std::optional<std::string> ReadConfigValue(const std::string& path, std::string_view key) {
    std::string text;
    if (ReadWholeFile(path, kMaxConfigFileSize, text) != ReadFileStatus::Ok) return std::nullopt;
    // Keys before any section header belong to the general section too.
    bool general = true;
    for (const std::string& line : SplitLines(text)) {
        if (auto section = SectionName(line)) {
            general = IsGeneral(*section);
            continue;
        }
        if (!general) continue;
        auto kv = KeyValue(line);
        if (!kv || kv->first != key) continue;
        std::string_view value = kv->second;
        // Only a value quoted at both ends loses its quotes: "\"a b\"" gives "a b", while a lone
        // leading quote stays.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The first matching key in the general section wins; later duplicates are never read.
        return std::string(value);
    }
    return std::nullopt;
}

bool WriteConfigValue(const std::string& path, std::string_view key, std::string_view value) {
    auto oneLine = [](std::string_view s) {
        return s.find_first_of("\n\r") == std::string_view::npos;
    };
    // A key holding '=' or starting with '[' would read back as another key or as a header. A line
    // break would split the entry.
    if (key.empty() || !oneLine(key) || !oneLine(value) || key.find('=') != std::string_view::npos ||
        key.front() == '[')
        return false;
    std::string text;
    const ReadFileStatus status = ReadWholeFile(path, kMaxConfigFileSize, text);
    // A file we cannot read is not overwritten: it may hold what the user wrote.
    if (status != ReadFileStatus::Ok && status != ReadFileStatus::Missing) return false;
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::vector<std::string> lines = SplitLines(text);
    bool general = true;
    bool sawGeneralHeader = false;
    int lastGeneralLine = -1;  // where a new key goes: after the general section's last line
    bool replaced = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto section = SectionName(lines[i])) {
            general = IsGeneral(*section);
            // The header line itself counts as the section's last line, so a key added to an empty
            // "[General]" goes right under it.
            if (general) {
                sawGeneralHeader = true;
                lastGeneralLine = static_cast<int>(i);
            }
            continue;
        }
        if (!general) continue;
        // Blank lines are not counted, so a new key lands after the last written line and before
        // the blank lines that separate sections.
        if (!Trim(lines[i]).empty()) lastGeneralLine = static_cast<int>(i);
        auto kv = KeyValue(lines[i]);
        // Only the first match is replaced and the loop stops; a later duplicate stays in the file
        // as it was.
        if (kv && kv->first == key) {
            lines[i] = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        if (sawGeneralHeader) {
            // Example: in "[General]\na=1\n\n[Other]" with a new key b, lastGeneralLine is 1, so
            // "b=..." goes in at index 2, before the blank line.
            lines.insert(lines.begin() + lastGeneralLine + 1, entry);
        } else {
            // Keep the section header we write where Qt's settings look for it.
            lines.insert(lines.begin(), {std::string("[General]"), entry});
            // Old keys before any header now lie under the new header, which ReadConfigValue
            // already treated as general. A blank line separates the entry from a non-blank line
            // that follows it; an empty file gets just the two lines.
            if (lines.size() > 2 && !Trim(lines[2]).empty()) lines.insert(lines.begin() + 2, "");
        }
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    const size_t slash = path.rfind('/');
    // The folder part keeps its trailing slash; a bare file name has no folder to create.
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash + 1))) return false;
    return WriteFileAtomically(path, out);
}
