/*
 * Sends each trace line to stderr when the TARVIX_TRACE variable turns it on, and to an optional
 * installed sink. TraceF checks TraceEnabled before it formats anything. The sink is guarded by a
 * mutex, and an atomic flag lets callers skip that lock when no sink is installed.
 */
#include "platform/sys/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_sinkLock;
TraceSink g_sink;
std::atomic<bool> g_hasSink{false};

bool StderrEnabled() {
    // The variable is read once, on first use, so later changes to the environment have no effect;
    // any non-empty value other than "0" turns tracing on.
    static const bool enabled = [] {
        const char* v = std::getenv("TARVIX_TRACE");
        return v && *v && std::string_view(v) != "0";
    }();
    return enabled;
}
}  // namespace

bool TraceEnabled() { return StderrEnabled() || g_hasSink.load(std::memory_order_relaxed); }

void Trace(std::string_view line) {
    if (StderrEnabled()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (g_hasSink.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        // The sink is checked again under the lock because SetTraceSink may have removed it after
        // the flag was read.
        if (g_sink) g_sink(line);
    }
}

void TraceF(const char* format, ...) {
    if (!TraceEnabled()) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Output longer than 1023 characters is cut off; vsnprintf still ends the buffer with a
    // terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Trace(buffer);
}

void SetTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    g_sink = std::move(sink);
    g_hasSink.store(static_cast<bool>(g_sink), std::memory_order_relaxed);
}

std::string HexDump(const unsigned char* data, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        if (i) out.push_back(' ');
        // Each byte becomes two lowercase digits, high nibble first, so the bytes 01 A5 FF give
        // "01 a5 ff", 3n-1 characters for n bytes.
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
