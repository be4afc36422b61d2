#pragma once
// The keyboard's profile: the shared sections plus its system settings and custom colours.
#include <array>
#include <cstdint>
#include <vector>

#include "profile/CBasicProfiledata.h"
#include "profile/RgbaColour.h"

class CKeyboardProfiledata : public CBasicProfiledata {
public:
    // "Repeat", "RepeatDelay", "Key6Flag", "PollingRate", "WFlag", "WinFlag", "WheelMode".
    using SystemStages = std::array<uint16_t, 7>;

    SystemStages GetSystemStages();
    void SetSystemStages(const SystemStages& values);

    // The colours of custom group `group` for `count` keys. Missing elements are written as
    // zeros into the profile (saved with the next save) and read as zeros. A group or count
    // beyond the sane bounds reads as zeros and changes nothing.
    std::vector<RgbaColour> GetCustomColours(int group, size_t count);
    void SetCustomColours(int group, const std::vector<RgbaColour>& colours);
    int GetCustomGroupIndex();
    void SetCustomGroupIndex(int index);

private:
    SystemStages systemStages_{};
    std::vector<RgbaColour> customColours_;
    int customGroupIndex_ = 0;
};
