#pragma once
// Events a thread can wait on, alone or several at once: manual-reset events stay signalled
// until reset; auto-reset events release one waiter and reset themselves.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class SyncEvent {
public:
    enum class Reset { Manual, Auto };

    explicit SyncEvent(Reset reset = Reset::Manual, bool signalled = false);
    ~SyncEvent();
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void Set();
    void Clear();
    // Signalled now (does not consume an auto-reset event).
    bool IsSet() const;
    // True when signalled within the time-out (-1: no limit; 0: just look).
    bool Wait(int timeoutMs);

    // Index of the first signalled event, or -1 on time-out. An auto-reset event that satisfies
    // the wait is reset; the others are left alone.
    static int WaitAny(const std::vector<SyncEvent*>& events, int timeoutMs);

private:
    struct Waiter {
        std::mutex lock;
        std::condition_variable wake;
        bool notified = false;
    };
    bool TryTake();
    void AddWaiter(Waiter* waiter);
    void RemoveWaiter(Waiter* waiter);

    const Reset m_reset;
    mutable std::mutex m_lock;
    bool m_signalled;
    std::vector<Waiter*> m_waiters;
};
