/*
 * Stamps each frame with the microseconds since construction, keeps only the newest kKeptFrames in
 * memory, and, once SetFile succeeds, also writes each new frame to a file as one hex line. One
 * mutex guards both the deque and the file handle, so every member can be called from any thread.
 * Clear empties only the memory; lines already written stay in the file.
 */
#include "vdev/firmware/FrameLog.h"

FrameLog::FrameLog() : m_start(std::chrono::steady_clock::now()) {}

FrameLog::~FrameLog() {
    if (m_file) std::fclose(m_file);
}

void FrameLog::Add(LoggedFrame::Direction direction, const uint8_t* data, size_t length) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - m_start)
                            .count();
    LoggedFrame frame{direction, static_cast<uint64_t>(micros),
                      std::vector<uint8_t>(data, data + length)};
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_file) {
        const std::string line = FormatLine(frame);
        std::fprintf(m_file, "%s\n", line.c_str());
        std::fflush(m_file);
    }
    // Drops the oldest frame before adding once full, so the deque never holds more than
    // kKeptFrames.
    if (m_frames.size() == kKeptFrames) m_frames.pop_front();
    m_frames.push_back(std::move(frame));
}

std::vector<LoggedFrame> FrameLog::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::vector<LoggedFrame>(m_frames.begin(), m_frames.end());
}

std::vector<std::vector<uint8_t>> FrameLog::Received(int reportId) const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::vector<uint8_t>> out;
    for (const auto& frame : m_frames) {
        if (frame.direction != LoggedFrame::Direction::FromHost || frame.bytes.empty()) continue;
        // A negative reportId matches every frame; empty frames were skipped because they have no
        // ID byte.
        if (reportId >= 0 && frame.bytes[0] != reportId) continue;
        out.push_back(frame.bytes);
    }
    return out;
}

void FrameLog::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_frames.clear();
}

bool FrameLog::SetFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    // An empty path only closes the current file and still counts as success.
    if (path.empty()) return true;
    m_file = std::fopen(path.c_str(), "a");
    return m_file != nullptr;
}

std::string FrameLog::FormatLine(const LoggedFrame& frame) {
    static const char digits[] = "0123456789abcdef";
    std::string line = std::to_string(frame.micros);
    line += frame.direction == LoggedFrame::Direction::FromHost ? " rx " : " tx ";
    for (size_t i = 0; i < frame.bytes.size(); ++i) {
        if (i) line += ' ';
        // High nibble first: byte 0x3C becomes "3c", giving lines like "1500 rx 03 3c".
        line += digits[frame.bytes[i] >> 4];
        line += digits[frame.bytes[i] & 15];
    }
    return line;
}
