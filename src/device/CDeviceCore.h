#pragma once
// The half of a device object that talks to the device and needs no window: its two report
// channels (commands; device events), identity, LED colour records, light values, the
// lighting-control flag and the light and input worker threads. The page half composes it.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/CReportChannel.h"
#include "platform/sys/WorkerThread.h"

// One LED's colour: red, green, blue and brightness, 0..255 each, packed as
// red | green << 8 | blue << 16 | brightness << 24.
constexpr uint32_t PackLedColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t brightness) {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(brightness) << 24;
}

class CDeviceCore {
public:
    static constexpr size_t kLightInfoSize = 14;
    static constexpr size_t kLayerRecordSize = 14;
    static constexpr int kLightThreadStopMs = 1000;
    static constexpr int kInputThreadStopMs = 500;
    static constexpr uint16_t kKeyboardDirect = 1;

    using LightInfoRecord = std::array<uint8_t, kLightInfoSize>;
    using LayerRecord = std::array<uint8_t, kLayerRecordSize>;
    using UsageHandler = std::function<void(uint16_t usage)>;

    CDeviceCore();
    // Stops every thread. A derived device whose thread bodies use its own members must call
    // StopAllThreads() in its own destructor, before those members go.
    virtual ~CDeviceCore();
    CDeviceCore(const CDeviceCore&) = delete;
    CDeviceCore& operator=(const CDeviceCore&) = delete;

    CReportChannel& CommandChannel() { return m_command; }
    CReportChannel& InputChannel() { return m_input; }

    // Identity from the catalogue slot of the device's direct variant.
    void SetIdentity(uint16_t deviceType, uint16_t role) {
        m_deviceType = deviceType;
        m_role = role;
    }
    uint16_t DeviceType() const { return m_deviceType; }
    uint16_t Role() const { return m_role; }
    void SetKindNumber(int kind) { m_kindNumber = kind; }
    int KindNumber() const { return m_kindNumber; }
    void SetDeviceName(const std::string& name) { m_deviceName = name; }
    const std::string& DeviceName() const { return m_deviceName; }

    // Sizes the LED arrays (all zero afterwards). Only before the light thread runs.
    void SetCounts(size_t keyCount, size_t ledCount);
    size_t KeyCount() const { return m_keyCount; }
    size_t LedCount() const { return m_ledCount; }

    // Colour records are read by the light thread while the interface thread writes them;
    // each record is one relaxed atomic word. Indices outside the list are ignored / read 0.
    void SetLedColour(int index, uint32_t record);
    uint32_t GetLedColour(int index) const;

    // Per-LED custom layer records and the two locks the lighting code takes around them.
    std::vector<LayerRecord>& LayerRecords() { return m_layers; }
    std::mutex& LayerLock(int which) { return which == 0 ? m_layerLockA : m_layerLockB; }

    // The 14-byte light record of the current effect, given as four 32-bit words (the first
    // 14 bytes of their little-endian image).
    void SetLightInfo(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
    void SetLightInfo(const LightInfoRecord& record);
    LightInfoRecord GetLightInfo() const;
    // Effect sub-mode, colour index and option.
    void SetLightOptions(int subMode, int colourIndex, int option);
    void GetLightOptions(int* subMode, int* colourIndex, int* option) const;

    // While clear, previews are neither painted nor streamed. Setting it on a keyboard over
    // its cable tells the keyboard (command 0x1C) that the host now drives its lighting.
    void SetLightingControl(bool on);
    bool LightingControl() const { return m_lightingControl.load(std::memory_order_relaxed); }

    // Light thread: `tick` runs every `tickMs` until the thread is stopped; `exitTrace` is
    // written when it leaves. A running light thread is stopped first.
    void StartLightThread(std::function<void()> tick, int tickMs, std::string exitTrace);
    // The same for a tick that knows when it next has work: it gets the ticks that passed
    // since its last call (0 when a wake came first, or after a rest) and returns how many
    // ticks the thread may sleep before calling it again (at least 1), or kUntilWoken to rest
    // until WakeLightThread (nobody looks at the preview and nothing is streamed).
    static constexpr int kUntilWoken = -1;
    void StartLightThread(std::function<int(int elapsedTicks)> tick, int tickMs,
                          std::string exitTrace);
    WorkerThread::StopOutcome StopLightThread();
    bool LightThreadRunning() const { return m_lightThread.Running(); }
    // Any thread: the light thread's tick runs at once, whether it slept or rested. A wake
    // that comes while the tick runs still counts, so a rest decided on stale state never
    // sticks.
    void WakeLightThread() { m_lightWake.Set(); }

    // Input thread of one side of the input channel: stops that side's thread, reopens the
    // side's interface and starts a thread that hands the first usage of every input report
    // to `onUsage`. Returns whether the interface opened (the thread runs either way and
    // waits while the side is closed).
    bool StartInputThread(ChannelSide side, const std::string& path, UsageHandler onUsage,
                          std::string exitTrace);
    // Stops the thread (closing the side's interface releases its pending read).
    WorkerThread::StopOutcome StopInputThread(ChannelSide side);
    bool InputThreadRunning(ChannelSide side) const {
        return m_inputThreads[Index(side)].Running();
    }

    void StopAllThreads();

private:
    static int Index(ChannelSide side) { return side == ChannelSide::Receiver ? 1 : 0; }
    void InputLoop(ChannelSide side, SyncEvent& stop, const UsageHandler& onUsage,
                   const std::string& exitTrace);

    CReportChannel m_command;
    CReportChannel m_input;

    uint16_t m_deviceType = 0;
    uint16_t m_role = 0;
    int m_kindNumber = 0;
    std::string m_deviceName;

    size_t m_keyCount = 0;
    size_t m_ledCount = 0;
    std::unique_ptr<std::atomic<uint32_t>[]> m_ledColours;
    std::vector<LayerRecord> m_layers;
    std::mutex m_layerLockA;
    std::mutex m_layerLockB;

    mutable std::mutex m_lightValuesLock;
    LightInfoRecord m_lightInfo{};
    int m_subMode = 0;
    int m_colourIndex = 0;
    int m_option = 0;

    std::atomic<bool> m_lightingControl{true};

    WorkerThread m_lightThread;
    SyncEvent m_lightWake{SyncEvent::Reset::Auto};
    std::array<WorkerThread, 2> m_inputThreads;
};
