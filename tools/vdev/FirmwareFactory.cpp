#include "vdev/FirmwareFactory.h"

std::unique_ptr<VirtualFirmware> MakeFirmware(uint16_t, uint16_t, uint8_t) {
    return std::make_unique<SilentFirmware>();
}
