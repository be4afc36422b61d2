// One headset LED frame: built from the colour records, and built and sent to the emulated
// headset over vhid (twelve 17-byte reports). At the page's 10 ms preview tick the headset
// streams 100 frames a second; the sent figure times 100 is the share of a core it costs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "device/CDeviceCore.h"
#include "headset/HeadsetLedFrame.h"
#include "vdev/VirtualDeviceSet.h"
#include "vdev/VirtualProducts.h"

namespace {

std::array<uint32_t, kHeadsetLedCount> Records(int seed) {
    std::array<uint32_t, kHeadsetLedCount> r{};
    for (int i = 0; i < kHeadsetLedCount; ++i)
        r[static_cast<size_t>(i)] = PackLedColour(static_cast<uint8_t>(seed + 20 * i),
                                                  static_cast<uint8_t>(255 - i), 90, 200);
    return r;
}

void BM_BuildFrame(benchmark::State& state) {
    int seed = 0;
    for (auto _ : state) {
        const auto records = Records(++seed);
        benchmark::DoNotOptimize(BuildHeadsetLedFrame(records));
    }
}
BENCHMARK(BM_BuildFrame);

void BM_BuildAndSendFrame(benchmark::State& state) {
    char pattern[] = "/tmp/tarvix-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern) ? pattern : "/tmp";
    VirtualDeviceSet devices(dir);
    devices.Plug("headset");
    const VirtualProduct* product = FindVirtualProduct("headset");
    const std::string path = devices.Servers("headset").back()->Node() + "#vid_0c76&pid_1630&mi_03";
    CDeviceCore core;
    if (!product || !core.CommandChannel().OpenInterface(ChannelSide::Direct, path)) {
        state.SkipWithError("the emulated headset could not be opened");
        return;
    }
    CHidInterface& hid = core.CommandChannel().Interface(ChannelSide::Direct);
    int seed = 0;
    for (auto _ : state) {
        const auto records = Records(++seed);
        SendHeadsetLedFrame(BuildHeadsetLedFrame(records), [&](const uint8_t* d, size_t n) {
            size_t written = 0;
            return hid.Write(d, n, &written, 20);
        });
    }
    core.CommandChannel().CloseInterface(ChannelSide::Direct);
    devices.UnplugAll();
    ::rmdir(dir.c_str());
}
BENCHMARK(BM_BuildAndSendFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
