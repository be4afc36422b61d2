// What the report channel costs on top of the wire: transactions per second through
// CReportChannel beside raw send/recv of the same frames, over vhid against firmware that
// answers at once and in-process (no wire at all); and whole 512-byte key-table writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "device/CReportChannel.h"
#include "device/ReportBuilders.h"
#include "device/ReportFrame.h"
#include "device/ReportResult.h"
#include "platform/hid/CHidInterface.h"
#include "vdev/VirtualDeviceSet.h"
#include "vdev/VirtualProducts.h"
#include "vdev/firmware/CommandSetFirmware.h"
#include "vdev/firmware/LoopbackPort.h"

namespace {

// Plugs the named virtual product into a fresh temporary directory and opens nothing itself;
// `path` is the node of the newest server for that name plus a suffix naming interface 1,
// collection 4. `devices` is declared before `path`, so the directory exists before the
// constructor body runs.
struct Served {
    explicit Served(const std::string& name) : devices(MakeDirectory()) {
        devices.Plug(name);
        const VirtualProduct* product = FindVirtualProduct(name);
        char suffix[64];
        // `%04x` prints lowercase, zero-padded hex; for example, vendor 0x320F and product 0x50C0
        // give "#vid_320f&pid_50c0&mi_01&col04".
        std::snprintf(suffix, sizeof suffix, "#vid_%04x&pid_%04x&mi_01&col04", product->vendorId,
                      product->productId);
        // `back()` takes the server most recently created for this name, so the path points at the
        // device plugged just above.
        path = devices.Servers(name).back()->Node() + suffix;
    }
    // Everything is unplugged before `rmdir`, which removes only an empty directory; its result is
    // not checked.
    ~Served() {
        devices.UnplugAll();
        ::rmdir(devices.Directory().c_str());
    }
    // `mkdtemp` rewrites the six X characters of the buffer in place; if it fails, the set falls
    // back to /tmp itself.
    static std::string MakeDirectory() {
        char pattern[] = "/tmp/tarvix-bench-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        return dir ? dir : "/tmp";
    }
    VirtualDeviceSet devices;
    std::string path;
};

// Every benchmark in this file sends this same request, built once before its loop, so only the
// exchange itself is timed. `SealFrame` runs after `StartFrame` has filled the header.
void ReadBlockFrame(uint8_t* frame) {
    report::StartFrame(frame, 0x05, 30, 0);
    report::SealFrame(frame);
}

void BM_RawSendRecv(benchmark::State& state) {
    Served served("keyboard");
    CHidInterface hid;
    if (!hid.Open(served.path, true, true, true, false)) {
        state.SkipWithError("open failed");
        return;
    }
    uint8_t frame[64], reply[64];
    ReadBlockFrame(frame);
    for (auto _ : state) {
        size_t n = 0;
        // Because of the short-circuit, a failed write skips the read; `n` is only an
        // out-parameter here and is not checked.
        if (!hid.Write(frame, 64, &n, 1000) || !hid.Read(reply, 64, &n, 1000)) {
            state.SkipWithError("wire failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    // One item per iteration, so the report shows round trips per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSendRecv);

void BM_ChannelTransact(benchmark::State& state) {
    Served served("keyboard");
    CReportChannel channel;
    if (!channel.OpenInterface(ChannelSide::Direct, served.path)) {
        state.SkipWithError("open failed");
        return;
    }
    // The mode and the open flag are set before the first `Transact`, as in the key-table
    // benchmark; mode 1 goes with the direct side.
    channel.SetMode(1);
    channel.SetOpen(true);
    uint8_t frame[64], reply[64];
    ReadBlockFrame(frame);
    for (auto _ : state) {
        if (channel.Transact(frame, 64, reply, 64, nullptr) != report::kOk) {
            state.SkipWithError("transaction failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChannelTransact);

// There is no wire: the port hands the frame straight to the in-process firmware. Return values
// are ignored, so a failed exchange is not reported.
void BM_LoopbackRaw(benchmark::State& state) {
    CommandSetFirmware firmware(KeyboardModel(false));
    LoopbackPort port(firmware, 0x04);
    uint8_t frame[64], reply[64];
    ReadBlockFrame(frame);
    for (auto _ : state) {
        size_t n = 0;
        port.Write(frame, 64, &n, 1000);
        port.Read(reply, 64, &n, 1000);
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoopbackRaw);

void BM_LoopbackTransact(benchmark::State& state) {
    CommandSetFirmware firmware(KeyboardModel(false));
    LoopbackPort port(firmware, 0x04);
    CReportChannel channel;
    channel.AttachPort(ChannelSide::Direct, &port);
    channel.SetMode(1);
    channel.SetOpen(true);
    uint8_t frame[64], reply[64];
    ReadBlockFrame(frame);
    for (auto _ : state) {
        channel.Transact(frame, 64, reply, 64, nullptr);
        benchmark::DoNotOptimize(reply);
    }
    // Detaching here means the channel no longer points at the port when the locals are destroyed
    // at the end of the scope.
    channel.AttachPort(ChannelSide::Direct, nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoopbackTransact);

// arg 1: direct (cable keyboard), 2: receiver.
void BM_KeyTableWrite512(benchmark::State& state) {
    // The argument selects both the product and the side: 2 means the receiver, and any other
    // value means the direct cable keyboard.
    const int mode = static_cast<int>(state.range(0));
    Served served(mode == 2 ? "keyboard-rx" : "keyboard");
    CReportChannel channel;
    const ChannelSide side = mode == 2 ? ChannelSide::Receiver : ChannelSide::Direct;
    if (!channel.OpenInterface(side, served.path)) {
        state.SkipWithError("open failed");
        return;
    }
    channel.SetMode(mode);
    channel.SetOpen(true);
    // The blob size matches the 512-byte table written below.
    channel.SetBlobSize(512);
    uint8_t table[512];
    // The cast wraps, so the table holds the bytes 0 to 255 twice.
    for (int i = 0; i < 512; ++i) table[i] = static_cast<uint8_t>(i);
    for (auto _ : state) {
        if (report::WriteKeyTable(channel, table, sizeof table, 0) != report::kOk) {
            state.SkipWithError("write failed");
            break;
        }
    }
    // Counting 512 bytes per iteration makes the report show write throughput in bytes per second.
    state.SetBytesProcessed(state.iterations() * 512);
}
BENCHMARK(BM_KeyTableWrite512)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
