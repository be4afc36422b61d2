/*
 * Builds and parses the tool query record with the same offsets. Put and Get move 32-bit values
 * little-endian. Build copies the four fixed numbers and each device-kind row's vendor, product
 * and type, and Parse reads them back.
 */
#include "device/ToolQueryRecord.h"

#include "device/DeviceCatalogue.h"

namespace {

constexpr uint32_t kProgramNumbers[4] = {2, 3, 0, 2};
constexpr size_t kKindsOffset = 16;
constexpr size_t kFirstKind = 20;
constexpr size_t kKindStride = 12;
// (1024 - 20) / 12 = 83 kinds fit; the 83rd ends at byte 1016.
constexpr size_t kMaxKinds = (kToolQueryRecordBytes - kFirstKind) / kKindStride;

void Put(std::array<uint8_t, kToolQueryRecordBytes>& r, size_t offset, uint32_t v) {
    // 0x320F is stored as 0x0F, 0x32, 0, 0.
    for (int i = 0; i < 4; ++i) r[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get(const uint8_t* d, size_t offset) {
    return static_cast<uint32_t>(d[offset]) | static_cast<uint32_t>(d[offset + 1]) << 8 |
           static_cast<uint32_t>(d[offset + 2]) << 16 | static_cast<uint32_t>(d[offset + 3]) << 24;
}

}  // namespace

std::array<uint8_t, kToolQueryRecordBytes> BuildToolQueryRecord() {
    std::array<uint8_t, kToolQueryRecordBytes> r{};
    for (size_t i = 0; i < 4; ++i) Put(r, 4 * i, kProgramNumbers[i]);
    const auto& kinds = DeviceKindTable();
    // The table's four kinds go to offsets 20, 32, 44 and 56; a table longer than 83 rows would be
    // cut rather than overflow the record.
    const size_t count = std::min(kinds.size(), kMaxKinds);
    Put(r, kKindsOffset, static_cast<uint32_t>(count));
    for (size_t k = 0; k < count; ++k) {
        Put(r, kFirstKind + kKindStride * k, kinds[k].vendorId);
        Put(r, kFirstKind + kKindStride * k + 4, kinds[k].productId);
        Put(r, kFirstKind + kKindStride * k + 8, kinds[k].deviceType);
    }
    return r;
}

std::optional<ToolQueryInfo> ParseToolQueryRecord(const uint8_t* data, size_t size) {
    if (!data || size != kToolQueryRecordBytes) return std::nullopt;
    ToolQueryInfo info;
    for (size_t i = 0; i < 4; ++i) info.numbers[i] = Get(data, 4 * i);
    const uint32_t count = Get(data, kKindsOffset);
    // A count above 83 would read past 1024 bytes, so the whole record is refused.
    if (count > kMaxKinds) return std::nullopt;
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = kFirstKind + kKindStride * k;
        info.kinds.push_back({Get(data, at), Get(data, at + 4), Get(data, at + 8)});
    }
    return info;
}
