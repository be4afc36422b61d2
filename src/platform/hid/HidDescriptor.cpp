/*
 * Parses a HID report descriptor into a flat list of fields, each tagged with its top-level
 * collection, report kind, report ID and bit offset, and then answers report queries for one
 * chosen collection. Parse walks the items in order, keeping global state with a push/pop stack
 * and local usages that every main item clears. Each Input, Output or Feature item inside a
 * collection becomes a HidField whose offset is the running bit count for its kind and report ID.
 * SelectCollection picks the collection that Caps, BuildItems and the report readers filter on.
 * Those readers treat byte 0 of a report as the report ID and read field bits from byte 1 on.
 */
#include "platform/hid/HidDescriptor.h"

#include <algorithm>

namespace {

// Item tags (prefix byte >> 4) by type.
enum MainTag { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };
enum GlobalTag {
    kUsagePage = 0x0, kLogicalMin = 0x1, kLogicalMax = 0x2, kPhysicalMin = 0x3, kPhysicalMax = 0x4,
    kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9, kPush = 0xA, kPop = 0xB
};
enum LocalTag { kUsage = 0x0, kUsageMin = 0x1, kUsageMax = 0x2 };

// Upper bound for UsageCount and MaxUsageListLength, so a wide usage range cannot ask for a huge
// list.
constexpr uint32_t kMaxUsagesPerField = 65536;
// These limits make Parse fail instead of growing without bound on a hostile or broken descriptor.
constexpr size_t kMaxStackDepth = 16;
constexpr int kMaxCollectionDepth = 32;
constexpr uint32_t kMaxReportSizeBits = 256;
constexpr size_t kMaxItemsPerKind = 4096;

// Push and Pop copy the whole struct, so a Pop restores the sizes, extents and report ID together.
struct GlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMin = 0, logicalMax = 0;
    int32_t physicalMin = 0, physicalMax = 0;
    uint32_t reportSize = 0, reportCount = 0;
    uint8_t reportId = 0;
    // Sizes of the extents as written, to read a maximum as unsigned when the minimum is not negative.
    uint8_t logicalMaxBytes = 0, physicalMaxBytes = 0;
    uint32_t logicalMaxRaw = 0, physicalMaxRaw = 0;
};

// Turns an item's little-endian data into a signed value by its written width; for example raw
// 0xFF in 1 byte gives -1, and 0xFF in 2 bytes gives 255.
int32_t SignExtend(uint32_t raw, size_t bytes) {
    switch (bytes) {
        case 1: return static_cast<int8_t>(raw);
        case 2: return static_cast<int16_t>(raw);
        default: return static_cast<int32_t>(raw);
    }
}

// Example: minimum 0 with maximum 0xFF in one byte sign-extends to -1, so the raw 255 is returned;
// minimum -127 with 0x7F stays 127. A 4-byte maximum is never reinterpreted.
int32_t MaxExtent(int32_t min, uint32_t rawMax, uint8_t bytes) {
    int32_t max = SignExtend(rawMax, bytes);
    // "Logical Maximum 255" written in one byte with a minimum of 0 means 255, not -1.
    if (min >= 0 && max < 0 && bytes < 4) return static_cast<int32_t>(rawMax);
    return max;
}

// Bits are taken least significant first, as HID packs them; bits past the data end read as 0.
// Example: data 0xB4, offset 2, 3 bits reads bits 2,3,4 = 1,0,1, giving 5.
uint32_t ReadBits(const uint8_t* data, size_t dataBytes, uint32_t bitOffset, uint32_t bits) {
    uint32_t value = 0;
    bits = std::min<uint32_t>(bits, 32);
    for (uint32_t i = 0; i < bits; ++i) {
        uint32_t bit = bitOffset + i;
        if (bit / 8 >= dataBytes) break;
        if (data[bit / 8] & (1u << (bit % 8))) value |= (1u << i);
    }
    return value;
}

// Example: raw 0x1F in 5 bits with isSigned gives sign bit 0x10, and the mask fills the upper
// bits, so the result is -1.
int32_t SignedValue(uint32_t raw, uint32_t bits, bool isSigned) {
    if (!isSigned || bits == 0 || bits >= 32) return static_cast<int32_t>(raw);
    uint32_t signBit = 1u << (bits - 1);
    if (raw & signBit) return static_cast<int32_t>(raw | ~((signBit << 1) - 1));
    return static_cast<int32_t>(raw);
}

// Bytes a report must have (ID byte included) to hold a field.
size_t BytesNeeded(const HidField& f) {
    // Computed in 64 bits so a large size times count cannot wrap. Example: offset 8, size 8,
    // count 2 ends at bit 24, which needs 3 payload bytes plus the ID byte, so 4.
    uint64_t endBit = static_cast<uint64_t>(f.bitOffset) + uint64_t{f.reportSize} * f.reportCount;
    return 1 + static_cast<size_t>((endBit + 7) / 8);
}

}  // namespace

// Sums the spans of all ranges, with a single usage counting as 1, then caps the total at
// kMaxUsagesPerField.
uint32_t HidField::UsageCount() const {
    uint64_t count = 0;
    for (const auto& r : usages) count += uint64_t{r.max} - r.min + 1;
    return static_cast<uint32_t>(std::min<uint64_t>(count, kMaxUsagesPerField));
}

// Walks the ranges in order. An index past the last range resolves to the last range's maximum, so
// extra elements share the final usage. It fails only when there are no usages.
bool HidField::UsageAt(uint32_t index, HidUsageRange* out) const {
    if (usages.empty()) return false;
    for (const auto& r : usages) {
        uint64_t span = uint64_t{r.max} - r.min + 1;
        if (index < span) {
            *out = {r.page, r.min + index, r.min + index};
            return true;
        }
        index -= static_cast<uint32_t>(span);
    }
    const auto& last = usages.back();
    *out = {last.page, last.max, last.max};
    return true;
}

// Returns nullptr on truncated items, exceeded limits, a zero report ID, a Pop with nothing
// pushed, a reserved item type, unbalanced collections, or no collection at all.
std::unique_ptr<HidDescriptor> HidDescriptor::Parse(const uint8_t* data, size_t length) {
    if (!data || length == 0 || length > kMaxDescriptorBytes) return nullptr;
    auto d = std::unique_ptr<HidDescriptor>(new HidDescriptor());
    // Per kind, the bits used so far for each of the 256 report IDs. ID 0 stands for reports of a
    // descriptor without IDs.
    for (auto& bits : d->m_reportBits) bits.assign(256, 0);

    GlobalState global;
    std::vector<GlobalState> stack;
    std::vector<HidUsageRange> localUsages;
    bool haveMin = false, haveMax = false;
    HidUsageRange pendingRange;
    int depth = 0;
    int topIndex = -1;

    auto clearLocals = [&] {
        localUsages.clear();
        haveMin = haveMax = false;
        pendingRange = {};
    };

    size_t pos = 0;
    while (pos < length) {
        uint8_t prefix = data[pos++];
        // A long item gives its data size in the byte after the prefix, then a tag byte, then the
        // data. Only its bounds are checked.
        if (prefix == 0xFE) {  // long item: size, tag, data — skipped
            if (pos + 2 > length) return nullptr;
            size_t size = data[pos];
            pos += 2;
            if (pos + size > length) return nullptr;
            pos += size;
            continue;
        }
        // A size code of 3 means 4 bytes. Example: prefix 0x75 gives size 1, type 1 (global) and
        // tag 7 (Report Size).
        size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        int type = (prefix >> 2) & 3;
        int tag = prefix >> 4;
        if (pos + size > length) return nullptr;
        uint32_t raw = 0;
        for (size_t i = 0; i < size; ++i) raw |= uint32_t{data[pos + i]} << (8 * i);
        pos += size;
        // The signed reading is what minimum extents use; maximum extents keep the raw value and
        // width for MaxExtent.
        int32_t sval = size ? SignExtend(raw, size) : 0;

        if (type == 0) {  // main
            if (tag == kCollection) {
                if (depth >= kMaxCollectionDepth) return nullptr;
                // Only outermost collections become HidTopCollection entries, named by the first
                // pending usage or the usage minimum. Nested ones only change the depth.
                if (depth == 0) {
                    HidTopCollection c;
                    if (!localUsages.empty()) {
                        c.usagePage = localUsages.front().page;
                        c.usage = static_cast<uint16_t>(localUsages.front().min);
                    } else if (haveMin) {
                        c.usagePage = pendingRange.page;
                        c.usage = static_cast<uint16_t>(pendingRange.min);
                    }
                    d->m_collections.push_back(c);
                    topIndex = static_cast<int>(d->m_collections.size()) - 1;
                }
                ++depth;
            } else if (tag == kEndCollection) {
                if (depth == 0) return nullptr;
                --depth;
            } else if (tag == kInput || tag == kOutput || tag == kFeature) {
                HidReportKind kind = tag == kInput    ? HidReportKind::Input
                                     : tag == kOutput ? HidReportKind::Output
                                                      : HidReportKind::Feature;
                // The offset runs per kind and report ID across all collections, so fields of one
                // report keep distinct, consecutive positions.
                uint64_t bits = uint64_t{global.reportSize} * global.reportCount;
                auto& used = d->m_reportBits[static_cast<int>(kind)][global.reportId];
                if (used + bits > kMaxReportBits) return nullptr;
                // Items outside a collection still advance the offset at the line that adds bits,
                // but they produce no field. Constant padding is stored here and filtered later.
                if (depth > 0 && topIndex >= 0 && bits > 0) {
                    if (d->m_fields.size() >= kMaxFields) return nullptr;
                    HidField f;
                    f.kind = kind;
                    f.reportId = global.reportId;
                    f.collection = topIndex;
                    f.bitOffset = used;
                    f.reportSize = global.reportSize;
                    f.reportCount = global.reportCount;
                    // The raw main-item data bits are kept whole; IsConstant, IsButton and IsArray
                    // read them.
                    f.flags = raw;
                    f.logicalMin = global.logicalMin;
                    f.logicalMax = MaxExtent(global.logicalMin, global.logicalMaxRaw,
                                             global.logicalMaxBytes);
                    f.physicalMin = global.physicalMin;
                    f.physicalMax = MaxExtent(global.physicalMin, global.physicalMaxRaw,
                                              global.physicalMaxBytes);
                    f.usages = localUsages;
                    if (haveMin && haveMax) f.usages.push_back(pendingRange);
                    d->m_fields.push_back(std::move(f));
                    d->m_collections[topIndex].reportIds[static_cast<int>(kind)].set(global.reportId);
                }
                // This is reached even when no field was recorded, so later fields sit after the
                // skipped bits.
                used += static_cast<uint32_t>(bits);
            }
            // Local usages end with every main item, collections included, as HID scopes locals.
            clearLocals();
        } else if (type == 1) {  // global
            switch (tag) {
                case kUsagePage: global.usagePage = static_cast<uint16_t>(raw); break;
                case kLogicalMin: global.logicalMin = sval; break;
                case kLogicalMax:
                    global.logicalMaxRaw = raw;
                    global.logicalMaxBytes = static_cast<uint8_t>(size);
                    break;
                case kPhysicalMin: global.physicalMin = sval; break;
                case kPhysicalMax:
                    global.physicalMaxRaw = raw;
                    global.physicalMaxBytes = static_cast<uint8_t>(size);
                    break;
                case kReportSize:
                    if (raw > kMaxReportSizeBits) return nullptr;
                    global.reportSize = raw;
                    break;
                case kReportCount:
                    if (raw > kMaxReportBits) return nullptr;
                    global.reportCount = raw;
                    break;
                case kReportId:
                    // Report ID 0 is rejected. Once any ID is declared, the readers take report[0]
                    // as the ID instead of assuming 0.
                    if (raw == 0 || raw > 255) return nullptr;
                    global.reportId = static_cast<uint8_t>(raw);
                    d->m_usesReportIds = true;
                    break;
                case kPush:
                    if (stack.size() >= kMaxStackDepth) return nullptr;
                    stack.push_back(global);
                    break;
                case kPop:
                    if (stack.empty()) return nullptr;
                    global = stack.back();
                    stack.pop_back();
                    break;
                default: break;  // units, exponents: not needed
            }
        } else if (type == 2) {  // local
            // A 4-byte local item carries its own page in the high half; for example 0x00090001
            // gives page 9, usage 1. Shorter items use the current Usage Page.
            uint16_t page = size == 4 ? static_cast<uint16_t>(raw >> 16) : global.usagePage;
            uint32_t id = size == 4 ? (raw & 0xFFFF) : raw;
            switch (tag) {
                case kUsage:
                    if (localUsages.size() >= 1024) return nullptr;
                    localUsages.push_back({page, id, id});
                    break;
                case kUsageMin:
                    pendingRange.page = page;
                    pendingRange.min = id;
                    haveMin = true;
                    break;
                case kUsageMax:
                    pendingRange.max = id;
                    haveMax = true;
                    break;
                default: break;
            }
            // Minimum and maximum may come in either order; the range is stored once both are
            // present, and a reversed range fails the parse.
            if (haveMin && haveMax) {
                if (pendingRange.max < pendingRange.min) return nullptr;
                if (localUsages.size() >= 1024) return nullptr;
                localUsages.push_back(pendingRange);
                haveMin = haveMax = false;
                pendingRange = {};
            }
        } else {
            return nullptr;  // reserved item type
        }
    }
    // Unclosed collections or a descriptor with no top-level collection yield nothing.
    if (depth != 0 || d->m_collections.empty()) return nullptr;
    return d;
}

bool HidDescriptor::SelectCollection(size_t index) {
    if (index >= m_collections.size()) return false;
    m_selected = index;
    return true;
}

// Takes the largest bit count among the selected collection's report IDs of this kind, adding one
// byte for the ID even without IDs. Example: 20 bits gives 1 + 3 = 4. It returns 0 when the
// collection has no such report.
uint16_t HidDescriptor::ReportByteLength(HidReportKind kind) const {
    const auto& ids = m_collections[m_selected].reportIds[static_cast<int>(kind)];
    uint32_t maxBits = 0;
    bool any = false;
    for (int id = 0; id < 256; ++id) {
        if (!ids.test(id)) continue;
        any = true;
        maxBits = std::max(maxBits, m_reportBits[static_cast<int>(kind)][id]);
    }
    return any ? static_cast<uint16_t>(1 + (maxBits + 7) / 8) : 0;
}

// Button and value counts add the number of usage entries per field, not the number of elements.
HidCaps HidDescriptor::Caps() const {
    HidCaps caps;
    const auto& c = m_collections[m_selected];
    caps.UsagePage = c.usagePage;
    caps.Usage = c.usage;
    caps.InputReportByteLength = ReportByteLength(HidReportKind::Input);
    caps.OutputReportByteLength = ReportByteLength(HidReportKind::Output);
    caps.FeatureReportByteLength = ReportByteLength(HidReportKind::Feature);
    // Rows are indexed by the numeric value of HidReportKind, as elsewhere in this file, with the
    // button count first and the value count second.
    uint16_t* counts[kHidReportKindCount][2] = {
        {&caps.NumberInputButtonCaps, &caps.NumberInputValueCaps},
        {&caps.NumberOutputButtonCaps, &caps.NumberOutputValueCaps},
        {&caps.NumberFeatureButtonCaps, &caps.NumberFeatureValueCaps}};
    for (const auto& f : m_fields) {
        if (f.collection != static_cast<int>(m_selected) || f.IsConstant()) continue;
        *counts[static_cast<int>(f.kind)][f.IsButton() ? 0 : 1] +=
            static_cast<uint16_t>(f.usages.size());
    }
    return caps;
}

// Yields one button item per usage range and one value item per usage, with all buttons placed
// before all values. Each group stops at kMaxItemsPerKind, and items past the cap are skipped
// silently.
std::vector<HidReportItem> HidDescriptor::BuildItems(HidReportKind kind) const {
    std::vector<HidReportItem> buttons, values;
    for (const auto& f : m_fields) {
        if (f.kind != kind || f.collection != static_cast<int>(m_selected) || f.IsConstant())
            continue;
        for (const auto& r : f.usages) {
            if (f.IsButton()) {
                if (buttons.size() >= kMaxItemsPerKind) continue;
                HidReportItem item;
                item.isButton = true;
                item.usagePage = r.page;
                item.reportId = f.reportId;
                item.usageMin = r.min;
                item.usageMax = r.max;
                // The usage list is sized to the most buttons on that page that one report can
                // hold, and zero-filled.
                item.maxUsageCount = MaxUsageListLength(kind, r.page);
                item.usageList.assign(item.maxUsageCount, 0);
                buttons.push_back(std::move(item));
            } else {
                // A value range names one usage per element; more usages than elements
                // name nothing and would only grow the table.
                uint64_t span = std::min<uint64_t>(uint64_t{r.max} - r.min + 1, f.reportCount);
                for (uint64_t u = 0; u < span && values.size() < kMaxItemsPerKind; ++u) {
                    HidReportItem item;
                    item.usagePage = r.page;
                    item.reportId = f.reportId;
                    item.usage = static_cast<uint16_t>(r.min + u);
                    values.push_back(std::move(item));
                }
            }
        }
    }
    buttons.insert(buttons.end(), std::make_move_iterator(values.begin()),
                   std::make_move_iterator(values.end()));
    return buttons;
}

// Without report IDs every input report is accepted. Otherwise the Input set of the selected
// collection decides.
bool HidDescriptor::AcceptsInputReport(uint8_t reportId) const {
    if (!m_usesReportIds) return true;
    return m_collections[m_selected].reportIds[0].test(reportId);
}

// Adds the element counts of button fields that carry any range on the page, where page 0 matches
// every field. The total is capped like UsageCount.
uint32_t HidDescriptor::MaxUsageListLength(HidReportKind kind, uint16_t usagePage) const {
    uint64_t total = 0;
    for (const auto& f : m_fields) {
        if (f.kind != kind || f.collection != static_cast<int>(m_selected) || f.IsConstant() ||
            !f.IsButton())
            continue;
        bool onPage = usagePage == 0 || std::any_of(f.usages.begin(), f.usages.end(),
                                                    [&](const auto& r) { return r.page == usagePage; });
        if (onPage) total += f.reportCount;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(total, kMaxUsagesPerField));
}

// Reports the number of pressed usages even when it exceeds the capacity, and usages may be null
// to learn that count. INCOMPATIBLE_REPORT_ID means no button field has this report's ID.
int32_t HidDescriptor::GetUsages(HidReportKind kind, uint16_t usagePage, uint16_t* usages,
                                 uint32_t* usageCount, const uint8_t* report,
                                 size_t reportLength) const {
    if (!report || reportLength == 0 || !usageCount) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    // Without IDs, fields have ID 0, yet the payload still starts at byte 1. Callers therefore
    // pass reports with a leading ID byte.
    uint8_t id = m_usesReportIds ? report[0] : 0;
    const uint8_t* payload = report + 1;
    size_t payloadBytes = reportLength - 1;
    uint32_t capacity = *usageCount;
    uint32_t found = 0;
    bool anyField = false;
    for (const auto& f : m_fields) {
        if (f.kind != kind || f.collection != static_cast<int>(m_selected) || f.IsConstant() ||
            !f.IsButton() || f.reportId != id)
            continue;
        anyField = true;
        // The whole field must fit in the report, otherwise the call fails instead of reading
        // partial data.
        if (BytesNeeded(f) > reportLength) return HIDP_STATUS_INVALID_REPORT_LENGTH;
        uint32_t elementBits = std::min<uint32_t>(f.reportSize, 32);
        for (uint32_t e = 0; e < f.reportCount; ++e) {
            uint32_t raw = ReadBits(payload, payloadBytes, f.bitOffset + e * f.reportSize, elementBits);
            HidUsageRange u;
            // An array element holds a usage index offset by the logical minimum. Example: logical
            // minimum 1 and value 3 give index 2, the third usage. Out-of-range values such as 0,
            // meaning nothing pressed, are skipped.
            if (f.IsArray()) {
                int32_t v = SignedValue(raw, elementBits, f.logicalMin < 0);
                if (v < f.logicalMin || v > f.logicalMax) continue;
                uint32_t index = static_cast<uint32_t>(int64_t{v} - f.logicalMin);
                if (index >= f.UsageCount() || !f.UsageAt(index, &u)) continue;
            } else {
                // A variable field has one bit per usage, and a set bit at element e means that
                // element's usage is active.
                if (!raw || !f.UsageAt(e, &u)) continue;
            }
            if (u.min == 0 || (usagePage != 0 && u.page != usagePage)) continue;
            if (found < capacity && usages) usages[found] = static_cast<uint16_t>(u.min);
            ++found;
        }
    }
    *usageCount = found;
    if (!anyField) return HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
    return found > capacity ? HIDP_STATUS_BUFFER_TOO_SMALL : HIDP_STATUS_SUCCESS;
}

// Returns the first matching field and the element within it. Only elements that have their own
// usage are searched, up to the lesser of the usage count and the element count.
const HidField* HidDescriptor::FindValueField(HidReportKind kind, uint16_t usagePage,
                                              uint16_t usage, uint8_t reportId,
                                              uint32_t* element) const {
    for (const auto& f : m_fields) {
        if (f.kind != kind || f.collection != static_cast<int>(m_selected) || f.IsConstant() ||
            f.IsButton() || f.reportId != reportId)
            continue;
        uint32_t n = std::min(f.UsageCount(), f.reportCount);
        for (uint32_t e = 0; e < n; ++e) {
            HidUsageRange u;
            if (f.UsageAt(e, &u) && u.page == usagePage && u.min == usage) {
                *element = e;
                return &f;
            }
        }
    }
    return nullptr;
}

// Returns the element's bits unsigned and unscaled; GetScaledUsageValue does the sign extension
// and scaling.
int32_t HidDescriptor::GetUsageValue(HidReportKind kind, uint16_t usagePage, uint16_t usage,
                                     uint32_t* value, const uint8_t* report,
                                     size_t reportLength) const {
    if (!report || reportLength == 0 || !value) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    uint32_t element = 0;
    const HidField* f =
        FindValueField(kind, usagePage, usage, m_usesReportIds ? report[0] : 0, &element);
    if (!f) return HIDP_STATUS_USAGE_NOT_FOUND;
    if (BytesNeeded(*f) > reportLength) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    *value = ReadBits(report + 1, reportLength - 1, f->bitOffset + element * f->reportSize,
                      std::min<uint32_t>(f->reportSize, 32));
    return HIDP_STATUS_SUCCESS;
}

int32_t HidDescriptor::GetScaledUsageValue(HidReportKind kind, uint16_t usagePage, uint16_t usage,
                                           int32_t* value, const uint8_t* report,
                                           size_t reportLength) const {
    if (!value) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    uint32_t raw = 0;
    int32_t status = GetUsageValue(kind, usagePage, usage, &raw, report, reportLength);
    if (status != HIDP_STATUS_SUCCESS) return status;
    uint32_t element = 0;
    // The lookup is repeated to get the field. It cannot fail here, because GetUsageValue just
    // found the same field with the same arguments.
    const HidField* f = FindValueField(kind, usagePage, usage, m_usesReportIds ? report[0] : 0, &element);
    int64_t lmin = f->logicalMin, lmax = f->logicalMax;
    int64_t pmin = f->physicalMin, pmax = f->physicalMax;
    if (pmin == 0 && pmax == 0) {  // no physical extents: they default to the logical ones
        pmin = lmin;
        pmax = lmax;
    }
    if (lmin >= lmax || pmin >= pmax) return HIDP_STATUS_BAD_LOG_PHY_VALUES;
    // The raw bits are sign-extended only when the logical minimum is negative.
    int64_t v = SignedValue(raw, std::min<uint32_t>(f->reportSize, 32), lmin < 0);
    // A value outside the logical range is the field's null state: 0 is written and
    // HIDP_STATUS_NULL is returned.
    if (v < lmin || v > lmax) {
        *value = 0;
        return HIDP_STATUS_NULL;
    }
    *value = static_cast<int32_t>(pmin + (v - lmin) * (pmax - pmin) / (lmax - lmin));
    return HIDP_STATUS_SUCCESS;
}
