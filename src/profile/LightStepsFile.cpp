/*
 * Turns a light step file's JSON into LedEffectStep values and finds where such a file lies on
 * disk. ParseLightSteps walks the "LEDEffectList" array and hands each element to ParseLightStep,
 * which fills eight byte fields of the light and two 32-bit fields. LightStepsPath does not depend
 * on the parsing.
 */
#include "profile/LightStepsFile.h"

#include <sys/stat.h>

#include "profile/JsonFields.h"

using namespace jsonfields;

LedEffectStep ParseLightStep(const Json::Value& step) {
    LedEffectStep s;
    s.light.mode = Byte(Member(step, "LEDREGMode"));
    s.light.direction = Byte(Member(step, "LEDDirection"));
    s.light.brightness = Byte(Member(step, "LEDBrightness"));
    s.light.speed = Byte(Member(step, "LEDSpeed"));
    s.light.multiColor = Byte(Member(step, "LEDMultiColor"));
    s.light.red = Byte(Member(step, "red"));
    s.light.green = Byte(Member(step, "green"));
    s.light.blue = Byte(Member(step, "blue"));
    s.time = Int32(Member(step, "Time"));
    s.cycle = Int32(Member(step, "Cyle"));
    return s;
}

std::optional<std::vector<LedEffectStep>> ParseLightSteps(const Json::Value& file) {
    // Only a null value gives nullopt; any other value gives an engaged vector, which is empty
    // when "LEDEffectList" is missing or is not an array.
    if (file.isNull()) return std::nullopt;
    std::vector<LedEffectStep> steps;
    const Json::Value& list = Member(file, "LEDEffectList");
    if (list.isArray()) {
        steps.reserve(list.size());
        for (const Json::Value& step : list) steps.push_back(ParseLightStep(step));
    }
    return steps;
}

std::string LightStepsPath(const std::string& guid, const std::string& lightConfigPath) {
    std::string name = guid + ".light";
    // A guid starting with '/' is already absolute, so only the extension is added and the
    // configuration folder is ignored.
    if (!guid.empty() && guid[0] == '/') return name;
    size_t slash = lightConfigPath.rfind('/');
    if (slash != std::string::npos) {
        std::string beside = lightConfigPath.substr(0, slash + 1) + name;
        struct stat st {};
        // The neighbour is used only if stat finds it: config "/etc/x/light.cfg" and guid "ab" try
        // "/etc/x/ab.light", then fall back to "ab.light".
        if (stat(beside.c_str(), &st) == 0) return beside;
    }
    return name;
}
