#pragma once
// The firmware of every product of the family: the shared command set over the vendor
// collection's 64-byte reports, set up per product by a ProductModel; device events on the
// consumer collection; the wireless state of receiver products; fault injection; and a log of
// every report that went in or out.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "vdev/VirtualFirmware.h"
#include "vdev/firmware/DelayedActions.h"
#include "vdev/firmware/FirmwareFault.h"
#include "vdev/firmware/FrameLog.h"
#include "vdev/firmware/ProductModel.h"

class CommandSetFirmware : public VirtualFirmware {
public:
    explicit CommandSetFirmware(ProductModel model);
    ~CommandSetFirmware() override;

    void OnOutputReport(const uint8_t* data, size_t length) override;

    // Sends a device event (a 16-bit consumer usage) on the consumer collection and applies
    // what it says to the firmware's own state (0x10xy, 0x11xy). Dropped while a receiver
    // product's wireless device is off. False when dropped.
    bool RaiseEvent(uint16_t usage);
    void SetWirelessOnline(bool online);
    bool WirelessOnline() const;
    void SetBattery(uint8_t percent, uint8_t chargeState);
    // Resizes the macro memory to `units` x 128 bytes (cleared) and reports that size in
    // byte 6 of the device info record.
    void SetMacroMemoryUnits(uint8_t units);
    // Changes one byte of the device info record (a firmware update, another layout).
    void SetDeviceInfoByte(size_t index, uint8_t value);

    // Arms a fault (replacing the one armed before); kind None disarms.
    void InjectFault(const FirmwareFault& fault);
    FirmwareFault ArmedFault() const;
    // Called (on a thread of the firmware's own) when an unplug fault strikes; whoever serves
    // the interface unplugs it.
    void SetUnplugHandler(std::function<void()> handler);

    FrameLog& Log() { return m_log; }
    const FrameLog& Log() const { return m_log; }
    const ProductModel& Model() const { return m_model; }

    // Snapshots of the memories, for tests and the console.
    std::vector<uint8_t> Settings() const;
    std::vector<uint8_t> KeyTable() const;
    std::vector<uint8_t> ColourPages() const;
    std::vector<uint8_t> MacroMemory() const;
    std::vector<uint8_t> FixedChunks() const;
    std::vector<uint8_t> LedStream() const;
    // Headset LED colour as last streamed: ear 0 (0x22) or 1 (0x44), LED 0..12; red, green, blue.
    std::array<uint8_t, 3> HeadsetLed(int ear, int led) const;
    int BeginCount() const;
    int EndCount() const;
    bool LightingControlTaken() const;

    static constexpr int kHeadsetLeds = 13;
    static constexpr size_t kLedReportLength = 17;
    static constexpr uint8_t kLedValueLimit = 247;
    // What the headset made of the LED reports it took: whole frames (twelve reports in their
    // order) and every report that broke a rule. A report out of order starts the count of its
    // frame afresh; a report of the wrong length, or with a non-zero byte 3, is not applied.
    struct LedStreamCheck {
        int frames = 0;
        int reports = 0;
        int outOfOrder = 0;
        int badLength = 0;
        int badFormat = 0;
        int overLimit = 0;  // reports carrying a value above kLedValueLimit
        bool operator==(const LedStreamCheck&) const = default;
    };
    LedStreamCheck LedCheck() const;

private:
    std::vector<uint8_t> Answer(const uint8_t* request);  // under m_lock
    std::vector<uint8_t>* RegionFor(uint8_t command);
    void OnLedReport(const uint8_t* data, size_t length);
    void Emit(const std::vector<uint8_t>& report);
    // The armed fault when it strikes this frame (counting it), else None.
    FirmwareFault TakeFault(uint8_t command);

    ProductModel m_model;
    mutable std::mutex m_lock;
    bool m_online = true;
    int m_begins = 0;
    int m_ends = 0;
    bool m_lightingControl = false;
    FirmwareFault m_fault;
    std::function<void()> m_unplug;
    std::array<std::array<std::array<uint8_t, 3>, kHeadsetLeds>, 2> m_headsetLeds{};
    LedStreamCheck m_ledCheck;
    int m_nextLedReport = 0;  // position in the frame's order the next report should have
    bool m_ledFrameBroken = false;  // until the next frame begins
    FrameLog m_log;
    DelayedActions m_later;  // last: joined before the rest goes
};
