#pragma once
// Commands of the tarvix-vdev console that act on a device's firmware (events, faults,
// battery, receiver on/off). Plugging and unplugging are the console's own.
#include <string>
#include <vector>

#include "vdev/VirtualFirmware.h"

// words[0] is the command; words[1] names the device (already resolved to `firmware`).
// Returns false when the command is not a firmware command; `reply` gets a line for the user.
bool HandleFirmwareCommand(VirtualFirmware& firmware, const std::vector<std::string>& words,
                           std::string* reply);
// Help lines for the firmware commands.
std::vector<std::string> FirmwareCommandHelp();
