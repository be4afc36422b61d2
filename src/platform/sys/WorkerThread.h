#pragma once
// A worker thread with a manual-reset stop event. The body polls or waits on the stop event;
// every blocking wait it makes must be one that the stopper can cut short (the event itself, or
// an I/O handle the stopper closes through the cancel callback). Threads are never killed: a
// stop that runs past its time-out is traced as such and still waits for the body to return.
#include <functional>
#include <thread>

#include "platform/sys/SyncEvent.h"

class WorkerThread {
public:
    enum class StopOutcome { NotRunning, Ended, TimedOut };
    using Body = std::function<void(SyncEvent& stop)>;

    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Stops a running body first (1000 ms), then starts `body` with the stop event cleared.
    void Start(Body body);
    // Signals the stop event, runs `cancel` (to release a blocking read), waits up to
    // `timeoutMs` and traces the outcome.
    StopOutcome Stop(int timeoutMs, const std::function<void()>& cancel = {});
    bool Running() const { return m_thread.joinable() && !m_done.IsSet(); }
    bool StopRequested() const { return m_stop.IsSet(); }

private:
    std::thread m_thread;
    SyncEvent m_stop{SyncEvent::Reset::Manual};
    SyncEvent m_done{SyncEvent::Reset::Manual};
};
