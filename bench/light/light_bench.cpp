// The cost of one preview step on the keyboard's 170 LEDs, effect by effect.
#include <benchmark/benchmark.h>

#include "keyboard/light/CLightPreview.h"

namespace {

// Registered once for each effect number from 0 to 30. Each step advances the clock by 16 ms, and
// every tenth step (when `now` is 160, 320, and so on) presses key 51, so effects that react to
// key presses also run.
void BM_PreviewStep(benchmark::State& state) {
    CLightPreview preview(170, true);
    PreviewSettings settings;
    settings.effect = static_cast<int>(state.range(0));
    settings.speed = 4;
    settings.multicolour = true;
    preview.SetSettings(settings);
    preview.SetCustomColours(std::vector<Rgb>(170, Rgb{10, 200, 30}));
    preview.SetSequence({PreviewStep{}});
    uint32_t now = 0;
    for (auto _ : state) {
        now += 16;
        if (now % 160 == 0) preview.KeyPressed(51);
        preview.Tick(now);
        benchmark::DoNotOptimize(preview.Frame().data());
    }
}
BENCHMARK(BM_PreviewStep)->DenseRange(0, 30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
