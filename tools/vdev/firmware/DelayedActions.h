#pragma once
// Runs actions later on a thread of its own: late replies, and unplug requests that must not
// run on the server thread that delivered the report which triggered them.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DelayedActions {
public:
    DelayedActions() = default;
    ~DelayedActions();
    DelayedActions(const DelayedActions&) = delete;
    DelayedActions& operator=(const DelayedActions&) = delete;

    void Post(int delayMs, std::function<void()> action);

private:
    struct Entry {
        std::chrono::steady_clock::time_point due;
        std::function<void()> action;
    };
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Entry> m_entries;
    bool m_quit = false;
    std::thread m_thread;
};
