#pragma once
// The image of all four guns' patterns that the mouse takes with command 0x17:
//   0   0x55AA (little-endian, as every 16-bit value here)
//   2   total length in bytes
//   4   number of guns (4)
//   6   10 reserved bytes
//   16  offset of each gun's record from the start of the image
//   24  per gun: event count, 2 reserved bytes, then 4 bytes per event (macro event form)
#include <json/json.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "macro/MacroEvent.h"
#include "mouse/shoot/ShootPattern.h"

inline constexpr size_t kShootImageHeaderSize = 16;
inline constexpr size_t kShootImageMaxSize =
    kShootImageHeaderSize + kShootGunCount * 6 + 4 * kShootGunCount * kMaxShootEvents;

using ShootGunEvents = std::array<std::vector<MacroDeviceEvent>, kShootGunCount>;

// The device form of a pattern file's events: at most kMaxShootEvents (the rest is dropped),
// none when the value holds no "Events" array.
std::vector<MacroDeviceEvent> ShootDeviceEvents(const Json::Value& file);

// The image of the four guns; guns with more than kMaxShootEvents events keep only the first
// ones, so the image never passes kShootImageMaxSize.
std::vector<uint8_t> BuildShootImage(const ShootGunEvents& guns);
