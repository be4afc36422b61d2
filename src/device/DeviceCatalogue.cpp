/*
 * Answers catalogue questions by linear search over the static tables and by fixed switches on the
 * device type code. Both row lookups share one template that compares vendor, product, type and
 * role and returns the first matching index.
 */
#include "device/DeviceCatalogue.h"

namespace {
// First row with the four key values, -1 when none: both tables are keyed alike.
template <typename Row>
int FindRow(const std::vector<Row>& rows, uint16_t vendorId, uint16_t productId,
            uint16_t deviceType, uint16_t role) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (r.vendorId == vendorId && r.productId == productId && r.deviceType == deviceType &&
            r.role == role)
            return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

// The role picks between the paired rows of one product: 0x320F/0x50C0 with type 1 and role 0
// gives row 0, while role 0xFF gives row 1.
int FindInterfaceRow(uint16_t vendorId, uint16_t productId, uint16_t deviceType, uint16_t role) {
    return FindRow(InterfaceCatalogue(), vendorId, productId, deviceType, role);
}

int FindDeviceKindRow(uint16_t vendorId, uint16_t productId, uint16_t deviceType, uint16_t role) {
    return FindRow(DeviceKindTable(), vendorId, productId, deviceType, role);
}

// Receiver codes fold into the kind they carry, so 9 and 1 both give Keyboard.
DeviceKind KindOfDeviceType(uint16_t deviceType) {
    switch (deviceType) {
        case DeviceTypeKeyboard:
        case DeviceTypeKeyboardReceiver: return DeviceKind::Keyboard;
        case DeviceTypeMouse:
        case DeviceTypeMouseReceiver: return DeviceKind::Mouse;
        case DeviceTypeMousePad: return DeviceKind::MousePad;
        case DeviceTypeHeadset: return DeviceKind::Headset;
        default: return DeviceKind::None;
    }
}

bool IsReceiverType(uint16_t deviceType) {
    return deviceType == DeviceTypeMouseReceiver || deviceType == DeviceTypeKeyboardReceiver;
}
