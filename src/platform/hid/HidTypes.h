#pragma once
// Plain records of the HID layer: capabilities, attributes and the parsed fields of a report.
#include <cstdint>
#include <vector>

enum class HidReportKind : int { Input = 0, Output = 1, Feature = 2 };
constexpr int kHidReportKindCount = 3;

// Status codes of report unpacking, numbered as the classic HID parser numbers them.
enum HidStatus : int32_t {
    HIDP_STATUS_SUCCESS = 0x00110000,
    HIDP_STATUS_NULL = static_cast<int32_t>(0x80110001),
    HIDP_STATUS_INVALID_REPORT_LENGTH = static_cast<int32_t>(0xC0110003),
    HIDP_STATUS_USAGE_NOT_FOUND = static_cast<int32_t>(0xC0110004),
    HIDP_STATUS_BAD_LOG_PHY_VALUES = static_cast<int32_t>(0xC0110006),
    HIDP_STATUS_BUFFER_TOO_SMALL = static_cast<int32_t>(0xC0110007),
    HIDP_STATUS_INCOMPATIBLE_REPORT_ID = static_cast<int32_t>(0xC011000A),
};

// Vendor, product and version (bcdDevice) of an interface.
struct HidAttributes {
    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
    uint16_t VersionNumber = 0;
};

// Capabilities of one top-level collection. Report byte lengths count the report ID byte,
// which is 0 on interfaces without report IDs; a kind the collection lacks has length 0.
struct HidCaps {
    uint16_t Usage = 0;
    uint16_t UsagePage = 0;
    uint16_t InputReportByteLength = 0;
    uint16_t OutputReportByteLength = 0;
    uint16_t FeatureReportByteLength = 0;
    uint16_t NumberInputButtonCaps = 0;
    uint16_t NumberInputValueCaps = 0;
    uint16_t NumberOutputButtonCaps = 0;
    uint16_t NumberOutputValueCaps = 0;
    uint16_t NumberFeatureButtonCaps = 0;
    uint16_t NumberFeatureValueCaps = 0;
};

// One parsed field of a report, filled by Unpack.
struct HidReportItem {
    bool isButton = false;
    uint16_t usagePage = 0;
    int32_t status = HIDP_STATUS_SUCCESS;
    uint32_t reportId = 0;
    bool isSet = false;
    // Button part: usages "down" in the last report within usageMin..usageMax, zero-terminated
    // when fewer than maxUsageCount.
    uint32_t usageMin = 0;
    uint32_t usageMax = 0;
    uint32_t maxUsageCount = 0;
    std::vector<uint16_t> usageList;
    // Value part.
    uint16_t usage = 0;
    uint32_t rawValue = 0;
    int32_t scaledValue = 0;
};
