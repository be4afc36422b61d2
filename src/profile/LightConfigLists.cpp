/*
 * Fills a LightConfigLists from three JSON files: macro names from the macro list, built-in
 * effects and area names from the default light file, and custom light names from the user light
 * file. Rows are chosen by device kind, and the jsonfields readers make wrong-typed members read
 * as empty text or 0.
 */
#include "profile/LightConfigLists.h"

#include "platform/sys/JsonFile.h"
#include "profile/JsonFields.h"

using namespace jsonfields;

namespace {

const Json::Value& KindRow(const Json::Value& file, const char* table, int kind) {
    // A negative kind yields the shared null value, which no caller treats as a row, so the lists
    // stay unchanged.
    if (kind < 0) return Element(Json::Value(), 0);
    return Element(Member(file, table), static_cast<Json::ArrayIndex>(kind));
}

}  // namespace

void ReadMacroNames(const Json::Value& macroList, LightConfigLists& lists) {
    lists.macroNames.clear();
    const Json::Value& entries = Member(macroList, "MacroInfo");
    if (!entries.isArray()) return;
    // An element without a text name adds an empty entry, keeping indexes aligned with the file's.
    for (const Json::Value& e : entries) lists.macroNames.push_back(Text(Member(e, "MacroName")));
}

void ReadBuiltinLightModes(const Json::Value& defaultLight, int kind, LightConfigLists& lists) {
    const Json::Value& modes = KindRow(defaultLight, "DefaultLightName", kind);
    if (modes.isArray()) {
        // The three effect lists are refilled together, one entry each per mode, so index i of
        // each describes the same mode.
        lists.effectNames.clear();
        lists.effectVisible.clear();
        lists.effectCodes.clear();
        for (const Json::Value& m : modes) {
            lists.effectNames.push_back(Text(Member(m, "LightName")));
            lists.effectVisible.push_back(Flag(Member(m, "visible")));
            lists.effectCodes.push_back(Int32(Member(m, "value")));
        }
    }
    const Json::Value& areas = KindRow(defaultLight, "AreaLightName", kind);
    if (areas.isArray()) {
        lists.areaNames.clear();
        for (const Json::Value& a : areas) lists.areaNames.push_back(Text(Member(a, "LightName")));
    }
}

void ReadCustomLightNames(const Json::Value& lightConfig, int kind, LightConfigLists& lists) {
    const Json::Value& row = KindRow(lightConfig, "LightInfo", kind);
    if (!row.isArray()) return;
    lists.customLightNames.clear();
    for (const Json::Value& e : row) lists.customLightNames.push_back(Text(Member(e, "LightName")));
}

void LoadLightConfigLists(const std::string& userFolder, const std::string& defaultFolder,
                          const std::string& macroListFileName, int kind, LightConfigLists& lists) {
    ReadMacroNames(ReadJsonFile(userFolder + macroListFileName), lists);
    ReadBuiltinLightModes(ReadJsonFile(defaultFolder + kDefaultLightFileName), kind, lists);
    ReadCustomLightNames(ReadJsonFile(userFolder + kLightConfigFileName), kind, lists);
}
