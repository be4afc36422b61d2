/*
 * Matches the HID interfaces a scan finds against the interface catalogue, claims free slots for
 * them, and frees the slots of interfaces whose node has gone, reporting each arrival and removal
 * to the sink by slot index. Each pass first filters paths cheaply by the keys in the path
 * (PreMatch), then opens the interface briefly so Claim can also compare usage page and usage.
 * Nodes of occupied slots are then probed for presence. ThreadMain repeats passes, sleeping on the
 * change watcher between them.
 */
#include "device/CDeviceDiscovery.h"

#include <pthread.h>

#include <map>

#include "platform/hid/HidChangeWatcher.h"
#include "platform/hid/HidEnumeration.h"
#include "platform/sys/Trace.h"

namespace {

// Vendor, product, interface number and collection: the keys that can be read from the path alone,
// before anything is opened.
bool SameFourKeys(const DeviceInterfaceEntry& e, uint32_t vid, uint32_t pid, uint32_t mi,
                  uint32_t col) {
    return e.vendorId == vid && e.productId == pid && e.interfaceNumber == mi &&
           e.collection == col;
}

bool SameSixKeys(const DeviceInterfaceEntry& e, const DeviceInterfaceEntry& key) {
    return e.vendorId == key.vendorId && e.productId == key.productId &&
           e.collection == key.collection && e.interfaceNumber == key.interfaceNumber &&
           e.usagePage == key.usagePage && e.usage == key.usage;
}

}  // namespace

CDeviceDiscovery::CDeviceDiscovery(IDiscoverySink* sink, DiscoveryOptions options)
    : m_sink(sink), m_options(options), m_slots(InterfaceCatalogue()) {}

CDeviceDiscovery::~CDeviceDiscovery() {
    Stop();
}

bool CDeviceDiscovery::AnySlotFree() const {
    for (const auto& slot : m_slots)
        if (slot.IsFree()) return true;
    return false;
}

// True only when the path matches some catalogue row and also some slot that is still free, so
// interfaces that could never be claimed are not opened.
bool CDeviceDiscovery::PreMatch(const std::string& path) const {
    const uint32_t vid = HidPathVendorId(path), pid = HidPathProductId(path);
    const uint32_t mi = HidPathInterface(path), col = HidPathCollection(path);
    bool inCatalogue = false;
    for (const auto& row : InterfaceCatalogue())
        if (SameFourKeys(row, vid, pid, mi, col)) inCatalogue = true;
    if (!inCatalogue) return false;
    for (const auto& slot : m_slots)
        if (slot.IsFree() && SameFourKeys(slot, vid, pid, mi, col)) return true;
    return false;
}

// Usage page and usage come from the opened interface's caps. The first free slot matching all six
// keys is marked present and keeps the path. Two identical devices take two matching slots in
// order. A third finds none and gets -1, as does an interface unknown to the catalogue.
int CDeviceDiscovery::Claim(const std::string& path, const HidAttributes& attributes,
                            const HidCaps& caps) {
    DeviceInterfaceEntry key;
    key.vendorId = attributes.VendorID;
    key.productId = attributes.ProductID;
    key.interfaceNumber = static_cast<uint16_t>(HidPathInterface(path));
    key.collection = static_cast<uint16_t>(HidPathCollection(path));
    key.usagePage = caps.UsagePage;
    key.usage = caps.Usage;
    bool known = false;
    for (const auto& row : InterfaceCatalogue())
        if (SameSixKeys(row, key)) {
            known = true;
            break;
        }
    if (!known) return -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        auto& slot = m_slots[i];
        if (slot.IsFree() && SameSixKeys(slot, key)) {
            slot.present = 1;
            slot.path = path;
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CDeviceDiscovery::RunPass() {
    m_retryPending = false;
    // With every slot taken, nothing could be claimed, so the scan is skipped; the removal check
    // below still runs.
    if (AnySlotFree()) {
        if (!m_scanner.ScanStart()) return false;
        m_scanCount.fetch_add(1, std::memory_order_relaxed);
        while (const char* next = m_scanner.ScanNext()) {
            std::string path = next;
            if (!PreMatch(path)) continue;
            CHidInterface candidate;
            if (!candidate.Open(path, true, false, true, false)) {
                // Often only not yet: a node whose permissions udev is still setting, a socket
                // bound but not listening. Neither announces the moment it becomes usable.
                m_retryPending = true;
                continue;
            }
            int slot = Claim(path, candidate.Attributes(), candidate.Caps());
            // The probe handle is closed before the arrival is reported; the slot keeps only the
            // path.
            candidate.Close();
            if (slot >= 0) {
                TraceF("device arrived: slot %d %s", slot, path.c_str());
                if (m_sink) m_sink->OnDeviceArrived(slot);
            }
        }
        // Reported after the first pass that actually scanned, whether or not anything arrived. A
        // pass skipped for want of a free slot does not count.
        if (!m_firstPassReported) {
            m_firstPassReported = true;
            if (m_sink) m_sink->OnFirstPassDone();
        }
        m_scanner.ScanFree();
    }
    // Collections of one interface share its node: ask each node once a pass.
    std::map<std::string, bool> nodePresent;
    // For example, two slots holding collections 1 and 2 of one interface map to the same node, so
    // IsPresent runs once and both slots follow its answer.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        auto& slot = m_slots[i];
        if (!slot.present) continue;
        const std::string node = HidNodeOfPath(slot.path);
        auto known = nodePresent.find(node);
        if (known == nodePresent.end())
            known = nodePresent.emplace(node, CHidInterface::IsPresent(slot.path)).first;
        if (!known->second) {
            TraceF("device removed: slot %zu %s", i, slot.path.c_str());
            slot.present = 0;
            slot.path.clear();
            // A twin turned away for want of a free slot may take it now; it announces nothing.
            m_retryPending = true;
            if (m_sink) m_sink->OnDeviceRemoved(static_cast<int>(i));
        }
    }
    return true;
}

bool CDeviceDiscovery::Start() {
    // A second Start while the thread runs returns false and leaves the running watcher in place.
    if (m_thread.joinable()) return false;
    // Made here rather than on the thread, so changes from the moment Start returns wake it.
    m_watcher = std::make_unique<HidChangeWatcher>(VhidDirectory(), m_options.watchHidraw);
    if (!m_watcher->IsValid()) {
        m_watcher.reset();
        return false;
    }
    m_stopRequested.store(false);
    m_thread = std::thread([this] { ThreadMain(); });
    return true;
}

void CDeviceDiscovery::Stop() {
    if (!m_thread.joinable()) return;
    // The flag is set before Cancel so a loop that is just finishing a pass stops at its check.
    // The watcher is destroyed only after join, because the thread uses it until it ends.
    m_stopRequested.store(true);
    m_watcher->Cancel();
    m_thread.join();
    m_watcher.reset();
}

void CDeviceDiscovery::ThreadMain() {
    pthread_setname_np(pthread_self(), "hid discovery");
    while (!m_stopRequested.load()) {
        if (!RunPass()) {
            Trace("device discovery: scan failed, watcher ends");
            break;
        }
        // The wait consumes the changes it reports before the next pass starts, so a change
        // during that pass is still queued and ends the following wait at once.
        const bool timed = m_retryPending || !m_watcher->Complete();
        if (m_watcher->Wait(timed ? kPassIntervalMs : m_options.safetyNetMs) ==
            HidChangeWatcher::WaitResult::Cancelled)
            break;
    }
}
