/*
 * Runs the synchronised-lighting loop. Each pass snapshots the device lists, checks for a
 * synchronised device with an open channel, advances the shared engine by whole ticks and paints
 * the resulting colour. The interface thread swaps the lists and feeds the engine under m_lock.
 * The worker holds the snapshot's shared pointer for a whole pass, so a new list set cannot change
 * a pass already running. Pass returns the time to the next step, which m_wake or a stop can cut
 * short.
 */
#include "app/SyncLightingThread.h"

#include <chrono>

#include "platform/sys/Trace.h"

namespace {

// The count wraps after 2^32 ms, about 49.7 days; the unsigned subtractions in Pass stay correct
// across the wrap.
uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The activity test looks at the lists in this order, Paint in its own.
constexpr SyncList kTestOrder[] = {SyncList::Mouse, SyncList::Keyboard, SyncList::MousePad,
                                   SyncList::Headset};
constexpr SyncList kPaintOrder[] = {SyncList::Mouse, SyncList::MousePad, SyncList::Headset,
                                    SyncList::Keyboard};

}  // namespace

CSyncLightingThread::~CSyncLightingThread() {
    Stop();
}

void CSyncLightingThread::Start() {
    m_thread.Start([this](SyncEvent& stop) {
        for (;;) {
            const int sleepMs = Pass(NowMs());
            // Index 0 is the stop event, so only a stop ends the loop; a wake or a timeout starts
            // another pass.
            if (SyncEvent::WaitAny({&stop, &m_wake}, sleepMs) == 0) break;
        }
        Trace("同步灯光线程设定退出");
    });
}

WorkerThread::StopOutcome CSyncLightingThread::Stop() {
    return m_thread.Stop(kStopMs);
}

void CSyncLightingThread::SetLists(Lists lists) {
    auto next = std::make_shared<const Lists>(std::move(lists));
    std::lock_guard<std::mutex> g(m_lock);
    m_lists = std::move(next);
}

std::shared_ptr<const CSyncLightingThread::Lists> CSyncLightingThread::Snapshot() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_lists;
}

bool CSyncLightingThread::Take(uint16_t deviceType, const LightInfo& source) {
    bool taken;
    {
        std::lock_guard<std::mutex> g(m_lock);
        taken = m_engine.Take(deviceType, source);
    }
    if (taken) Wake();
    return taken;
}

SyncLighting::State CSyncLightingThread::Current() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_engine.Current();
}

bool CSyncLightingThread::AnyActive(const Lists& lists) const {
    // Returns at the first device whose channel is both open and synchronised.
    for (SyncList which : kTestOrder)
        for (CDeviceCore* d : lists[static_cast<int>(which)])
            if (d && d->CommandChannel().IsOpen() && d->CommandChannel().IsSynchronised())
                return true;
    return false;
}

void CSyncLightingThread::Paint(const Lists& lists, const LedColour& c) {
    // A device that went keeps its flag and its records are still written: its page shows them
    // when it comes back, until something clears the flag.
    const uint32_t record = PackLedColour(c.red, c.green, c.blue, c.brightness);
    for (SyncList which : kPaintOrder)
        for (CDeviceCore* d : lists[static_cast<int>(which)]) {
            // Only the synchronised flag is checked here, not whether the channel is open.
            if (!d || !d->CommandChannel().IsSynchronised()) continue;
            for (size_t led = 0; led < d->LedCount(); ++led)
                d->SetLedColour(static_cast<int>(led), record);
        }
    // A frame is counted even when no device was painted.
    m_frames.fetch_add(1, std::memory_order_relaxed);
}

int CSyncLightingThread::Pass(uint32_t nowMs) {
    const std::shared_ptr<const Lists> lists = Snapshot();
    if (!AnyActive(*lists)) {
        // Turning counting off makes the next active pass restart the grid at its own time, so an
        // idle gap is never turned into ticks.
        m_counting = false;  // idle time is not counted; the count itself is kept
        return kIdleTestMs;
    }
    if (!m_counting) {
        m_counting = true;
        m_lastTickMs = nowMs;
    }
    // Whole ticks only, with the remainder carried. With kTickMs 16, a last tick at 1000 and now
    // 1040 gives 2 ticks and moves the last tick to 1032, keeping 8 ms for the next pass.
    const int ticks = static_cast<int>((nowMs - m_lastTickMs) / SyncLighting::kTickMs);
    m_lastTickMs += static_cast<uint32_t>(ticks) * SyncLighting::kTickMs;
    std::optional<LedColour> colour;
    int next;
    {
        std::lock_guard<std::mutex> g(m_lock);
        colour = m_engine.Advance(ticks, nowMs);
        next = m_engine.TicksToNextStep();
    }
    if (colour) Paint(*lists, *colour);
    // Sleep to the next step's tick on the grid this pass counted from.
    const uint32_t due = m_lastTickMs + static_cast<uint32_t>(next) * SyncLighting::kTickMs;
    // The difference is read as signed, so a step that is already due gives a negative wait, and
    // the pass asks for no sleep.
    const int32_t wait = static_cast<int32_t>(due - nowMs);
    return wait > 0 ? wait : 0;
}
