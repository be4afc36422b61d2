#pragma once
// The record a tool gets for its query: 1024 bytes of little-endian 32-bit integers, every
// other byte zero. Offsets 0-12: the program's numbers 2, 3, 0, 2; 16: the number of device
// kinds; then per kind k at 20 + 12k its vendor ID, product ID and device type.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr size_t kToolQueryRecordBytes = 1024;

struct ToolQueryKind {
    uint32_t vendorId = 0;
    uint32_t productId = 0;
    uint32_t deviceType = 0;
    bool operator==(const ToolQueryKind&) const = default;
};

struct ToolQueryInfo {
    std::array<uint32_t, 4> numbers{};
    std::vector<ToolQueryKind> kinds;
};

// The record of this program's device-kind table.
std::array<uint8_t, kToolQueryRecordBytes> BuildToolQueryRecord();
// Reads a record another program sent; nullopt when it is not 1024 bytes or its kind count
// would reach past the record.
std::optional<ToolQueryInfo> ParseToolQueryRecord(const uint8_t* data, size_t size);
