#pragma once
// "updatetime.config" in the product's user folder: the date of the last update check,
// {"updatelasttime": {"value": "2024-3-7"}}.
#include <ctime>
#include <string>

inline constexpr const char* kUpdateTimeFile = "updatetime.config";

// ProductDataFolder() + "updatetime.config".
std::string UpdateTimeFilePath();
// The date text of a local time, "%d-%d-%d" as year, month and day.
std::string DateText(const std::tm& local);
std::string TodayText();
// The saved date; empty when the file, the member or a text value is missing.
std::string ReadLastCheckDate(const std::string& path);
bool WriteLastCheckDate(const std::string& path, const std::string& date);
