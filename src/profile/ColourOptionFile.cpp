/*
 * Reads and writes the colour picker's option file as JSON under one root object, with free
 * helpers that turn colours and component edits into and out of text. The readers are static and
 * work on a value LoadOrRestore returned. Each save re-reads the file through ReadForUpdate,
 * changes only its own row and selection, writes the whole file back and returns the write's
 * result.
 */
#include "profile/ColourOptionFile.h"

#include <cctype>
#include <cstdio>

#include "platform/sys/JsonFile.h"

namespace {

constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPalette = "palletDialogcoloroption";
constexpr const char* kPaletteSelection = "palletDialogcoloroption_selectitem";
constexpr const char* kCollected = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelection = "palletDialogcollectcoloroption_selectitem";

// Returns the shared null value instead of indexing, for a missing member or a non-object, so the
// const readers below never throw.
const Json::Value& Member(const Json::Value& v, const char* name) {
    return v.isObject() && v.isMember(name) ? v[name] : Json::Value::nullSingleton();
}

}  // namespace

std::string FormatColourText(uint32_t colour) {
    // Eight digits plus the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

uint32_t ParseColourText(const std::string& text) {
    uint64_t value = 0;
    for (char c : text) {
        // Stops at the first non-hexadecimal character: "1A2g" reads as 0x1A2.
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        // Kept in 64 bits and checked after each digit, so the product cannot overflow: a ninth
        // digit after eight F's passes the bound and returns 0xFFFFFFFF.
        value = value * 16 + static_cast<uint64_t>(digit);
        if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

int ParseComponentText(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        // Capping after each digit keeps the int small: "300" goes 3, 30, then 300, and returns
        // 255.
        if (value > 255) return 255;
    }
    return value;
}

ColourOptionFile::ColourOptionFile(std::string path, std::string defaultPath)
    : m_path(std::move(path)), m_defaultPath(std::move(defaultPath)) {}

Json::Value ColourOptionFile::LoadOrRestore() const {
    Json::Value file = ReadJsonFileKeepingBad(m_path);
    // Any non-null content is returned as it is. Only a null read falls back to the default copy,
    // which is written to m_path when it reads.
    if (!file.isNull()) return file;
    file = ReadJsonFile(m_defaultPath);
    if (!file.isNull()) WriteJsonFile(m_path, file);
    return file;
}

std::optional<int> ColourOptionFile::PaletteSelection(const Json::Value& file) {
    const Json::Value& v = Member(Member(file, kRoot), kPaletteSelection);
    // Only an integer counts; any other type gives nullopt.
    if (!v.isInt()) return std::nullopt;
    return v.asInt();
}

bool ColourOptionFile::HasCollectedSelection(const Json::Value& file) {
    // Checks presence only: the member's type is not checked.
    return Member(file, kRoot).isObject() && Member(file, kRoot).isMember(kCollectedSelection);
}

std::optional<CollectedSwatchRecord> ColourOptionFile::Collected(const Json::Value& file, int i) {
    const Json::Value& list = Member(Member(file, kRoot), kCollected);
    // The sign is checked before the cast, so a negative i cannot wrap to a large index.
    if (!list.isArray() || i < 0 || static_cast<Json::ArrayIndex>(i) >= list.size())
        return std::nullopt;
    const Json::Value& e = list[static_cast<Json::ArrayIndex>(i)];
    const Json::Value& colour = Member(e, "color");
    if (!colour.isString()) return std::nullopt;
    CollectedSwatchRecord r;
    r.colour = ParseColourText(colour.asString());
    const Json::Value& user = Member(e, "UserData");
    r.userData = user.isString() ? user.asString() : std::string();
    return r;
}

Json::Value ColourOptionFile::ReadForUpdate() const {
    Json::Value file = ReadJsonFile(m_path);
    // Unlike LoadOrRestore, no default is consulted: non-object content starts as an empty object,
    // so a save then writes a file holding only its own row.
    if (!file.isObject()) file = Json::Value(Json::objectValue);
    if (!file[kRoot].isObject()) file[kRoot] = Json::Value(Json::objectValue);
    return file;
}

bool ColourOptionFile::SavePalette(const std::vector<std::optional<uint32_t>>& colours,
                                   int selected) const {
    Json::Value file = ReadForUpdate();
    Json::Value& root = file[kRoot];
    if (!root[kPalette].isArray()) root[kPalette] = Json::Value(Json::arrayValue);
    for (size_t i = 0; i < colours.size() && i < kColourSwatchCount; ++i) {
        // A nullopt leaves the file's element as it was. Assigning index i grows a shorter array
        // with nulls: only swatch 3 into an empty array gives three nulls, then that swatch.
        if (!colours[i]) continue;
        Json::Value e(Json::objectValue);
        e["color"] = FormatColourText(*colours[i]);
        root[kPalette][static_cast<Json::ArrayIndex>(i)] = e;
    }
    root[kPaletteSelection] = selected;
    return WriteJsonFile(m_path, file);
}

bool ColourOptionFile::SaveCollected(
    const std::vector<std::optional<CollectedSwatchRecord>>& swatches, int selected) const {
    Json::Value file = ReadForUpdate();
    Json::Value& root = file[kRoot];
    if (!root[kCollected].isArray()) root[kCollected] = Json::Value(Json::arrayValue);
    for (size_t i = 0; i < swatches.size() && i < kColourSwatchCount; ++i) {
        if (!swatches[i]) continue;
        Json::Value e(Json::objectValue);
        e["color"] = FormatColourText(swatches[i]->colour);
        e["UserData"] = swatches[i]->userData;
        root[kCollected][static_cast<Json::ArrayIndex>(i)] = e;
    }
    // Written even when no swatch was given.
    root[kCollectedSelection] = selected;
    return WriteJsonFile(m_path, file);
}
