#pragma once
// The discovery pass: matches present HID interfaces against the interface catalogue, claims
// free slots, and reports arrivals and removals by slot index. Run every 100 ms by its thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "device/DeviceCatalogue.h"
#include "platform/hid/CHidInterface.h"

// Receives discovery's reports on the discovery thread; the pass waits until each call returns,
// so the receiver may read the slot table during the call.
class IDiscoverySink {
public:
    virtual ~IDiscoverySink() = default;
    virtual void OnDeviceArrived(int slot) = 0;  // message 3090
    virtual void OnDeviceRemoved(int slot) = 0;  // message 3091
    virtual void OnFirstPassDone() = 0;          // once, after the first pass that scanned
};

class CDeviceDiscovery {
public:
    static constexpr int kPassIntervalMs = 100;

    explicit CDeviceDiscovery(IDiscoverySink* sink);
    ~CDeviceDiscovery();
    CDeviceDiscovery(const CDeviceDiscovery&) = delete;
    CDeviceDiscovery& operator=(const CDeviceDiscovery&) = delete;

    // One pass without the pause; false when the scan failed (the thread then ends).
    bool RunPass();

    // The thread: a pass every 100 ms until Stop. Stop returns once the thread has ended.
    bool Start();
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    const std::vector<DeviceInterfaceEntry>& Slots() const { return m_slots; }
    uint64_t ScanCount() const { return m_scanCount.load(std::memory_order_relaxed); }

private:
    bool AnySlotFree() const;
    bool PreMatch(const std::string& path) const;
    int Claim(const std::string& path, const HidAttributes& attributes, const HidCaps& caps);
    void ThreadMain();

    IDiscoverySink* m_sink;
    CHidInterface m_scanner;
    std::vector<DeviceInterfaceEntry> m_slots;
    bool m_firstPassReported = false;
    std::atomic<uint64_t> m_scanCount{0};

    std::thread m_thread;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stopRequested = false;
};
