#pragma once
// The emulated products: every USB HID interface each one shows, with its report descriptor
// and version, as the real hardware presents them.
#include <cstdint>
#include <string>
#include <vector>

struct VirtualInterface {
    uint8_t number = 0;
    std::vector<uint8_t> descriptor;
};

struct VirtualProduct {
    std::string name;  // console name: keyboard, keyboard-rx, mouse, mouse-rx, mousepad, headset
    std::string productString;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;  // bcdDevice
    std::vector<VirtualInterface> interfaces;
};

const std::vector<VirtualProduct>& VirtualProducts();
const VirtualProduct* FindVirtualProduct(const std::string& name);

// Descriptors shared with tests.
std::vector<uint8_t> BootKeyboardDescriptor();
std::vector<uint8_t> BootMouseDescriptor();
// Keyboard, system control, consumer (report 3, one 16-bit usage) and the vendor command
// collection 0xFF1C/0x92 (report 4, 63 bytes in and out): collections 1 to 4.
std::vector<uint8_t> FourCollectionDescriptor();
// The headset: one consumer collection with the consumer input (report 1), the command frames
// (report 4, 63 bytes in and out) and the LED stream output (report 0xFF, 16 bytes).
std::vector<uint8_t> HeadsetDescriptor();
