#pragma once
// A light change made on the page, in the order the keyboard and the profile expect it: the
// record to the device object, into the profile and saved, the preview restarted from it (with
// the custom layer and the effect sequence), the settings block written, and in the custom
// effect the custom colour page.
#include "keyboard/CKeyboardCustomColours.h"
#include "keyboard/CKeyboardDeviceProtocol.h"
#include "keyboard/CLightThread.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/LightInfo.h"

struct LightChangeResult {
    bool saved = false;  // the profile file was written
    int written = 0;     // WriteSettings' result
    int uploaded = 0;    // the custom page upload's result (0: not the custom effect)
};

LightChangeResult ApplyLightChange(const LightInfo& light, CKeyboardDeviceProtocol& protocol,
                                   CKeyboardProfiledata& profile, CLightThread& thread,
                                   CKeyboardCustomColours& custom);

// The preview part alone (a profile load, a settings read): the custom layer and the effect
// sequence from the profile, then a restart from the device's light record.
void LoadLightState(CKeyboardProfiledata& profile, CLightThread& thread,
                    CKeyboardCustomColours& custom);
