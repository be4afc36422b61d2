/*
 * An event that threads set, clear and wait on, with manual or auto reset. A waiter is a small
 * record with its own lock, flag and condition variable. WaitAny registers one record with every
 * event it watches, so a Set on any of them wakes it. Set marks its event and notifies each
 * registered waiter. The waiter then claims an event with TryTake, which under auto reset clears
 * the signal so that one taker succeeds.
 */
#include "platform/sys/SyncEvent.h"

#include <algorithm>
#include <chrono>

SyncEvent::SyncEvent(Reset reset, bool signalled) : m_reset(reset), m_signalled(signalled) {}

SyncEvent::~SyncEvent() = default;

void SyncEvent::Set() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_signalled = true;
    // Lock order is the event's lock, then the waiter's. WaitAny never holds its waiter lock while
    // calling into an event, so the two cannot deadlock.
    for (Waiter* waiter : m_waiters) {
        std::lock_guard<std::mutex> wl(waiter->lock);
        waiter->notified = true;
        waiter->wake.notify_all();
    }
}

void SyncEvent::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_signalled = false;
}

bool SyncEvent::IsSet() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_signalled;
}

bool SyncEvent::TryTake() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_signalled) return false;
    // Under auto reset the taker clears the signal, so one Set releases one wait.
    if (m_reset == Reset::Auto) m_signalled = false;
    return true;
}

void SyncEvent::AddWaiter(Waiter* waiter) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_waiters.push_back(waiter);
}

void SyncEvent::RemoveWaiter(Waiter* waiter) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

bool SyncEvent::Wait(int timeoutMs) {
    return WaitAny({this}, timeoutMs) == 0;
}

int SyncEvent::WaitAny(const std::vector<SyncEvent*>& events, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A negative time-out waits without end and never uses the deadline; zero looks once.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    Waiter waiter;
    // Registered before looking, so a Set between the look and the sleep is not lost.
    for (SyncEvent* e : events) e->AddWaiter(&waiter);
    int found = -1;
    for (;;) {
        {
            std::lock_guard<std::mutex> wl(waiter.lock);
            // Cleared before the look, so a Set during or after the look leaves notified true and
            // the wait below returns at once.
            waiter.notified = false;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i]->TryTake()) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found >= 0 || timeoutMs == 0) break;
        std::unique_lock<std::mutex> wl(waiter.lock);
        if (timeoutMs < 0) {
            waiter.wake.wait(wl, [&] { return waiter.notified; });
        } else if (!waiter.wake.wait_until(wl, deadline, [&] { return waiter.notified; })) {
            wl.unlock();
            // One last look: the deadline and a Set may have crossed.
            for (size_t i = 0; i < events.size() && found < 0; ++i) {
                if (events[i]->TryTake()) found = static_cast<int>(i);
            }
            break;
        }
    }
    // Each event must drop the pointer before this stack record goes away, or a later Set would
    // touch a dead record.
    for (SyncEvent* e : events) e->RemoveWaiter(&waiter);
    return found;
}
