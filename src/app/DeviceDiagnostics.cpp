/*
 * Two command-line diagnostics over CDeviceDiscovery. RunListDevices runs one discovery pass and
 * prints each present slot as numbers followed by words; RunMonitor watches until SIGINT or
 * SIGTERM and prints each arrival and removal. PrintingSink records each slot's path on arrival,
 * silently when printing is off, so a removal line can still name it.
 */
#include "app/DeviceDiagnostics.h"

#include <signal.h>

#include <cstdio>

#include "device/CDeviceDiscovery.h"
#include "platform/hid/HidEnumeration.h"

namespace {

// What a person needs to recognise a line: which device, over which link, which interface.
const char* DeviceTypeWords(uint16_t type) {
    switch (type) {
        case DeviceTypeKeyboard:
            return "keyboard (cable)";
        case DeviceTypeKeyboardReceiver:
            return "keyboard (receiver)";
        case DeviceTypeMouse:
            return "mouse (cable)";
        case DeviceTypeMouseReceiver:
            return "mouse (receiver)";
        case DeviceTypeMousePad:
            return "mousepad";
        case DeviceTypeHeadset:
            return "headset";
        default:
            return "unknown";
    }
}

const char* RoleWords(uint16_t role) {
    switch (role) {
        case kRoleCommand:
            return "command";
        case kRoleInput:
            return "input";
        default:
            return "unknown";
    }
}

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
        // m_discovery must be set before the first arrival; both runners call SetDiscovery before
        // discovery begins.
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

// Exit codes: 2 when the pass fails, 1 when no device is present, 0 otherwise; listing goes to
// `out`, problems to `err`.
int RunListDevices(FILE* out, FILE* err) {
    PrintingSink sink(false);
    CDeviceDiscovery discovery(&sink);
    sink.SetDiscovery(&discovery);
    if (!discovery.RunPass()) {
        std::fprintf(err, "tarvix: could not list HID interfaces\n");
        return 2;
    }
    const auto& slots = discovery.Slots();
    int found = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        // Absent slots are skipped but keep their numbers, so the first column is the slot index.
        if (!slots[i].present) continue;
        ++found;
        // Numbers first, as the catalogue has them; the words line up for reading.
        std::fprintf(out, "%-2zu %u %-19s  %-3u %-7s  %s\n", i, slots[i].deviceType,
                     DeviceTypeWords(slots[i].deviceType), slots[i].role, RoleWords(slots[i].role),
                     slots[i].path.c_str());
    }
    std::fflush(out);
    if (found == 0) {
        // An empty answer alone reads like a broken program; say where we looked.
        std::fprintf(err,
                     "tarvix: no supported device found (looked at hidraw nodes and at the "
                     "virtual interfaces in %s)\n",
                     VhidDirectory().c_str());
        return 1;
    }
    return 0;
}

int RunMonitor() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking both signals before Start means threads started afterwards inherit the mask, so the
    // signals stay pending for sigwait instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PrintingSink sink(true);
    CDeviceDiscovery discovery(&sink);
    sink.SetDiscovery(&discovery);
    if (!discovery.Start()) {
        std::fprintf(stderr, "tarvix: could not start watching for devices\n");
        return 2;
    }
    int signalNumber = 0;
    // Waits for either signal, then stops discovery and exits with 0.
    sigwait(&stopSignals, &signalNumber);
    discovery.Stop();
    return 0;
}
