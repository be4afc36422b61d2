#pragma once
// The name lists a device page shows next to its light and key settings: macro names, the
// built-in light modes of its kind, lighting areas and the custom light effects.
#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kDefaultLightFileName = "default_light.json";
inline constexpr const char* kLightConfigFileName = "brivo_light.config";

struct LightConfigLists {
    std::vector<std::string> macroNames;
    std::vector<std::string> effectNames;       // "DefaultLightName"[kind][i]."LightName"
    std::vector<uint8_t> effectVisible;         // ."visible"
    std::vector<int32_t> effectCodes;           // ."value": the code the device receives
    std::vector<std::string> areaNames;         // "AreaLightName"[kind][i]."LightName"
    std::vector<std::string> customLightNames;  // "LightInfo"[kind][i]."LightName"
};

// Each step refills its lists only when its file holds a row for the kind; otherwise the
// lists keep what they had. The macro names are always cleared first.
void ReadMacroNames(const Json::Value& macroList, LightConfigLists& lists);
void ReadBuiltinLightModes(const Json::Value& defaultLight, int kind, LightConfigLists& lists);
void ReadCustomLightNames(const Json::Value& lightConfig, int kind, LightConfigLists& lists);

// All of the above from the files: the macro list file (e.g. "macro.config") and
// "brivo_light.config" in the user data folder, "default_light.json" in the default folder.
void LoadLightConfigLists(const std::string& userFolder, const std::string& defaultFolder,
                          const std::string& macroListFileName, int kind, LightConfigLists& lists);
