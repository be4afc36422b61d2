#pragma once
// The protocol half of the devices that keep one light block (the mousepad, and the headset
// over HID): the connection read, the block read after a device event, the block written from
// the mirror, the light record the light thread previews, and the device events. No widgets.
//
// The block is read once at connection, before anything is written: the mirror's bytes 4 and
// 9-20 come from the device and go back as read, so a write before any read would put zeros
// over them. A write while no read has succeeded reads first and writes nothing when it cannot.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "device/CDeviceCore.h"
#include "mousepad/PadLightBlock.h"
#include "profile/LightInfo.h"

class CPadDeviceProtocol {
public:
    // After 0x0401 the device has settled its new settings half a second later.
    static constexpr int kSyncDelayMs = 500;
    static constexpr uint16_t kSyncUsage = 0x0401;
    // WriteSettings: no block could be read, so nothing was written.
    static constexpr int kNotRead = 0;

    explicit CPadDeviceProtocol(CDeviceCore& core);
    CPadDeviceProtocol(const CPadDeviceProtocol&) = delete;
    CPadDeviceProtocol& operator=(const CPadDeviceProtocol&) = delete;

    // Effect index -> the device's effect code ("value" of the light list entries).
    void SetEffectCodes(std::vector<int32_t> codes);
    // Any thread: asked to run a device sync after a delay (a device event came).
    void SetSyncScheduler(std::function<void(int delayMs)> schedule) {
        m_schedule = std::move(schedule);
    }

    // At connection: begin, the device info record, end; then the block. True when the block
    // was read.
    bool ConnectionRead();
    // The device's active profile index (1 byte at 0) and that profile's block (30 bytes at
    // 29 x p) into the mirror; the mirror before becomes the previous one. The synchronised
    // flag is cleared first. False (mirror unchanged) when the channel is closed or a read
    // failed.
    bool ReadSettings();
    bool BlockRead() const { return m_blockRead.load(std::memory_order_relaxed); }
    uint8_t DeviceProfileIndex() const { return m_deviceProfile.load(std::memory_order_relaxed); }
    const std::array<uint8_t, 34>& DeviceInfo() const { return m_info; }

    // The light record of the page or profile: its fields go into the mirror (not the
    // direction, which the block does not carry); the record is kept for the preview.
    void LoadLightState(const LightInfo& light);
    // The light as the device has it: the kept record with the mirror's fields.
    LightInfo CurrentLight() const;
    PadBlock Mirror() const;
    PadBlock PreviousMirror() const;

    // Begin (when open), 21 bytes at 64 x profile from the mirror, end. 1 written; kNotRead;
    // or the failing transfer's result (0 when the channel is closed).
    int WriteSettings(int profile);

    // Input thread: 0x0401 asks for a device sync kSyncDelayMs later; anything else is ignored.
    void HandleUsage(uint16_t usage);
    CDeviceCore::UsageHandler UsageHandler() {
        return [this](uint16_t usage) { HandleUsage(usage); };
    }

private:
    CDeviceCore& m_core;
    CReportChannel& m_channel;
    std::function<void(int)> m_schedule;
    std::vector<int32_t> m_codes;
    std::array<uint8_t, 34> m_info{};

    mutable std::mutex m_lock;  // the mirrors and the kept light: the light thread reads them
    PadBlock m_mirror{};
    PadBlock m_previous{};
    LightInfo m_light{};
    std::atomic<bool> m_blockRead{false};
    std::atomic<uint8_t> m_deviceProfile{0};
};
