#include "keyboard/KeyboardLightApply.h"

void LoadLightState(CKeyboardProfiledata& profile, CLightThread& thread,
                    CKeyboardCustomColours& custom) {
    custom.LoadGroup();
    thread.SetSequence(profile.LoadCustomLightSteps());
    thread.Restart();
}

LightChangeResult ApplyLightChange(const LightInfo& light, CKeyboardDeviceProtocol& protocol,
                                   CKeyboardProfiledata& profile, CLightThread& thread,
                                   CKeyboardCustomColours& custom) {
    LightChangeResult result;
    protocol.SetCurrentLight(light);
    profile.SetLightInfo(light);
    result.saved = profile.SaveCurrent();
    LoadLightState(profile, thread, custom);
    result.written = protocol.WriteSettings(0, 0);
    // The keyboard lights the custom effect from its page: give it the profile's colours of
    // the chosen group, which may differ from what it last held.
    if (light.mode == CKeyboardDeviceProtocol::kCustomEffect) result.uploaded = custom.Upload();
    return result;
}
