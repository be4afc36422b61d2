/*
 * Runs capture on its own thread. Start launches Run, which opens a record stream on the default
 * monitor, reads fixed-size blocks and passes each one to the block handler. When opening or
 * reading fails, Run reports the state, waits up to a second and opens again. Stop and the retry
 * wait share m_lock and m_wake, so a stop request ends a pending wait at once, while a blocking
 * read ends only when its block arrives.
 */
#include "MonitorCapture.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>

MonitorCapture::MonitorCapture(BlockHandler block, StateHandler state)
    : m_block(std::move(block)), m_state(std::move(state)) {}

MonitorCapture::~MonitorCapture() { Stop(); }

void MonitorCapture::Start() {
    // A second Start while the thread runs is ignored; after Stop has joined it, the thread is no
    // longer joinable and Start begins a fresh one.
    if (m_thread.joinable()) return;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
}

void MonitorCapture::Stop() {
    {
        // The flag is set under the lock that WaitRetry waits with, so the notify cannot fall
        // between its predicate check and its sleep.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool MonitorCapture::WaitRetry() {
    std::unique_lock<std::mutex> lock(m_lock);
    // True when the full second passed without a stop, so the caller tries again; false when
    // stopped.
    return !m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop.load(); });
}

void MonitorCapture::Run() {
    const pa_sample_spec format{PA_SAMPLE_S16LE, kCaptureRate, 1};
    // Small fragments, so a block arrives when it is full rather than in large bursts.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // 500 samples of two bytes make 1000 bytes, which is 50 ms of audio at 10000 samples a second.
    attr.fragsize = static_cast<uint32_t>(kCaptureBlock * sizeof(int16_t));
    std::vector<int16_t> samples(kCaptureBlock);
    while (!m_stop) {
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "tarvix-audiorecord", PA_STREAM_RECORD,
                                          "@DEFAULT_MONITOR@", "sound-reactive lighting", &format,
                                          nullptr, &attr, &error);
        if (!stream) {
            m_state(false, pa_strerror(error));
            if (!WaitRetry()) break;
            continue;
        }
        m_state(true, {});
        while (!m_stop) {
            if (pa_simple_read(stream, samples.data(), samples.size() * sizeof(int16_t), &error) <
                0) {
                m_state(false, pa_strerror(error));
                break;
            }
            m_block(samples);
        }
        pa_simple_free(stream);
        // After a stop no wait is needed; otherwise a failed read waits just like a failed open.
        if (!m_stop && !WaitRetry()) break;
    }
}
