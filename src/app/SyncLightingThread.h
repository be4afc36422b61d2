#pragma once
// The synchronisation thread (worker slot 8 of the main window): while any synchronised device
// is connected it steps the common animation on the light threads' 16 ms tick, sleeping until
// its next step, and paints every synchronised device's LED records; otherwise it looks once a
// second. The main window hands it the device lists and the common values; no widgets here.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "device/CDeviceCore.h"
#include "keyboard/light/SyncLighting.h"
#include "platform/sys/SyncEvent.h"
#include "platform/sys/WorkerThread.h"

class CSyncLightingThread {
public:
    static constexpr int kIdleTestMs = 1000;
    static constexpr int kStopMs = 1000;
    // The four lists, indexed by SyncList. The devices outlive the thread.
    using Lists = std::array<std::vector<CDeviceCore*>, 4>;

    CSyncLightingThread() = default;
    ~CSyncLightingThread();
    CSyncLightingThread(const CSyncLightingThread&) = delete;
    CSyncLightingThread& operator=(const CSyncLightingThread&) = delete;

    void Start();
    WorkerThread::StopOutcome Stop();
    bool Running() const { return m_thread.Running(); }

    // Interface thread: the lists as the main window holds them now.
    void SetLists(Lists lists);
    // Interface thread: the common values from the source device's record (SyncLighting::Take);
    // the thread looks at once.
    bool Take(uint16_t deviceType, const LightInfo& source);
    void Wake() { m_wake.Set(); }

    // One pass: whether a synchronised device is connected, and if so the ticks counted since
    // the last pass stepped and painted. Returns the milliseconds the thread may sleep.
    // Tests call it directly with their own clock.
    int Pass(uint32_t nowMs);
    // Painted frames so far (for tests and the benchmark).
    uint64_t Frames() const { return m_frames.load(std::memory_order_relaxed); }
    SyncLighting::State Current() const;

private:
    bool AnyActive(const Lists& lists) const;
    void Paint(const Lists& lists, const LedColour& colour);
    std::shared_ptr<const Lists> Snapshot() const;

    mutable std::mutex m_lock;  // the lists' snapshot and the engine
    std::shared_ptr<const Lists> m_lists = std::make_shared<Lists>();
    SyncLighting m_engine;
    uint32_t m_lastTickMs = 0;
    bool m_counting = false;
    std::atomic<uint64_t> m_frames{0};
    SyncEvent m_wake{SyncEvent::Reset::Auto};
    WorkerThread m_thread;
};
