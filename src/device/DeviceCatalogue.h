#pragma once
// The supported devices: which HID interfaces belong to them and how each kind is shown,
// stored and offered for the update check. The rows themselves live in DeviceTables.cpp.
#include <cstdint>
#include <string>
#include <vector>

// 16-bit device type codes.
enum DeviceType : uint16_t {
    DeviceTypeKeyboard = 1,
    DeviceTypeMouse = 2,
    DeviceTypeMousePad = 3,
    DeviceTypeMouseReceiver = 6,
    DeviceTypeHeadset = 7,
    DeviceTypeKeyboardReceiver = 9,
};

constexpr uint16_t kRoleCommand = 0;
constexpr uint16_t kRoleInput = 0xFF;

// One row of the interface catalogue, and one slot of the table discovery fills.
struct DeviceInterfaceEntry {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t interfaceNumber = 0;
    uint16_t collection = 0;
    uint16_t deviceType = 0;
    uint16_t role = 0;
    uint16_t present = 0;  // run time: 1 while claimed
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t hasPartner = 0;
    uint16_t partner = 0;
    std::string path;  // run time: the claimed interface's path

    bool IsFree() const { return present == 0 && path.empty(); }
};

struct DeviceKindEntry {
    const char* entrySkinFile;
    const char* tabHeaderName;
    const char* powerContainerName;
    const char* deviceName;
    int kindNumber;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t deviceType;
    uint16_t role;
};

struct DevicePageEntry {
    int ledCount;
    int keyCount;
    int powerIndicator;
    int extraLedIndex;  // -1: none
    const char* pageSkinFile;
    const char* lightFileBaseName;
};

struct ProductEntry {
    int number1;
    int number2;
    int number3;
    const char* vendorWord;
    const char* modelCode;
    const char* productName;
    const char* displayName;
    const char* version;
};

// The four static tables, in their fixed row order.
const std::vector<DeviceInterfaceEntry>& InterfaceCatalogue();
const std::vector<DeviceKindEntry>& DeviceKindTable();
const std::vector<DevicePageEntry>& DevicePageTable();
const std::vector<ProductEntry>& ProductTable();

// Lookups: first matching row, -1 when none.
int FindInterfaceRow(uint16_t vendorId, uint16_t productId, uint16_t deviceType, uint16_t role);
int FindDeviceKindRow(uint16_t vendorId, uint16_t productId, uint16_t deviceType, uint16_t role);

// What a device type code is handled as.
enum class DeviceKind { None, Keyboard, Mouse, MousePad, Headset };
DeviceKind KindOfDeviceType(uint16_t deviceType);
bool IsReceiverType(uint16_t deviceType);
