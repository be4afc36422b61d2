#pragma once
// The light-block protocol half on an emulated mousepad or headset served over vhid, with a
// light list whose codes differ from their indices.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "channel/VhidRig.h"
#include "device/CDeviceCore.h"
#include "device/ReportBuilders.h"
#include "device/ReportResult.h"
#include "mousepad/CPadDeviceProtocol.h"

using Bytes = std::vector<uint8_t>;

// Effect index -> code: 0x30 + index, so an index sent as itself shows.
inline std::vector<int32_t> PadEffectCodes() {
    std::vector<int32_t> codes;
    for (int i = 0; i < 9; ++i) codes.push_back(0x30 + i);
    return codes;
}

struct PadRig {
    explicit PadRig(const char* product = "mousepad") : vhid(product), protocol(core) {
        opened = vhid.OpenCommand(core.CommandChannel(), 1);
        protocol.SetEffectCodes(PadEffectCodes());
        protocol.SetSyncScheduler([this](int delay) {
            syncDelay = delay;
            ++syncs;
        });
    }
    ~PadRig() { core.StopAllThreads(); }

    CommandSetFirmware& Firmware() { return *vhid.firmware; }
    // The command frames the device took, as (command, length, offset) and payload.
    std::vector<Bytes> Sent(uint8_t command) const {
        std::vector<Bytes> frames;
        for (auto& f : vhid.firmware->Log().Received(0x04))
            if (f.size() > 8 && f[3] == command) frames.push_back(f);
        return frames;
    }
    static uint16_t Offset(const Bytes& f) { return static_cast<uint16_t>(f[5] | f[6] << 8); }
    static Bytes Payload(const Bytes& f, size_t n) { return Bytes(f.begin() + 8, f.begin() + 8 + n); }

    // Waits (bounded) for a condition another thread makes true.
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }

    VhidRig vhid;
    CDeviceCore core;
    CPadDeviceProtocol protocol;
    bool opened = false;
    std::atomic<int> syncs{0}, syncDelay{0};
};
