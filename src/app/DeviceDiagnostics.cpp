#include "app/DeviceDiagnostics.h"

#include <signal.h>

#include <cstdio>

#include "device/CDeviceDiscovery.h"

namespace {

class PrintingSink : public IDiscoverySink {
public:
    explicit PrintingSink(bool printEvents) : m_printEvents(printEvents) {}
    void SetDiscovery(const CDeviceDiscovery* discovery) { m_discovery = discovery; }
    void OnDeviceArrived(int slot) override { Print("arrived", slot); }
    void OnDeviceRemoved(int slot) override {
        // The slot's path is already cleared: remember it from the arrival.
        if (!m_printEvents) return;
        std::printf("removed %d %s\n", slot, m_lastPaths[slot].c_str());
        std::fflush(stdout);
    }
    void OnFirstPassDone() override {}

private:
    void Print(const char* what, int slot) {
        const std::string& path = m_discovery->Slots()[slot].path;
        m_lastPaths[slot] = path;
        if (!m_printEvents) return;
        std::printf("%s %d %s\n", what, slot, path.c_str());
        std::fflush(stdout);
    }

    bool m_printEvents;
    const CDeviceDiscovery* m_discovery = nullptr;
    std::string m_lastPaths[32];
};

}  // namespace

int RunListDevices() {
    PrintingSink sink(false);
    CDeviceDiscovery discovery(&sink);
    sink.SetDiscovery(&discovery);
    if (!discovery.RunPass()) {
        std::fprintf(stderr, "tarvix: could not list HID interfaces\n");
        return 1;
    }
    const auto& slots = discovery.Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].present) continue;
        std::printf("%zu %u %u %s\n", i, slots[i].deviceType, slots[i].role, slots[i].path.c_str());
    }
    std::fflush(stdout);
    return 0;
}

int RunMonitor() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PrintingSink sink(true);
    CDeviceDiscovery discovery(&sink);
    sink.SetDiscovery(&discovery);
    discovery.Start();
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    discovery.Stop();
    return 0;
}
