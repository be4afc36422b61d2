// The fixed tables of supported devices.
#include "device/DeviceCatalogue.h"

// Rows come in pairs per product: role 0 on collection 4 (usage page 0xFF1C) and role 0xFF on
// collection 3 (0x000C). The partner column holds a row index of the same role. Keyboard rows 0-1
// point at keyboard-receiver rows 2-3 and back, and mouse rows 4-5 point at mouse-receiver rows
// 6-7 and back; the pad and the headset have none. Present and path start empty, so every row is
// free until claimed.
const std::vector<DeviceInterfaceEntry>& InterfaceCatalogue() {
    // vendor, product, interface, collection, type, role, present, usage page, usage,
    // has partner, partner
    static const std::vector<DeviceInterfaceEntry> rows = {
        {0x320F, 0x50C0, 1, 4, 1, 0x00, 0, 0xFF1C, 0x92, 1, 2, {}},
        {0x320F, 0x50C0, 1, 3, 1, 0xFF, 0, 0x000C, 0x01, 1, 3, {}},
        {0x320F, 0x50C1, 1, 4, 9, 0x00, 0, 0xFF1C, 0x92, 1, 0, {}},
        {0x320F, 0x50C1, 1, 3, 9, 0xFF, 0, 0x000C, 0x01, 1, 1, {}},
        {0x320F, 0x7070, 1, 4, 2, 0x00, 0, 0xFF1C, 0x92, 1, 6, {}},
        {0x320F, 0x7070, 1, 3, 2, 0xFF, 0, 0x000C, 0x01, 1, 7, {}},
        {0x320F, 0x221D, 1, 4, 6, 0x00, 0, 0xFF1C, 0x92, 1, 4, {}},
        {0x320F, 0x221D, 1, 3, 6, 0xFF, 0, 0x000C, 0x01, 1, 5, {}},
        {0x320F, 0x1004, 1, 4, 3, 0x00, 0, 0xFF1C, 0x92, 0, 0, {}},
        {0x320F, 0x1004, 1, 3, 3, 0xFF, 0, 0x000C, 0x01, 0, 0, {}},
        {0x0C76, 0x1630, 3, 0, 7, 0x00, 0, 0x000C, 0x01, 0, 0, {}},
    };
    return rows;
}

const std::vector<DeviceKindEntry>& DeviceKindTable() {
    static const char* const kEntrySkin = "XML\\CustomControlXML\\DeviceOption.xml";
    // Only role 0 rows appear here, and no receiver product, so FindDeviceKindRow gives -1 for
    // role 0xFF or for a receiver. kindNumber (1, 0, 2, 3) does not follow row order.
    static const std::vector<DeviceKindEntry> rows = {
        {kEntrySkin, "tab_header_device", "device_power_switch", "mouse", 1, 0x320F, 0x7070, 2, 0},
        {kEntrySkin, "tab_header_device", "device_power_switch", "keyboard", 0, 0x320F, 0x50C0, 1, 0},
        {kEntrySkin, "tab_header_device", "device_power_switch", "MousePad", 2, 0x320F, 0x1004, 3, 0},
        {kEntrySkin, "tab_header_device", "device_power_switch", "HD", 3, 0x0C76, 0x1630, 7, 0},
    };
    return rows;
}

const std::vector<DevicePageEntry>& DevicePageTable() {
    // extraLedIndex is -1 in every row, so no device here has an extra LED.
    static const std::vector<DevicePageEntry> rows = {
        {15, 11, 1, -1, "XML\\DeviceXml\\mousedevice.xml", "brivo_light"},
        {170, 170, 1, -1, "XML\\DeviceXml\\keyboarddevice.xml", "brivo_light"},
        {15, 0, 0, -1, "XML\\DeviceXml\\mousepaddevice.xml", "brivo_light"},
        {13, 0, 0, -1, "XML\\DeviceXml\\hs6533device.xml", "brivo_light"},
    };
    return rows;
}

const std::vector<ProductEntry>& ProductTable() {
    // Only the last row has a version string.
    static const std::vector<ProductEntry> rows = {
        {1, 1, 0, "BRIVO", "RX07P31C", "MS", "MS", ""},
        {1, 1, 0, "BRIVO", "RX07P30C", "ZEKO  Q90", "ZEKO  Q90", ""},
        {2, 1, 0, "BRIVO", "RX07P23C_1", "T42", "T42", ""},
        {0, 1, 0, "BRIVO", "ALL", "ZEKO  Q90", "AP", "V0100"},
    };
    return rows;
}
