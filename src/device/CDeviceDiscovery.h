#pragma once
// The discovery pass: matches present HID interfaces against the interface catalogue, claims
// free slots, and reports arrivals and removals by slot index. Its thread runs a pass whenever
// the HID change watcher reports a change, every 100 ms while an interface waits for a retry or
// a change could go unnoticed, and otherwise only as a slow safety net.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "device/DeviceCatalogue.h"
#include "platform/hid/CHidInterface.h"

class HidChangeWatcher;

// Receives discovery's reports on the discovery thread; the pass waits until each call returns,
// so the receiver may read the slot table during the call.
class IDiscoverySink {
public:
    virtual ~IDiscoverySink() = default;
    virtual void OnDeviceArrived(int slot) = 0;  // message 3090
    virtual void OnDeviceRemoved(int slot) = 0;  // message 3091
    virtual void OnFirstPassDone() = 0;          // once, after the first pass that scanned
};

struct DiscoveryOptions {
    // Changes wake the pass; the timed one is left for what announces nothing: a server that
    // died without unlinking its socket (it then refuses), a udev message lost to a full socket
    // buffer. Such a device then stays listed for at most two seconds, about as long as a person
    // takes to look back at the window, while a pass that finds nothing new (a few hundred
    // microseconds) every two seconds stays near 0.02 % of one core.
    int safetyNetMs = 2000;
    // Tests serving only virtual interfaces set this false, so an environment without udev does
    // not put them on the 100 ms timer that would hide a missed wake.
    bool watchHidraw = true;
};

class CDeviceDiscovery {
public:
    static constexpr int kPassIntervalMs = 100;

    explicit CDeviceDiscovery(IDiscoverySink* sink, DiscoveryOptions options = {});
    ~CDeviceDiscovery();
    CDeviceDiscovery(const CDeviceDiscovery&) = delete;
    CDeviceDiscovery& operator=(const CDeviceDiscovery&) = delete;

    // One pass without the pause; false when the scan failed (the thread then ends).
    bool RunPass();

    // The thread: passes until Stop, which returns once the thread has ended. False when the
    // thread runs already or could not be given a way to be stopped.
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
    DiscoveryOptions m_options;
    CHidInterface m_scanner;
    std::vector<DeviceInterfaceEntry> m_slots;
    bool m_firstPassReported = false;
    // Set by a pass when some interface should be looked at again in 100 ms although nothing
    // will announce it: one matched but did not open, or a slot was just freed for a twin.
    bool m_retryPending = false;
    std::atomic<uint64_t> m_scanCount{0};

    std::thread m_thread;
    std::unique_ptr<HidChangeWatcher> m_watcher;  // made by Start, gone after Stop
    std::atomic<bool> m_stopRequested{false};
};
