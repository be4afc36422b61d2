#pragma once
// Fields every device of the family shares: where the device info record (command 0x03) keeps
// the key position count and the macro memory size, and the event usages its input interface
// reports.
#include <cstddef>
#include <cstdint>

namespace deviceinfo {
constexpr size_t kPositionCountByte = 5;  // key positions; the key table is 3 x this
constexpr size_t kMacroMemoryByte = 6;    // macro memory in units of kMacroMemoryUnit bytes
constexpr size_t kMacroMemoryUnit = 128;
}  // namespace deviceinfo

namespace deviceevent {
constexpr uint16_t kSettingsChanged = 0x0401;  // re-read the settings (a sync)
constexpr uint16_t kProfileSwitched = 0x10;    // high byte of 0x10nn: on-board profile n
constexpr uint16_t kStageSwitched = 0x11;      // high byte of 0x11nn: profile and stage
}  // namespace deviceevent
