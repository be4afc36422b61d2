/*
 * Checks state before any I/O, then fills the record with one ReadShort of its six bytes from
 * address 0 and corrects two bytes in place. Any result other than kOk drops the whole record.
 */
#include "device/PowerRecord.h"

#include "device/CReportChannel.h"
#include "device/ReportBuilders.h"
#include "device/ReportResult.h"

std::optional<PowerRecord> ReadPowerRecord(CReportChannel& channel, bool windowHidden) {
    constexpr uint8_t kFullBattery = 100;
    if (windowHidden || !channel.IsOpen() || !channel.IsOnline()) return std::nullopt;
    PowerRecord record{};
    if (report::ReadShort(channel, 0, record.data(), record.size()) != report::kOk)
        return std::nullopt;
    // A reported 130 is stored as 100.
    if (record[power::kBatteryByte] > kFullBattery) record[power::kBatteryByte] = kFullBattery;
    record[power::kWirelessByte] = channel.InReceiverMode() ? 1 : 0;
    return record;
}
