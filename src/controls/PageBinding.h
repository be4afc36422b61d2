#pragma once
// Finds a device page's key and LED buttons: the "DeviceKeyButton" children of the page's first
// "SelectPanel", placed by the index in their name or user data ("key_12", "light_40").
#include <vector>

class CControlUI;
class CDeviceKeyButtonUI;
class CPaintManagerUI;

struct PageButtons {
    std::vector<CDeviceKeyButtonUI*> keys;  // by key index; null where the skin has none
    std::vector<CDeviceKeyButtonUI*> leds;  // by LED index
};

// False when the page has no selection panel. LED buttons start lit white at full level.
bool BindPageButtons(CPaintManagerUI* manager, CControlUI* page, int keyCount, int ledCount,
                     PageButtons& out);

// Registers every control of this folder with the control factory under its skin tag.
void RegisterCustomControls();
