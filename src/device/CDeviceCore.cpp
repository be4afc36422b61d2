#include "device/CDeviceCore.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "device/ReportBuilders.h"
#include "platform/sys/Trace.h"

namespace {
// After a failed read (device gone, interface closed) the thread rests this long before it
// looks again, instead of spinning on an interface that fails at once.
constexpr int kInputRetryMs = 100;
// While its side is closed the thread looks this often whether it has been reopened.
constexpr int kInputIdleMs = 50;

// The first usage of the report's first item: the event code the device sent. Items of other
// reports of the collection are skipped.
uint16_t FirstUsage(const std::vector<HidReportItem>& items, uint8_t reportId) {
    for (const HidReportItem& item : items) {
        if (item.reportId != reportId) continue;
        if (item.isButton) return item.usageList.empty() ? 0 : item.usageList.front();
        return static_cast<uint16_t>(item.rawValue);
    }
    return 0;
}
}  // namespace

CDeviceCore::CDeviceCore() = default;

CDeviceCore::~CDeviceCore() {
    StopAllThreads();
}

void CDeviceCore::SetCounts(size_t keyCount, size_t ledCount) {
    m_keyCount = keyCount;
    m_ledCount = ledCount;
    m_ledColours = std::make_unique<std::atomic<uint32_t>[]>(ledCount);
    for (size_t i = 0; i < ledCount; ++i) m_ledColours[i].store(0, std::memory_order_relaxed);
    m_layers.assign(ledCount, LayerRecord{});
}

void CDeviceCore::SetLedColour(int index, uint32_t record) {
    if (index < 0 || static_cast<size_t>(index) >= m_ledCount) return;
    m_ledColours[index].store(record, std::memory_order_relaxed);
}

uint32_t CDeviceCore::GetLedColour(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_ledCount) return 0;
    return m_ledColours[index].load(std::memory_order_relaxed);
}

void CDeviceCore::SetLightInfo(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    const uint32_t words[4] = {w0, w1, w2, w3};
    uint8_t image[16];
    for (int w = 0; w < 4; ++w) {
        for (int b = 0; b < 4; ++b) image[w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    }
    LightInfoRecord record;
    std::memcpy(record.data(), image, kLightInfoSize);
    SetLightInfo(record);
}

void CDeviceCore::SetLightInfo(const LightInfoRecord& record) {
    std::lock_guard<std::mutex> lock(m_lightValuesLock);
    m_lightInfo = record;
}

CDeviceCore::LightInfoRecord CDeviceCore::GetLightInfo() const {
    std::lock_guard<std::mutex> lock(m_lightValuesLock);
    return m_lightInfo;
}

void CDeviceCore::SetLightOptions(int subMode, int colourIndex, int option) {
    std::lock_guard<std::mutex> lock(m_lightValuesLock);
    m_subMode = subMode;
    m_colourIndex = colourIndex;
    m_option = option;
}

void CDeviceCore::GetLightOptions(int* subMode, int* colourIndex, int* option) const {
    std::lock_guard<std::mutex> lock(m_lightValuesLock);
    if (subMode) *subMode = m_subMode;
    if (colourIndex) *colourIndex = m_colourIndex;
    if (option) *option = m_option;
}

void CDeviceCore::SetLightingControl(bool on) {
    m_lightingControl.store(on, std::memory_order_relaxed);
    if (on && m_deviceType == kKeyboardDirect && m_command.IsOpen()) {
        report::SendLightingControl(m_command);
    }
}

void CDeviceCore::StartLightThread(std::function<void()> tick, int tickMs, std::string exitTrace) {
    StartLightThread(
        [tick = std::move(tick)](int) {
            tick();
            return 1;
        },
        tickMs, std::move(exitTrace));
}

void CDeviceCore::StartLightThread(std::function<int(int)> tick, int tickMs,
                                   std::string exitTrace) {
    m_lightThread.Start(
        [this, tick = std::move(tick), tickMs, exitTrace = std::move(exitTrace)](SyncEvent& stop) {
            // Ticks keep a steady grid: each wait lasts until the tick asked for is due, so the
            // time a tick takes does not slow the effects down. After a stall (a slow transfer)
            // the ticks missed are dropped rather than run in a burst. A preview that steps only
            // every few ticks sleeps through the ticks in between; one nobody looks at rests.
            using Clock = std::chrono::steady_clock;
            const auto period = std::chrono::milliseconds(std::max(tickMs, 1));
            auto last = Clock::now();  // the grid point of the last tick
            int wanted = 1;
            for (;;) {
                int timeoutMs = -1;
                if (wanted != kUntilWoken) {
                    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                        last + wanted * period - Clock::now());
                    timeoutMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
                }
                if (SyncEvent::WaitAny({&stop, &m_lightWake}, timeoutMs) == 0) break;
                const auto now = Clock::now();
                int elapsed = 0;  // a rest counts no ticks: the picture stood still meanwhile
                if (wanted == kUntilWoken) {
                    last = now;
                } else {
                    elapsed = static_cast<int>((now - last) / period);
                    if (elapsed >= wanted) {
                        elapsed = wanted;
                        last = now - last >= (wanted + 1) * period ? now : last + wanted * period;
                    } else {
                        last += elapsed * period;  // a wake came first
                    }
                }
                wanted = tick(elapsed);
                if (wanted != kUntilWoken) wanted = std::max(1, wanted);
            }
            Trace(exitTrace);
        });
}

WorkerThread::StopOutcome CDeviceCore::StopLightThread() {
    return m_lightThread.Stop(kLightThreadStopMs);
}

bool CDeviceCore::StartInputThread(ChannelSide side, const std::string& path, UsageHandler onUsage,
                                   std::string exitTrace) {
    StopInputThread(side);
    const bool opened = m_input.OpenInterface(side, path);
    m_inputThreads[Index(side)].Start([this, side, onUsage = std::move(onUsage),
                                       exitTrace = std::move(exitTrace)](SyncEvent& stop) {
        InputLoop(side, stop, onUsage, exitTrace);
    });
    return opened;
}

WorkerThread::StopOutcome CDeviceCore::StopInputThread(ChannelSide side) {
    // The read waits without a time-out; closing the interface is what releases it.
    const auto outcome = m_inputThreads[Index(side)].Stop(
        kInputThreadStopMs, [this, side] { m_input.CloseInterface(side); });
    m_input.CloseInterface(side);
    return outcome;
}

void CDeviceCore::StopAllThreads() {
    StopLightThread();
    StopInputThread(ChannelSide::Direct);
    StopInputThread(ChannelSide::Receiver);
}

void CDeviceCore::InputLoop(ChannelSide side, SyncEvent& stop, const UsageHandler& onUsage,
                            const std::string& exitTrace) {
    std::vector<uint8_t> report;
    std::vector<HidReportItem> items;
    while (!stop.IsSet()) {
        const size_t length = m_input.InputReportLength(side);
        if (!m_input.IsSideOpen(side) || length == 0) {
            stop.Wait(kInputIdleMs);
            continue;
        }
        report.assign(length, 0);
        size_t got = 0;
        if (!m_input.Interface(side).Read(report.data(), report.size(), &got, -1)) {
            stop.Wait(kInputRetryMs);
            continue;
        }
        if (got == 0 || !m_input.UnpackInput(side, report.data(), got, &items)) continue;
        const uint16_t usage = FirstUsage(items, report[0]);
        if (usage != 0 && onUsage) onUsage(usage);
    }
    Trace(exitTrace);
}
