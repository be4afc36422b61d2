#pragma once
// Captures what the computer plays: the default sink's monitor source of the sound server, as
// mono 16-bit samples at kCaptureRate, in blocks of kCaptureBlock samples. Runs its own
// thread; without a sound server (or when it goes away) it tries again once a second, so the
// recorder keeps running and picks the server up when it comes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline constexpr int kCaptureRate = 10000;   // samples a second: a block every 50 ms
inline constexpr size_t kCaptureBlock = 500;

class MonitorCapture {
public:
    // `block` runs on the capture thread for every block read; `state` when the link to the
    // server comes (true) or goes (false), also on that thread.
    using BlockHandler = std::function<void(const std::vector<int16_t>& samples)>;
    using StateHandler = std::function<void(bool connected, const std::string& why)>;

    MonitorCapture(BlockHandler block, StateHandler state);
    ~MonitorCapture();
    MonitorCapture(const MonitorCapture&) = delete;
    MonitorCapture& operator=(const MonitorCapture&) = delete;

    void Start();
    // Returns once the thread has ended (within one block or one retry wait).
    void Stop();

private:
    void Run();
    bool WaitRetry();

    BlockHandler m_block;
    StateHandler m_state;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
};
