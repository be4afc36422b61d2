// What the synchronisation thread costs with four synchronised devices (a keyboard of 170 LEDs,
// a mouse, a mousepad and a headset): CPU time of the process, in which only that thread works,
// per second of wall time, and the frames it painted. Seconds per run:
// TARVIX_SYNC_BENCH_SECONDS (default 5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchClock.h"
#include "app/SyncLightingThread.h"

namespace {

// effect (keyboard numbering), speed.
void BM_SyncThreadCpu(benchmark::State& state) {
    const int seconds = BenchRunSeconds("TARVIX_SYNC_BENCH_SECONDS");
    for (auto _ : state) {
        CDeviceCore keyboard, mouse, pad, headset;
        keyboard.SetCounts(170, 170);
        mouse.SetCounts(11, 15);
        pad.SetCounts(0, 15);
        headset.SetCounts(0, 13);
        for (CDeviceCore* d : {&keyboard, &mouse, &pad, &headset}) {
            d->CommandChannel().SetOpen(true);
            d->CommandChannel().SetSynchronised(true);
        }
        CSyncLightingThread sync;
        sync.SetLists({{{&keyboard}, {&mouse}, {&pad}, {&headset}}});
        LightInfo light;
        light.mode = static_cast<uint8_t>(state.range(0));
        light.speed = static_cast<uint8_t>(state.range(1));
        light.brightness = 4;
        light.direction = 1;
        light.multiColor = 1;
        sync.Take(1, light);
        sync.Start();
        const double p0 = ProcessCpuSeconds();
        const uint64_t f0 = sync.Frames();
        const auto w0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double p1 = ProcessCpuSeconds();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        const uint64_t frames = sync.Frames() - f0;
        sync.Stop();
        state.counters["process_cpu_pct"] = 100.0 * (p1 - p0) / wall;
        state.counters["frames_per_s"] = frames / wall;
    }
}
// Breathing at the fastest table speed (a step every 7 ticks), the colour cycle on every tick
// (speed above 4), and the blink at speed 0.
BENCHMARK(BM_SyncThreadCpu)
    ->Args({5, 4})
    ->Args({4, 5})
    ->Args({23, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Idle: no synchronised device is connected; one look a second.
void BM_SyncThreadIdleCpu(benchmark::State& state) {
    const int seconds = BenchRunSeconds("TARVIX_SYNC_BENCH_SECONDS");
    for (auto _ : state) {
        CDeviceCore keyboard;
        keyboard.SetCounts(170, 170);
        CSyncLightingThread sync;
        sync.SetLists({{{&keyboard}, {}, {}, {}}});
        sync.Start();
        const double p0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double p1 = ProcessCpuSeconds();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        sync.Stop();
        state.counters["process_cpu_pct"] = 100.0 * (p1 - p0) / wall;
    }
}
BENCHMARK(BM_SyncThreadIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
