/*
 * Runs each posted action on one worker thread once its due time passes. Post records the entry
 * and starts the thread on first use. Run sleeps until the earliest entry is due and runs it with
 * the lock released. The destructor sets m_quit and joins, and entries still pending then never
 * run.
 */
#include "vdev/firmware/DelayedActions.h"

#include <algorithm>

DelayedActions::~DelayedActions() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void DelayedActions::Post(int delayMs, std::function<void()> action) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.push_back(
        {std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), std::move(action)});
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_wake.notify_all();
}

void DelayedActions::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_quit) {
        if (m_entries.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto next = std::min_element(m_entries.begin(), m_entries.end(),
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (std::chrono::steady_clock::now() < next->due) {
            m_wake.wait_until(lock, next->due);
            continue;
        }
        std::function<void()> action = std::move(next->action);
        m_entries.erase(next);
        // Unlocked so the action can call Post without deadlocking.
        lock.unlock();
        action();
        lock.lock();
    }
}
