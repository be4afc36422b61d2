#pragma once
// Custom light effect step files (guid + ".light"): {"LEDEffectList": [step, ...]}.
#include <json/json.h>

#include <optional>
#include <string>
#include <vector>

#include "profile/LightInfo.h"

// The steps of a parsed step file; nullopt when the value is null (no usable file).
std::optional<std::vector<LedEffectStep>> ParseLightSteps(const Json::Value& file);
LedEffectStep ParseLightStep(const Json::Value& step);

// Where the steps file of a guid lies: an absolute guid as it is; otherwise the folder of the
// light configuration file when the file is there, else the name alone (current directory),
// which is where older setups put them.
std::string LightStepsPath(const std::string& guid, const std::string& lightConfigPath);
