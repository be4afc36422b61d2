#include "device/DeviceCatalogue.h"

int FindInterfaceRow(uint16_t vendorId, uint16_t productId, uint16_t deviceType, uint16_t role) {
    const auto& rows = InterfaceCatalogue();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (r.vendorId == vendorId && r.productId == productId && r.deviceType == deviceType &&
            r.role == role)
            return static_cast<int>(i);
    }
    return -1;
}

int FindDeviceKindRow(uint16_t vendorId, uint16_t productId, uint16_t deviceType, uint16_t role) {
    const auto& rows = DeviceKindTable();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (r.vendorId == vendorId && r.productId == productId && r.deviceType == deviceType &&
            r.role == role)
            return static_cast<int>(i);
    }
    return -1;
}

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
