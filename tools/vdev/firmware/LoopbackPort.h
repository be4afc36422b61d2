#pragma once
// An in-process wire between a report channel and a firmware: writes go straight to the
// firmware, its reports of one report ID queue up for reads. Used where a vhid socket would
// only add noise (the fuzzer, benchmarks of the channel's own cost, single-thread tests).
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "device/ReportPort.h"
#include "vdev/VirtualFirmware.h"

class LoopbackPort final : public ReportPort {
public:
    LoopbackPort(VirtualFirmware& firmware, uint8_t reportId)
        : m_firmware(firmware), m_id(reportId) {
        m_firmware.SetEmitter([this](const uint8_t* data, size_t length) {
            if (length == 0 || data[0] != m_id) return;
            std::lock_guard<std::mutex> lock(m_lock);
            m_queue.emplace_back(data, data + length);
            m_ready.notify_all();
        });
    }
    ~LoopbackPort() override { m_firmware.SetEmitter({}); }

    // An unplugged port fails every read and write, as a vanished interface does.
    void Unplug() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_unplugged = true;
        m_ready.notify_all();
    }

    bool Write(const uint8_t* data, size_t length, size_t* written, int) override {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_unplugged) return false;
        }
        m_firmware.OnOutputReport(data, length);
        if (written) *written = length;
        return true;
    }

    bool Read(uint8_t* buffer, size_t length, size_t* read, int timeoutMs) override {
        std::unique_lock<std::mutex> lock(m_lock);
        auto ready = [&] { return m_unplugged || !m_queue.empty(); };
        if (timeoutMs == 0) {
            // Just a look: a timed wait that is over before it starts still costs a trip
            // through the scheduler.
            if (!ready()) return false;
        } else if (timeoutMs < 0) {
            m_ready.wait(lock, ready);
        } else if (!m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
            return false;
        }
        if (m_unplugged) return false;
        const std::vector<uint8_t> report = std::move(m_queue.front());
        m_queue.pop_front();
        const size_t n = report.size() < length ? report.size() : length;
        std::memcpy(buffer, report.data(), n);
        if (read) *read = n;
        return true;
    }

private:
    VirtualFirmware& m_firmware;
    const uint8_t m_id;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::vector<uint8_t>> m_queue;
    bool m_unplugged = false;
};
