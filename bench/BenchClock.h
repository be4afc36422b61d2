#pragma once
// What the CPU benchmarks share: the process's CPU seconds so far, and how many seconds a run
// lasts (an environment variable, or a default).
#include <sys/resource.h>

#include <cstdlib>

inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline int BenchRunSeconds(const char* variable, int fallback = 5) {
    const char* s = std::getenv(variable);
    const int n = s ? std::atoi(s) : fallback;
    return n > 0 ? n : fallback;
}
