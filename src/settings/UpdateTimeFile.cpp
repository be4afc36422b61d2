/*
 * Keeps the date of the last update check in a small JSON file in the product's user folder,
 * reading it back as text and writing it as a fresh object.
 */
#include "settings/UpdateTimeFile.h"

#include <cstdio>

#include "platform/sys/JsonFile.h"
#include "platform/sys/UserFolders.h"

std::string UpdateTimeFilePath() {
    return ProductDataFolder() + kUpdateTimeFile;
}

std::string DateText(const std::tm& local) {
    char text[48];
    // There is no zero padding: 7 March 2024 gives "2024-3-7".
    std::snprintf(text, sizeof text, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r, the POSIX form, fills this local tm rather than shared storage.
    localtime_r(&now, &local);
    return DateText(local);
}

std::string ReadLastCheckDate(const std::string& path) {
    const Json::Value root = ReadJsonFile(path);
    if (!root.isObject() || !root["updatelasttime"].isObject()) return {};
    const Json::Value& value = root["updatelasttime"]["value"];
    return value.isString() ? value.asString() : std::string();
}

bool WriteLastCheckDate(const std::string& path, const std::string& date) {
    // The file is rewritten with this one member only, so any other members it held are dropped.
    Json::Value root(Json::objectValue);
    root["updatelasttime"]["value"] = date;
    return WriteJsonFile(path, root);
}
