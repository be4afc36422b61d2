#pragma once
// The program's trace lines: diagnostics for developers, never shown to users.
// They go to stderr while TARVIX_TRACE is set, and to an installed sink (tests) when there is one.
#include <functional>
#include <string>
#include <string_view>

using TraceSink = std::function<void(std::string_view line)>;

// Writes one trace line. Cheap when tracing is off and no sink is installed.
void Trace(std::string_view line);
// printf-style convenience.
void TraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs (or with an empty function removes) a sink that receives every line.
void SetTraceSink(TraceSink sink);
// True while lines go anywhere; lets callers skip formatting work.
bool TraceEnabled();
// "aa bb cc ..." hex dump of a byte buffer, as the command/reply trace lines show it.
std::string HexDump(const unsigned char* data, size_t length);
