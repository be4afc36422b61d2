#pragma once
// What one emulated product's firmware holds and how it answers: the device info record, the
// sizes and starting contents of its memories, where its profile blocks lie, and how it sends
// device events. One engine (CommandSetFirmware) serves every product from such a model.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The program addresses custom colour page g at g x kColourPageBytes.
constexpr size_t kColourPageBytes = 512;
// The mouse's fire-key region (0x17): 16 + 4 x 6 + 4 x 4 x 180 bytes.
constexpr size_t kMouseShootRegionBytes = 2920;

struct ProductModel {
    std::string name;
    // Reached through the wireless receiver: answers the online query and goes silent (0xAA
    // replies) while its wireless device is switched off.
    bool receiver = false;
    // Input report ID of device events on the consumer collection.
    uint8_t eventReportId = 0x03;
    // The headset takes its LED colours as 17-byte output reports with this ID (0 = none).
    uint8_t ledReportId = 0;

    std::array<uint8_t, 34> deviceInfo{};
    std::vector<uint8_t> settings;  // settings space (commands 0x05/0x06)
    std::vector<uint8_t> keyTable;  // 3 bytes per key position (0x07/0x09)
    // When set, what 0x07 reads: the code identifying the key at each position. A keyboard
    // keeps these apart from the assignments 0x09 writes, so a host that reassigns keys still
    // finds every key again on its next connection.
    std::vector<uint8_t> keyIdentity;
    std::vector<uint8_t> ledTable;  // 1 byte per key position (0x1B)
    // 0x0A/0x0B: custom colour pages of kColourPageBytes each, 3 bytes (red, green, blue) per
    // LED position.
    std::vector<uint8_t> colourPages;
    std::vector<uint8_t> macroMemory;  // 0x15
    std::vector<uint8_t> fixedChunks;  // 0x17
    std::vector<uint8_t> ledStream;    // 0x12
    std::vector<uint8_t> shortSpace;   // 0x1A: power record at address 0

    // Events 0x10xy / 0x11xy: the block of profile y starts at y * profileStride; 0x11xy also
    // stores x at stageByte of that block.
    uint16_t profileStride = 29;
    uint16_t stageByte = 17;
};

// The products of the family, as their firmware starts after power-up.
ProductModel KeyboardModel(bool receiver);
ProductModel MouseModel(bool receiver);
ProductModel MousepadModel();
ProductModel HeadsetModel();
