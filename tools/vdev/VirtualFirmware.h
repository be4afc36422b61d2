#pragma once
// The firmware side of one emulated HID interface. The vhid server hands it every output
// report it receives (in arrival order, on the server's thread) and broadcasts every input
// report it emits to all open connections.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class VirtualFirmware {
public:
    // Sends one input report (byte 0 = report ID) to every open connection.
    using Emitter = std::function<void(const uint8_t* data, size_t length)>;

    virtual ~VirtualFirmware() = default;

    // One output report written by a host: byte 0 is the report ID.
    virtual void OnOutputReport(const uint8_t* data, size_t length) = 0;

    void SetEmitter(Emitter emitter) {
        std::lock_guard<std::mutex> lock(m_emitLock);
        m_emitter = std::move(emitter);
    }

protected:
    // Safe from any thread; dropped while no server is attached.
    void EmitReport(const uint8_t* data, size_t length) {
        std::lock_guard<std::mutex> lock(m_emitLock);
        if (m_emitter) m_emitter(data, length);
    }
    void EmitReport(const std::vector<uint8_t>& report) { EmitReport(report.data(), report.size()); }

private:
    std::mutex m_emitLock;
    Emitter m_emitter;
};

// Firmware that never answers: what a device looks like before its command set is emulated.
class SilentFirmware : public VirtualFirmware {
public:
    void OnOutputReport(const uint8_t*, size_t) override {}
};
