#pragma once
// Which firmware answers on an emulated product's interface.
#include <cstdint>
#include <memory>

#include "vdev/VirtualFirmware.h"

// The firmware for one USB interface of a product (vendor, product, interface number).
std::unique_ptr<VirtualFirmware> MakeFirmware(uint16_t vendorId, uint16_t productId,
                                              uint8_t interfaceNumber);
