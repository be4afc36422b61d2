/*
 * Talks to the mouse pad over the core's command channel and keeps a mirror of its settings block.
 * ConnectionRead reads the device info between begin and end, then ReadSettings reads the active
 * profile byte and that profile's block, building the mirror and keeping the old one as the
 * previous mirror. The page's light is held in m_light and laid into the mirror by LoadLightState;
 * WriteSettings makes sure the block has been read, then sends the mirror in wire form. m_lock
 * guards the mirrors, light and effect codes, and is released before any device I/O.
 */
#include "mousepad/CPadDeviceProtocol.h"

#include "device/ReportBuilders.h"
#include "device/ReportResult.h"
#include "platform/sys/Trace.h"

using namespace padblock;

CPadDeviceProtocol::CPadDeviceProtocol(CDeviceCore& core)
    : m_core(core), m_channel(core.CommandChannel()) {}

void CPadDeviceProtocol::SetEffectCodes(std::vector<int32_t> codes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_codes = std::move(codes);
}

bool CPadDeviceProtocol::ConnectionRead() {
    if (!m_channel.IsOpen()) return false;
    // A refused begin skips the info read and leaves m_info as it was; the settings are read
    // either way.
    if (report::SendBegin(m_channel) == report::kOk) {
        std::array<uint8_t, 34> info{};
        if (report::ReadDeviceInfo(m_channel, info.data(), info.size()) == report::kOk)
            m_info = info;
        report::SendEnd(m_channel);
    }
    return ReadSettings();
}

bool CPadDeviceProtocol::ReadSettings() {
    // Cleared before any read, so it stays cleared when a read below fails.
    m_channel.SetSynchronised(false);
    if (!m_channel.IsOpen()) return false;
    uint8_t profile = 0;
    // Byte 0 of the first block names the active profile; that profile's block is then read at
    // profile × kPadReadStride.
    if (report::ReadBlock(m_channel, 0, &profile, 1) != report::kOk) return false;
    std::array<uint8_t, kPadBlockReadSize> read{};
    const uint16_t address = static_cast<uint16_t>(profile * kPadReadStride);
    if (report::ReadBlock(m_channel, address, read.data(), read.size()) != report::kOk) {
        TraceF("pad: the block of profile %d could not be read", profile);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // MirrorOfReadBlock is given the old mirror as well as the bytes read.
        m_previous = m_mirror;
        m_mirror = MirrorOfReadBlock(read, m_previous, m_codes);
    }
    // Set only after both reads succeeded.
    m_deviceProfile.store(profile, std::memory_order_relaxed);
    m_blockRead.store(true, std::memory_order_relaxed);
    return true;
}

void CPadDeviceProtocol::LoadLightState(const LightInfo& light) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_light = light;
    PutLight(m_mirror, light);
}

LightInfo CPadDeviceProtocol::CurrentLight() const {
    std::lock_guard<std::mutex> lock(m_lock);
    LightInfo light = m_light;
    // The light fields come from the mirror, so after a read they show the device's light until
    // LoadLightState lays in the page's; the other fields of m_light stay.
    light.mode = m_mirror[kEffect];
    light.brightness = m_mirror[kBrightness];
    light.speed = m_mirror[kSpeed];
    light.multiColor = m_mirror[kMultiColour];
    light.red = m_mirror[kRed];
    light.green = m_mirror[kGreen];
    light.blue = m_mirror[kBlue];
    return light;
}

PadBlock CPadDeviceProtocol::Mirror() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mirror;
}

PadBlock CPadDeviceProtocol::PreviousMirror() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_previous;
}

int CPadDeviceProtocol::WriteSettings(int profile) {
    if (!m_channel.IsOpen()) return 0;
    if (!BlockRead()) {
        // Bytes 4 and 9-20 are the device's: without them, writing would wipe them.
        if (!ReadSettings()) {
            Trace("pad: the block was never read; nothing written");
            return kNotRead;
        }
        // The read took the device's light; the page's stays what is written.
        std::lock_guard<std::mutex> lock(m_lock);
        PutLight(m_mirror, m_light);
    }
    PadBlock wire;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        wire = WireOfMirror(m_mirror, m_codes);
    }
    const int begun = report::SendBegin(m_channel);
    if (begun != report::kOk) return begun;
    // The write uses kPadWriteStride and the caller's `profile`, not the profile read from byte 0.
    const uint16_t address = static_cast<uint16_t>(profile * kPadWriteStride);
    const int written = report::WriteBlock(m_channel, address, wire.data(), wire.size());
    const int ended = report::SendEnd(m_channel);
    // End is sent even after a failed write, and the write's failure is returned ahead of end's
    // result.
    return written != report::kOk ? written : ended;
}

void CPadDeviceProtocol::HandleUsage(uint16_t usage) {
    // Only the sync usage reacts, and only when a scheduler is set; it asks for a call after
    // kSyncDelayMs.
    if (usage == kSyncUsage && m_schedule) m_schedule(kSyncDelayMs);
}
