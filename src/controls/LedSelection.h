#pragma once
// The LEDs a rubber-band selection marked on a device page, for the custom key colour buttons
// ("custom_bright_color_btn", "custom_off_color_btn").
#include <vector>

#include "controls/PageBinding.h"

// Indices of the LED buttons that are marked and shown, in LED order.
std::vector<int> MarkedLedIndices(const PageButtons& buttons);
