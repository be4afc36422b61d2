#include "vdev/FirmwareCommands.h"

bool HandleFirmwareCommand(VirtualFirmware&, const std::vector<std::string>&, std::string*) {
    return false;
}

std::vector<std::string> FirmwareCommandHelp() { return {}; }
