// What the keyboard's light thread costs while an animated effect runs against the emulated
// keyboard: CPU time of the light thread itself and of the whole process (which includes the
// emulator answering the LED stream), per second of wall time. Seconds per run:
// TARVIX_LIGHT_BENCH_SECONDS (default 5).
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchClock.h"
#include "KeyboardRig.h"
#include "keyboard/CKeyboardCustomColours.h"
#include "keyboard/CLightThread.h"
#include "keyboard/KeyboardLightApply.h"

namespace {

double Seconds(const timespec& t) {
    return t.tv_sec + t.tv_nsec / 1e9;
}

// effect, speed: the light thread runs on its own for the configured time.
void BM_LightThreadCpu(benchmark::State& state) {
    const uint8_t effect = static_cast<uint8_t>(state.range(0));
    const uint8_t speed = static_cast<uint8_t>(state.range(1));
    const int seconds = BenchRunSeconds("TARVIX_LIGHT_BENCH_SECONDS");
    for (auto _ : state) {
        KeyboardRig rig;
        rig.core.SetCounts(170, 170);
        if (!rig.protocol->OnConnected()) {
            state.SkipWithError("the emulated keyboard did not connect");
            return;
        }
        rig.core.SetLightingControl(true);
        CLightThread thread(rig.core, *rig.protocol);
        CKeyboardCustomColours custom(rig.core, *rig.protocol, rig.profile);
        LightInfo light;
        light.mode = effect;
        light.brightness = 4;
        light.speed = speed;
        light.direction = 1;
        light.multiColor = 1;
        ApplyLightChange(light, *rig.protocol, rig.profile, thread, custom);

        // The light thread's own CPU clock, taken from inside it on its first tick.
        std::atomic<bool> haveClock{false};
        clockid_t clock{};
        rig.core.StartLightThread(
            [&](int elapsed) {
                if (!haveClock.load()) {
                    pthread_getcpuclockid(pthread_self(), &clock);
                    haveClock.store(true);
                }
                return thread.Tick(
                    static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count()),
                    elapsed);
            },
            CLightThread::kTickMs, "bench light thread");
        while (!haveClock.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        timespec t0{}, t1{};
        clock_gettime(clock, &t0);
        const double p0 = ProcessCpuSeconds();
        const uint64_t f0 = thread.FramesWritten(), s0 = thread.FramesStreamed();
        const auto w0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        clock_gettime(clock, &t1);
        const double p1 = ProcessCpuSeconds();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        const uint64_t frames = thread.FramesWritten() - f0;
        const uint64_t streamed = thread.FramesStreamed() - s0;
        rig.core.StopLightThread();

        state.counters["thread_cpu_pct"] = 100.0 * (Seconds(t1) - Seconds(t0)) / wall;
        state.counters["process_cpu_pct"] = 100.0 * (p1 - p0) / wall;
        state.counters["frames_per_s"] = frames / wall;
        state.counters["streamed_per_s"] = streamed / wall;
    }
}
// A wave at its top speed (a frame every tick), the spectrum at the default speed (a frame every
// 5 ticks), the sound bars and the rainbow streamed to the keyboard.
BENCHMARK(BM_LightThreadCpu)
    ->Args({1, 4})
    ->Args({4, 2})
    ->Args({29, 4})
    ->Args({30, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
