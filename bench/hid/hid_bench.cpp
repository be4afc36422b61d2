// Discovery with many interfaces present, and the cost of CHidInterface on a report round
// trip compared with the bare socket calls underneath it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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

struct EchoFixture {
    BenchDir dir;
    EchoFirmware echo;
    VhidServer server{dir.path, "echo", KeyboardInterface(0x50C0), &echo};
    EchoFixture() { server.Plug(); }
};

void BM_RoundTripThroughCHidInterface(benchmark::State& state) {
    EchoFixture fixture;
    CHidInterface hid;
    if (!hid.Open(fixture.server.Node() + "#vid_320f&pid_50c0&mi_01&col04", true, true, true, false)) {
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
