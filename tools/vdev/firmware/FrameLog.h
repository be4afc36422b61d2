#pragma once
// Every report a firmware received from a host and every report it sent, in order, with a
// time stamp. Tests read it to see exactly what went over the wire; tarvix-vdev can also
// append it to a file as it grows.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct LoggedFrame {
    enum class Direction { FromHost, ToHost };
    Direction direction;
    uint64_t micros;  // since the log was created
    std::vector<uint8_t> bytes;
};

class FrameLog {
public:
    // The newest frames kept in memory; a long emulator session streaming LEDs would otherwise
    // grow without end. The file, when set, keeps everything.
    static constexpr size_t kKeptFrames = 100000;

    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void Add(LoggedFrame::Direction direction, const uint8_t* data, size_t length);
    std::vector<LoggedFrame> Snapshot() const;
    // Frames the host sent, optionally only those with the given report ID.
    std::vector<std::vector<uint8_t>> Received(int reportId = -1) const;
    void Clear();
    // Appends every later frame as one line ("<micros> rx|tx <hex>") to `path`; an empty path
    // stops it. False when the file cannot be opened.
    bool SetFile(const std::string& path);

    static std::string FormatLine(const LoggedFrame& frame);

private:
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_lock;
    std::deque<LoggedFrame> m_frames;
    std::FILE* m_file = nullptr;
};
