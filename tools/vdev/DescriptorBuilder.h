/*
 * Appends HID report descriptor items to one byte vector. Each item method returns the builder, so
 * calls chain in descriptor order, and Bytes or Hex read the result at any point. Item and Signed
 * pick the shortest data size the value fits and put the size code in the low two bits of the
 * prefix. Raw and Append copy bytes as given, for items with no data or for prebuilt parts.
 */
#pragma once
// Writes HID report descriptors item by item, so emulated devices and tests read like the
// descriptors they stand for.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/HexText.h"

class DescriptorBuilder {
public:
    // Each prefix holds the tag and type with size bits 0, so UsagePage(0xFF00) writes 06 00 FF
    // and Usage(1) writes 09 01.
    DescriptorBuilder& UsagePage(uint32_t page) { return Item(0x04, page); }
    DescriptorBuilder& Usage(uint32_t usage) { return Item(0x08, usage); }
    DescriptorBuilder& UsageMin(uint32_t usage) { return Item(0x18, usage); }
    DescriptorBuilder& UsageMax(uint32_t usage) { return Item(0x28, usage); }
    // Extents go through Signed because they are read as signed: LogicalMax(255) must be 26 FF 00,
    // since 25 FF would read as -1.
    DescriptorBuilder& LogicalMin(int32_t v) { return Signed(0x14, v); }
    DescriptorBuilder& LogicalMax(int32_t v) { return Signed(0x24, v); }
    DescriptorBuilder& PhysicalMin(int32_t v) { return Signed(0x34, v); }
    DescriptorBuilder& PhysicalMax(int32_t v) { return Signed(0x44, v); }
    DescriptorBuilder& ReportSize(uint32_t bits) { return Item(0x74, bits); }
    DescriptorBuilder& ReportId(uint32_t id) { return Item(0x84, id); }
    DescriptorBuilder& ReportCount(uint32_t count) { return Item(0x94, count); }
    DescriptorBuilder& Collection(uint32_t type) { return Item(0xA0, type); }  // 1 application
    // End Collection carries no data, so it is one byte with size code 0.
    DescriptorBuilder& EndCollection() { return Raw({0xC0}); }
    // Main items; flags 0x00 data array, 0x02 data variable, 0x01/0x03 constant.
    DescriptorBuilder& Input(uint32_t flags) { return Item(0x80, flags); }
    DescriptorBuilder& Output(uint32_t flags) { return Item(0x90, flags); }
    DescriptorBuilder& Feature(uint32_t flags) { return Item(0xB0, flags); }
    DescriptorBuilder& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    DescriptorBuilder& Append(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // The text form comes from HexText.
    std::string Hex() const { return HexText(m_bytes); }

private:
    // Shortest encoding of an unsigned item value.
    DescriptorBuilder& Item(uint8_t prefix, uint32_t value) {
        // Size codes 1, 2 and 3 mean one, two and four data bytes, little-endian; there is no
        // three-byte form, so 0x10000 takes four.
        if (value <= 0xFF) return Raw({static_cast<uint8_t>(prefix | 1), static_cast<uint8_t>(value)});
        if (value <= 0xFFFF)
            return Raw({static_cast<uint8_t>(prefix | 2), static_cast<uint8_t>(value),
                        static_cast<uint8_t>(value >> 8)});
        return Raw({static_cast<uint8_t>(prefix | 3), static_cast<uint8_t>(value),
                    static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 24)});
    }
    // Shortest encoding that keeps the sign of an extent.
    DescriptorBuilder& Signed(uint8_t prefix, int32_t v) {
        // LogicalMin(-1) gives 15 FF, while -129 falls outside a signed byte and gives 16 7F FF.
        if (v >= -128 && v <= 127) return Raw({static_cast<uint8_t>(prefix | 1), static_cast<uint8_t>(v)});
        if (v >= -32768 && v <= 32767)
            return Raw({static_cast<uint8_t>(prefix | 2), static_cast<uint8_t>(v),
                        static_cast<uint8_t>(v >> 8)});
        return Raw({static_cast<uint8_t>(prefix | 3), static_cast<uint8_t>(v),
                    static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)});
    }

    std::vector<uint8_t> m_bytes;
};
