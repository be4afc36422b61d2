// Any bytes as a profile, profile list, light file or macro file: every reader and writer
// must take whatever the parser accepts without crashing, throwing or growing without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"
#include "platform/sys/JsonFile.h"
#include "profile/CHs6533Profiledata.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/CMouseProfiledata.h"
#include "profile/LightConfigLists.h"
#include "profile/LightStepsFile.h"
#include "profile/ProfileListFile.h"

namespace {

void ExerciseKeyboard(const Json::Value& device) {
    CKeyboardProfiledata kb;
    kb.SetDeviceSection(device);
    LightInfo li = kb.GetLightInfo();
    kb.GetAudioLightInfo();
    kb.GetLightList();
    std::vector<KeyListEntry> keys = kb.GetKeyList();
    kb.GetSystemStages();
    int group = kb.GetCustomGroupIndex();
    kb.GetCustomColours(group, 170);
    keys.resize(170);
    kb.SetKeyList(keys);
    kb.SetLightInfo(li);
    kb.SetCustomColours(group, std::vector<RgbaColour>(4));
    kb.SetSystemStages(kb.GetSystemStages());
    StyledJsonText(kb.DeviceSection());
}

void ExerciseMouse(const Json::Value& device) {
    CMouseProfiledata mouse;
    mouse.SetDeviceSection(device);
    std::vector<DpiStageRecord> stages = mouse.GetDpiStages();
    mouse.GetSystemStages();
    mouse.GetCorrections();
    mouse.SetDpiStages(stages);
    mouse.SetActiveStage(mouse.GetActiveStage());
    mouse.SetSystemStages(mouse.GetSystemStages());
}

void ExerciseHeadset(const Json::Value& device) {
    CHs6533Profiledata hs;
    hs.SetDeviceSection(device);
    CHs6533Profiledata::SystemSetStages s = hs.GetSystemSetStages();
    hs.GetEqValues(s[2]);
    hs.GetCustomEqValues(s[3]);
    hs.GetCustomEqNames();
    hs.SetEqValues(s[2], {});
    hs.SetCustomEqValues(s[3], {});
    hs.SetCustomEqNames(hs.GetCustomEqNames());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json::Value file = ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    const Json::Value& device =
        file.isObject() && file["Device"].isArray() && file["Device"].size() > 0 ? file["Device"][0]
                                                                                 : file;
    ExerciseKeyboard(device);
    ExerciseMouse(device);
    ExerciseHeadset(device);

    // What we write must parse, and from then on read and write back to the same text. (The
    // first write may normalise: invalid UTF-8 becomes U+FFFD, and the writer cuts member
    // names at a NUL character.)
    bool ok = false;
    std::string written = StyledJsonText(ParseJsonText(StyledJsonText(file), &ok));
    if (!ok) __builtin_trap();
    Json::Value reread = ParseJsonText(written, &ok);
    if (!ok || StyledJsonText(reread) != written) __builtin_trap();

    ParseProfileList(file);
    ParseLightSteps(file);
    LightConfigLists lists;
    ReadMacroNames(file, lists);
    for (int kind = 0; kind < 4; ++kind) {
        ReadBuiltinLightModes(file, kind, lists);
        ReadCustomLightNames(file, kind, lists);
    }
    ParseMacroList(file);
    MacroEventToDevice(file);
    if (file.isObject() && file["Events"].isArray())
        for (const Json::Value& e : file["Events"]) MacroEventToDevice(e);
    return 0;
}
