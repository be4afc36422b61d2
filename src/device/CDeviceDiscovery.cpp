#include "device/CDeviceDiscovery.h"

#include <map>

#include "platform/hid/HidEnumeration.h"
#include "platform/sys/Trace.h"

namespace {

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

CDeviceDiscovery::CDeviceDiscovery(IDiscoverySink* sink)
    : m_sink(sink), m_slots(InterfaceCatalogue()) {}

CDeviceDiscovery::~CDeviceDiscovery() {
    Stop();
}

bool CDeviceDiscovery::AnySlotFree() const {
    for (const auto& slot : m_slots)
        if (slot.IsFree()) return true;
    return false;
}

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
    if (AnySlotFree()) {
        if (!m_scanner.ScanStart()) return false;
        m_scanCount.fetch_add(1, std::memory_order_relaxed);
        while (const char* next = m_scanner.ScanNext()) {
            std::string path = next;
            if (!PreMatch(path)) continue;
            CHidInterface candidate;
            if (!candidate.Open(path, true, false, true, false)) continue;
            int slot = Claim(path, candidate.Attributes(), candidate.Caps());
            candidate.Close();
            if (slot >= 0) {
                TraceF("device arrived: slot %d %s", slot, path.c_str());
                if (m_sink) m_sink->OnDeviceArrived(slot);
            }
        }
        if (!m_firstPassReported) {
            m_firstPassReported = true;
            if (m_sink) m_sink->OnFirstPassDone();
        }
        m_scanner.ScanFree();
    }
    // Collections of one interface share its node: ask each node once a pass.
    std::map<std::string, bool> nodePresent;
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
            if (m_sink) m_sink->OnDeviceRemoved(static_cast<int>(i));
        }
    }
    return true;
}

bool CDeviceDiscovery::Start() {
    if (m_thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stopRequested = false;
    }
    m_thread = std::thread([this] { ThreadMain(); });
    return true;
}

void CDeviceDiscovery::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stopRequested = true;
    }
    m_stopSignal.notify_all();
    m_thread.join();
}

void CDeviceDiscovery::ThreadMain() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_stopLock);
            if (m_stopRequested) break;
        }
        if (!RunPass()) {
            Trace("device discovery: scan failed, watcher ends");
            break;
        }
        std::unique_lock<std::mutex> lock(m_stopLock);
        if (m_stopSignal.wait_for(lock, std::chrono::milliseconds(kPassIntervalMs),
                                  [this] { return m_stopRequested; }))
            break;
    }
}
