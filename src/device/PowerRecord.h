#pragma once
// The wireless power record (6 bytes at address 0 of the short space, command 0x1A): battery
// percent, charge state, wireless flag, a status byte for the main window, the phone type.
#include <array>
#include <cstdint>
#include <optional>

class CReportChannel;

using PowerRecord = std::array<uint8_t, 6>;

namespace power {
constexpr size_t kBatteryByte = 0;
constexpr size_t kWirelessByte = 3;
constexpr size_t kStatusByte = 4;
}  // namespace power

// Reads the record: nothing while the window is hidden, the channel is closed, the wireless
// device is out of reach or the read fails. The battery is kept to 100 % and the wireless flag
// is set from the channel's mode (1 through the receiver, 0 over the cable).
std::optional<PowerRecord> ReadPowerRecord(CReportChannel& channel, bool windowHidden);
