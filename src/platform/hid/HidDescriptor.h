#pragma once
// HID report descriptor parsing: top-level collections, report IDs, and the main items
// (fields) of every report, with what is needed to pull usages and values out of a report.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/hid/HidTypes.h"

// One usage or usage range of a field; `page` is the usage page it belongs to.
struct HidUsageRange {
    uint16_t page = 0;
    uint32_t min = 0;
    uint32_t max = 0;
};

// One main item (Input, Output or Feature) of the descriptor.
struct HidField {
    HidReportKind kind = HidReportKind::Input;
    uint8_t reportId = 0;
    int collection = 0;        // index of its top-level collection
    uint32_t bitOffset = 0;    // from the first data byte (after the report ID byte)
    uint32_t reportSize = 0;   // bits per element
    uint32_t reportCount = 0;  // elements
    uint32_t flags = 0;        // main item data: bit 0 constant, bit 1 variable
    int32_t logicalMin = 0, logicalMax = 0;
    int32_t physicalMin = 0, physicalMax = 0;
    std::vector<HidUsageRange> usages;

    bool IsConstant() const { return flags & 1u; }
    bool IsArray() const { return !(flags & 2u); }
    // Arrays and one-bit variables hold buttons; wider variables hold values.
    bool IsButton() const { return IsArray() || reportSize == 1; }
    // Number of usages the usage list names, ranges counted out (capped).
    uint32_t UsageCount() const;
    // The index-th usage named by the list (the last one repeats past the end).
    bool UsageAt(uint32_t index, HidUsageRange* out) const;
};

struct HidTopCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::bitset<256> reportIds[kHidReportKindCount];  // IDs with fields of each kind
};

class HidDescriptor {
public:
    // Limits that keep a hostile descriptor from costing memory or time.
    static constexpr size_t kMaxDescriptorBytes = 4096;
    static constexpr size_t kMaxFields = 1024;
    static constexpr uint32_t kMaxReportBits = 4096 * 8;

    // Parses a whole descriptor; null when it is malformed.
    static std::unique_ptr<HidDescriptor> Parse(const uint8_t* data, size_t length);

    bool UsesReportIds() const { return m_usesReportIds; }
    size_t CollectionCount() const { return m_collections.size(); }
    const HidTopCollection& Collection(size_t index) const { return m_collections[index]; }
    const std::vector<HidField>& Fields() const { return m_fields; }

    // Narrows the parser data to one top-level collection (index from 0).
    bool SelectCollection(size_t index);
    size_t SelectedCollection() const { return m_selected; }

    // Capabilities of the selected collection.
    HidCaps Caps() const;
    // Item table of one kind for the selected collection: one item per button capability,
    // then one per value usage.
    std::vector<HidReportItem> BuildItems(HidReportKind kind) const;
    // Whether an input report with this ID belongs to the selected collection.
    bool AcceptsInputReport(uint8_t reportId) const;

    // Report readers over the selected collection (status codes as HidStatus).
    uint32_t MaxUsageListLength(HidReportKind kind, uint16_t usagePage) const;
    int32_t GetUsages(HidReportKind kind, uint16_t usagePage, uint16_t* usages,
                      uint32_t* usageCount, const uint8_t* report, size_t reportLength) const;
    int32_t GetUsageValue(HidReportKind kind, uint16_t usagePage, uint16_t usage, uint32_t* value,
                          const uint8_t* report, size_t reportLength) const;
    int32_t GetScaledUsageValue(HidReportKind kind, uint16_t usagePage, uint16_t usage,
                                int32_t* value, const uint8_t* report, size_t reportLength) const;

private:
    const HidField* FindValueField(HidReportKind kind, uint16_t usagePage, uint16_t usage,
                                   uint8_t reportId, uint32_t* element) const;
    uint16_t ReportByteLength(HidReportKind kind) const;

    bool m_usesReportIds = false;
    std::vector<HidTopCollection> m_collections;
    std::vector<HidField> m_fields;
    // Bits of each (kind, report ID), accumulated over the whole descriptor.
    std::vector<uint32_t> m_reportBits[kHidReportKindCount];
    size_t m_selected = 0;
};
