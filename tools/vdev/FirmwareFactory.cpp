/*
 * Chooses the firmware behind one USB interface of an emulated product. The headset's interface
 * and a fixed set of product IDs on the family vendor's command interface get a CommandSetFirmware
 * built from their product model. Every other combination of vendor, product and interface gets a
 * SilentFirmware that ignores output reports.
 */
#include "vdev/FirmwareFactory.h"

#include "vdev/firmware/CommandSetFirmware.h"
#include "vdev/firmware/ProductModel.h"

namespace {
constexpr uint16_t kFamilyVendor = 0x320F;
constexpr uint16_t kHeadsetVendor = 0x0C76;
constexpr uint16_t kHeadsetProduct = 0x1630;
// Boot keyboard and mouse interfaces (number 0) are not this one, so they stay silent.
constexpr uint8_t kFamilyInterface = 1;  // command and consumer collections
constexpr uint8_t kHeadsetInterface = 3;
}  // namespace

std::unique_ptr<VirtualFirmware> MakeFirmware(uint16_t vendorId, uint16_t productId,
                                              uint8_t interfaceNumber) {
    if (vendorId == kHeadsetVendor && productId == kHeadsetProduct &&
        interfaceNumber == kHeadsetInterface) {
        return std::make_unique<CommandSetFirmware>(HeadsetModel());
    }
    // Wrong vendor or a non-command interface of the family falls through to a silent firmware
    // before the product is even checked.
    if (vendorId != kFamilyVendor || interfaceNumber != kFamilyInterface) {
        return std::make_unique<SilentFirmware>();
    }
    switch (productId) {
        case 0x50C0:
            // The flag is true for 0x50C1 and 0x221D, the product IDs the product table lists as
            // receivers.
            return std::make_unique<CommandSetFirmware>(KeyboardModel(false));
        case 0x50C1:
            return std::make_unique<CommandSetFirmware>(KeyboardModel(true));
        case 0x7070:
            return std::make_unique<CommandSetFirmware>(MouseModel(false));
        case 0x221D:
            return std::make_unique<CommandSetFirmware>(MouseModel(true));
        case 0x1004:
            return std::make_unique<CommandSetFirmware>(MousepadModel());
        default:
            return std::make_unique<SilentFirmware>();
    }
}
