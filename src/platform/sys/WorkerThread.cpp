#include "platform/sys/WorkerThread.h"

#include "platform/sys/Trace.h"

WorkerThread::~WorkerThread() {
    Stop(1000);
}

void WorkerThread::Start(Body body) {
    Stop(1000);
    // Cleared here and not by the new thread: a stop that comes before the thread has run its
    // first line must still be seen.
    m_stop.Clear();
    m_done.Clear();
    m_thread = std::thread([this, body = std::move(body)] {
        body(m_stop);
        m_done.Set();
    });
}

WorkerThread::StopOutcome WorkerThread::Stop(int timeoutMs, const std::function<void()>& cancel) {
    if (!m_thread.joinable()) return StopOutcome::NotRunning;
    m_stop.Set();
    if (cancel) cancel();
    StopOutcome outcome;
    if (m_done.Wait(timeoutMs)) {
        Trace("线程退出：：对象处于激发状态\n");
        outcome = StopOutcome::Ended;
    } else {
        Trace("线程退出：：对象处于非激发状态，超时\n");
        outcome = StopOutcome::TimedOut;
    }
    m_thread.join();
    return outcome;
}
