#include "controls/LedSelection.h"

#include "controls/CDeviceKeyButtonUI.h"

std::vector<int> MarkedLedIndices(const PageButtons& buttons) {
    std::vector<int> marked;
    for (size_t i = 0; i < buttons.leds.size(); ++i) {
        const CDeviceKeyButtonUI* led = buttons.leds[i];
        // A key the page hides (not on this layout) cannot be coloured by the user.
        if (led && led->GetSelectMark() == 1 && led->IsVisible()) {
            marked.push_back(static_cast<int>(i));
        }
    }
    return marked;
}
