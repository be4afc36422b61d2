// Discovery with many interfaces present, how soon the discovery thread reports a plug and an
// unplug, and the cost of CHidInterface on a report round trip compared with the bare socket
// calls underneath it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "device/CDeviceDiscovery.h"
#include "platform/hid/CHidInterface.h"
#include "platform/hid/HidEnumeration.h"
#include "vdev/VhidServer.h"
#include "vdev/VirtualProducts.h"

namespace {

class EchoFirmware : public VirtualFirmware {
public:
    void OnOutputReport(const uint8_t* data, size_t length) override { EmitReport(data, length); }
};

class NullSink : public IDiscoverySink {
public:
    void OnDeviceArrived(int) override {}
    void OnDeviceRemoved(int) override {}
    void OnFirstPassDone() override {}
};

struct BenchDir {
    std::string path;
    BenchDir() {
        char pattern[] = "/tmp/tarvix-bench-XXXXXX";
        path = ::mkdtemp(pattern);
        ::setenv("TARVIX_VHID_DIR", path.c_str(), 1);
        SetHidrawRoots(path + "/no-sys", path + "/no-dev");
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

VhidInterfaceInfo KeyboardInterface(uint16_t productId) {
    VhidInterfaceInfo info;
    info.vendorId = 0x320F;
    info.productId = productId;
    info.version = 0x0100;
    info.interfaceNumber = 1;
    info.descriptor = FourCollectionDescriptor();
    return info;
}

// One pass with 20 four-collection interfaces plugged (80 paths). Only the first five
// products claim slots; the rest are strangers that the pre-match turns away, so every pass
// scans and checks presence, as it does while some catalogue device is absent.
void BM_DiscoveryPass20Interfaces(benchmark::State& state) {
    BenchDir dir;
    std::vector<std::unique_ptr<VhidServer>> servers;
    SilentFirmware silent;
    const uint16_t products[] = {0x50C0, 0x50C1, 0x7070, 0x221D, 0x1004};
    for (int i = 0; i < 20; ++i) {
        uint16_t pid = i < 5 ? products[i] : static_cast<uint16_t>(0x9000 + i);
        servers.push_back(std::make_unique<VhidServer>(dir.path, "if" + std::to_string(i),
                                                       KeyboardInterface(pid), &silent));
        servers.back()->Plug();
    }
    NullSink sink;
    CDeviceDiscovery discovery(&sink);
    discovery.RunPass();
    for (auto _ : state) benchmark::DoNotOptimize(discovery.RunPass());
}
BENCHMARK(BM_DiscoveryPass20Interfaces)->Unit(benchmark::kMicrosecond);

// When the discovery thread sent its last report of each kind.
class TimingSink : public IDiscoverySink {
public:
    using Clock = std::chrono::steady_clock;
    void OnDeviceArrived(int) override { Mark(m_arrivals, m_lastArrival); }
    void OnDeviceRemoved(int) override { Mark(m_removals, m_lastRemoval); }
    void OnFirstPassDone() override {}
    // The time of the `count`th report of a kind; false when it does not come within 10 s.
    bool WaitArrival(int count, Clock::time_point* at) {
        return Wait(m_arrivals, m_lastArrival, count, at);
    }
    bool WaitRemoval(int count, Clock::time_point* at) {
        return Wait(m_removals, m_lastRemoval, count, at);
    }

private:
    void Mark(int& count, Clock::time_point& last) {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> lock(m_lock);
        ++count;
        last = now;
        m_changed.notify_all();
    }
    bool Wait(int& reports, Clock::time_point& last, int count, Clock::time_point* at) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return reports >= count; }))
            return false;
        *at = last;
        return true;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_arrivals = 0, m_removals = 0;
    Clock::time_point m_lastArrival, m_lastRemoval;
};

// From the server's first file operation to the report, with the discovery thread as the
// program runs it (safety net included). `measureArrival` picks the plug, else the unplug.
void DiscoveryLatency(benchmark::State& state, bool measureArrival) {
    BenchDir dir;
    const VirtualProduct* headset = FindVirtualProduct("headset");
    VhidInterfaceInfo info;
    info.vendorId = headset->vendorId;
    info.productId = headset->productId;
    info.version = headset->version;
    info.interfaceNumber = headset->interfaces[0].number;
    info.descriptor = headset->interfaces[0].descriptor;
    SilentFirmware silent;
    VhidServer server(dir.path, "headset", info, &silent);
    TimingSink sink;
    CDeviceDiscovery discovery(&sink);
    if (!discovery.Start()) {
        state.SkipWithError("discovery did not start");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        TimingSink::Clock::time_point arrived, removed;
        const auto plugged = TimingSink::Clock::now();
        server.Plug();
        if (!sink.WaitArrival(round, &arrived)) {
            state.SkipWithError("the plug was not reported");
            break;
        }
        const auto unplugged = TimingSink::Clock::now();
        server.Unplug();
        if (!sink.WaitRemoval(round, &removed)) {
            state.SkipWithError("the unplug was not reported");
            break;
        }
        const auto took = measureArrival ? arrived - plugged : removed - unplugged;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    discovery.Stop();
}

void BM_DiscoverySeesUnplug(benchmark::State& state) {
    DiscoveryLatency(state, false);
}
BENCHMARK(BM_DiscoverySeesUnplug)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// A plug may be seen between the server's bind() and its listen(); the connection is then
// refused and the 100 ms retry claims the interface.
void BM_DiscoverySeesPlug(benchmark::State& state) {
    DiscoveryLatency(state, true);
}
BENCHMARK(BM_DiscoverySeesPlug)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

struct EchoFixture {
    BenchDir dir;
    EchoFirmware echo;
    VhidServer server{dir.path, "echo", KeyboardInterface(0x50C0), &echo};
    EchoFixture() { server.Plug(); }
};

void BM_RoundTripThroughCHidInterface(benchmark::State& state) {
    EchoFixture fixture;
    CHidInterface hid;
    if (!hid.Open(fixture.server.Node() + "#vid_320f&pid_50c0&mi_01&col04", true, true, true,
                  false)) {
        state.SkipWithError("open failed");
        return;
    }
    uint8_t frame[64] = {4, 0, 0, 0x01};
    uint8_t reply[64];
    size_t n = 0;
    for (auto _ : state) {
        hid.Write(frame, sizeof frame, &n, 1000);
        hid.Read(reply, sizeof reply, &n, 1000);
    }
}
BENCHMARK(BM_RoundTripThroughCHidInterface)->Unit(benchmark::kMicrosecond);

void BM_RoundTripRawSocket(benchmark::State& state) {
    EchoFixture fixture;
    int fd = ConnectVhid(fixture.server.Node());
    if (fd < 0) {
        state.SkipWithError("connect failed");
        return;
    }
    // The same blocking exchange with nothing around it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    uint8_t frame[64] = {4, 0, 0, 0x01};
    uint8_t reply[64];
    for (auto _ : state) {
        ::send(fd, frame, sizeof frame, MSG_NOSIGNAL);
        ::recv(fd, reply, sizeof reply, 0);
    }
    ::close(fd);
}
BENCHMARK(BM_RoundTripRawSocket)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
