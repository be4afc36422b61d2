#pragma once
// The keyboard's own key colours (custom effect): the profile's custom colour groups, the
// device core's custom layer the light thread shows, and the custom colour page the keyboard
// lights its keys from. Interface thread.
#include <vector>

#include "device/CDeviceCore.h"
#include "keyboard/CKeyboardDeviceProtocol.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/RgbaColour.h"

class CKeyboardCustomColours {
public:
    CKeyboardCustomColours(CDeviceCore& core, CKeyboardDeviceProtocol& protocol,
                           CKeyboardProfiledata& profile);

    // The colours of the light record's custom group, from the profile into the custom layer
    // (after a profile load, a change of group, or a page read back from the keyboard).
    std::vector<RgbaColour> LoadGroup();
    // The selected LEDs take the light record's colour (`on`) or go dark; the group is saved
    // in the profile and, while the custom effect is active, uploaded to the keyboard.
    // Returns the upload's result: 1 written, 0 not uploaded (another effect, no keyboard),
    // else the transfer's code. LED indices outside the device are ignored.
    int SetSelectedColour(const std::vector<int>& leds, bool on);
    // Uploads the current group as the custom colour page (custom effect only).
    int Upload();

    const std::vector<RgbaColour>& Colours() const { return m_colours; }

private:
    void StoreLayer();

    CDeviceCore& m_core;
    CKeyboardDeviceProtocol& m_protocol;
    CKeyboardProfiledata& m_profile;
    std::vector<RgbaColour> m_colours;
};
