/*
 * Opens a HID node, either a device file or a vhid socket, for one top-level collection and moves
 * raw reports through it; it also scans for paths, checks presence and unpacks reports into items.
 * Reopen parses the node's descriptor, selects the collection the path names, and publishes an
 * HidOpenIo under m_ioLock. Read and Write each take their own reference to it, so Close can drop
 * and signal it while they still wait. Each wait polls the cancel eventfd next to the data fd, so
 * a Close from another thread ends a blocked transfer. Scanning fills a path list that a cursor
 * walks until ScanFree.
 */
#include "platform/hid/CHidInterface.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/hid/HidDescriptor.h"
#include "platform/hid/HidEnumeration.h"

// What one open needs for I/O, kept alive by every Read/Write that uses it.
struct HidOpenIo {
    int fd = -1;
    int cancelFd = -1;     // eventfd, signalled once by Close
    bool isSocket = false;  // vhid: one packet per report
    bool prependId = false;  // no report IDs: reads get a 0 in front, as the host expects
    std::bitset<256> inputIds;  // report IDs the opened collection reads
    // The last holder of the shared open closes both descriptors, so a Read still waiting after
    // Close keeps its fd valid until it returns.
    ~HidOpenIo() {
        if (fd >= 0) ::close(fd);
        if (cancelFd >= 0) ::close(cancelFd);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// Waits for fd to become ready; 1 ready, 0 time-out or cancel, -1 failure.
int WaitReady(const HidOpenIo& io, short events, int timeoutMs, Clock::time_point deadline) {
    // The time left is worked out from the deadline on each pass, so retries after EINTR never
    // stretch the wait; a negative timeoutMs gives poll -1 and waits until ready or cancelled.
    for (;;) {
        int remaining = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Past the deadline this is 0, so poll only checks and returns.
            remaining = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        pollfd fds[2] = {{io.cancelFd, POLLIN, 0}, {io.fd, events, 0}};
        int n = ::poll(fds, 2, remaining);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (fds[0].revents) return 0;  // cancelled: checked before the data, as a closer expects
        if (n == 0) return 0;
        if (fds[1].revents & events) return 1;
        // Events outside both masks loop back and poll again.
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
    }
}

// Marks a pending operation for the length of a scope.
struct PendingMark {
    // Sets the flag for as long as the scope lasts and clears it on every return path.
    std::atomic<bool>& flag;
    explicit PendingMark(std::atomic<bool>& f) : flag(f) { flag.store(true); }
    ~PendingMark() { flag.store(false); }
};

}  // namespace

CHidInterface::CHidInterface() = default;

// Close wakes and drops any open before the scan list is freed.
CHidInterface::~CHidInterface() {
    Close();
    ScanFree();
}

// Starts again from scratch: the list is rebuilt and the cursor reset, and each node adds every
// path HidPathsOf gives for it. It always answers true.
bool CHidInterface::ScanStart() {
    m_scanPaths.clear();
    m_scanCursor = 0;
    for (const auto& node : EnumerateHidNodes()) {
        for (auto& path : HidPathsOf(node)) m_scanPaths.push_back(std::move(path));
    }
    return true;
}

// The pointer points into m_scanPaths and lasts only until the next ScanStart or ScanFree.
const char* CHidInterface::ScanNext() {
    if (m_scanCursor >= m_scanPaths.size()) return nullptr;
    return m_scanPaths[m_scanCursor++].c_str();
}

// shrink_to_fit gives the memory back, which clear alone would keep.
void CHidInterface::ScanFree() {
    m_scanPaths.clear();
    m_scanPaths.shrink_to_fit();
    m_scanCursor = 0;
}

// The options are kept so that Reopen can repeat the same open later.
bool CHidInterface::Open(const std::string& path, bool read, bool write, bool overlapped,
                         bool exclusive) {
    m_optRead = read;
    m_optWrite = write;
    m_optOverlapped = overlapped;
    m_optExclusive = exclusive;
    m_path = path;
    return Reopen();
}

// The old open is released first, so any failure below leaves the interface closed.
bool CHidInterface::Reopen() {
    ReleaseOpen();
    if (m_path.empty() || m_path.size() > kMaxPathChars) return false;

    HidNodeInfo node;
    if (!ReadHidNode(HidNodeOfPath(m_path), &node)) return false;
    auto descriptor = HidDescriptor::Parse(node.descriptor.data(), node.descriptor.size());
    if (!descriptor) return false;
    // A path may name a collection only when the descriptor has several.
    uint32_t collection = HidPathCollection(m_path);
    // The path counts collections from 1 and uses 0 for none: collection 2 selects index 1, and 0
    // is accepted only when the descriptor has exactly one.
    size_t index = collection == 0 ? 0 : collection - 1;
    if ((collection == 0 && descriptor->CollectionCount() != 1) ||
        !descriptor->SelectCollection(index))
        return false;

    auto io = std::make_shared<HidOpenIo>();
    // Non-blocking and never read, so once ReleaseOpen writes to it, it stays readable for every
    // waiter.
    io->cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (io->cancelFd < 0) return false;
    // rfind at position 0 tests whether the node name starts with the prefix.
    if (node.node.rfind(kVhidPrefix, 0) == 0) {
        io->fd = ConnectVhid(node.node);
        io->isSocket = true;
    } else {
        int flags = O_CLOEXEC | O_NONBLOCK;
        // Read and write together give O_RDWR and write alone O_WRONLY; anything else, including
        // neither, opens read-only.
        flags |= (m_optRead && m_optWrite) ? O_RDWR : m_optWrite ? O_WRONLY : O_RDONLY;
        io->fd = ::open(node.node.c_str(), flags);
    }
    // On each early return the HidOpenIo destructor closes the eventfd already made.
    if (io->fd < 0) return false;
    io->prependId = !descriptor->UsesReportIds();
    // The IDs are tested once here, so Read checks each report with one bit lookup.
    for (int id = 0; id < 256; ++id) io->inputIds.set(id, descriptor->AcceptsInputReport(id));

    m_caps = descriptor->Caps();
    m_attributes = {node.vendorId, node.productId, node.version};
    const uint16_t lengths[kHidReportKindCount] = {
        m_caps.InputReportByteLength, m_caps.OutputReportByteLength, m_caps.FeatureReportByteLength};
    for (int k = 0; k < kHidReportKindCount; ++k) {
        // At least one byte, so a kind with no reports still has a buffer.
        m_reportBuffers[k].assign(std::max<size_t>(lengths[k], 1), 0);
        m_items[k] = descriptor->BuildItems(static_cast<HidReportKind>(k));
    }
    m_interfaceNumber = HidPathInterface(m_path);
    m_collectionNumber = collection;
    m_descriptor = std::move(descriptor);
    std::lock_guard<std::mutex> lock(m_ioLock);
    // The open is published last, so a Read or Write that loads it finds the caps, items and
    // buffers already in place.
    m_io = std::move(io);
    return true;
}

void CHidInterface::ReleaseOpen() {
    // Take the open away first, then wake whoever still waits on it.
    std::shared_ptr<HidOpenIo> io;
    {
        std::lock_guard<std::mutex> lock(m_ioLock);
        io.swap(m_io);
    }
    if (io) {
        uint64_t one = 1;
        // Writing 1 makes the eventfd readable for every current and later poller of this open; a
        // failed write is ignored.
        [[maybe_unused]] ssize_t n = ::write(io->cancelFd, &one, sizeof one);
    }
    // Only this reference goes; the descriptors close when the last transfer holding the open
    // returns.
    io.reset();
    m_descriptor.reset();
    m_caps = {};
    m_attributes = {};
    for (int k = 0; k < kHidReportKindCount; ++k) {
        m_reportBuffers[k].clear();
        m_items[k].clear();
    }
}

void CHidInterface::Close() { ReleaseOpen(); }

// A copy taken under the lock, so the caller's open stays alive even when Close runs next.
std::shared_ptr<HidOpenIo> CHidInterface::LoadIo() const {
    std::lock_guard<std::mutex> lock(m_ioLock);
    return m_io;
}

bool CHidInterface::IsOpen() const { return LoadIo() != nullptr; }

bool CHidInterface::Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs) {
    PendingMark pending(m_readPending);
    if (transferred) *transferred = 0;
    std::shared_ptr<HidOpenIo> io = LoadIo();
    if (!io || !buffer || length == 0) return false;

    // With a negative timeout the deadline is now, but WaitReady ignores it and waits without
    // limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // 4096 bytes of report plus one byte in front for the 0 added when there are no report IDs.
    uint8_t packet[4097];
    for (;;) {
        uint8_t* data = packet + (io->prependId ? 1 : 0);
        size_t room = sizeof packet - (io->prependId ? 1 : 0);
        // On a socket each recv takes exactly one report.
        ssize_t n = io->isSocket ? ::recv(io->fd, data, room, MSG_DONTWAIT) : ::read(io->fd, data, room);
        if (n == 0) return false;  // the other side went away
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            int ready = WaitReady(*io, POLLIN, timeoutMs, deadline);
            if (ready <= 0) return false;
            continue;
        }
        size_t size = static_cast<size_t>(n);
        if (io->prependId) {
            packet[0] = 0;
            ++size;
        }
        if (!io->inputIds.test(packet[0])) continue;  // another collection's report
        // A report longer than the buffer is cut and still counts as success: 65 bytes read into
        // 64 copy 64.
        size_t copied = std::min(size, length);
        std::memcpy(buffer, packet, copied);
        if (transferred) *transferred = copied;
        return true;
    }
}

bool CHidInterface::Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs) {
    PendingMark pending(m_writePending);
    if (transferred) *transferred = 0;
    std::shared_ptr<HidOpenIo> io = LoadIo();
    if (!io || !buffer || length == 0) return false;

    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        ssize_t n = io->isSocket ? ::send(io->fd, buffer, length, MSG_DONTWAIT | MSG_NOSIGNAL)
                                 : ::write(io->fd, buffer, length);
        if (n >= 0) {
            if (transferred) *transferred = static_cast<size_t>(n);
            // A short write answers false, but transferred still tells how much went.
            return static_cast<size_t>(n) == length;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (WaitReady(*io, POLLOUT, timeoutMs, deadline) <= 0) return false;
    }
}

// Fills each item whose report ID matches the report's first byte and leaves the others as they
// were.
bool CHidInterface::Unpack(const uint8_t* report, size_t reportLength, HidReportKind kind,
                           HidReportItem* items, size_t itemCount, const HidDescriptor* parser) {
    if (!report || reportLength == 0 || !parser || (!items && itemCount)) return false;
    const uint8_t reportId = report[0];
    std::vector<uint16_t> usages;
    for (size_t i = 0; i < itemCount; ++i) {
        HidReportItem& item = items[i];
        if (item.reportId != reportId) continue;
        if (item.isButton) {
            uint32_t count = item.maxUsageCount;
            usages.assign(count, 0);
            item.status = parser->GetUsages(kind, item.usagePage, usages.data(), &count, report,
                                            reportLength);
            // usageList is cleared to maxUsageCount zeros even when GetUsages fails, and only
            // usages within the item's range are kept.
            item.usageList.assign(item.maxUsageCount, 0);
            if (item.status == HIDP_STATUS_SUCCESS) {
                size_t kept = 0;
                for (uint32_t u = 0; u < count && u < usages.size(); ++u) {
                    if (usages[u] >= item.usageMin && usages[u] <= item.usageMax)
                        item.usageList[kept++] = usages[u];
                }
            }
        } else {
            uint32_t raw = 0;
            item.status = parser->GetUsageValue(kind, item.usagePage, item.usage, &raw, report,
                                                reportLength);
            // A failed raw value stops the whole unpack, and the items before it stay filled.
            if (item.status != HIDP_STATUS_SUCCESS) return false;
            item.rawValue = raw;
            int32_t scaled = 0;
            item.status = parser->GetScaledUsageValue(kind, item.usagePage, item.usage, &scaled,
                                                      report, reportLength);
            // A failed scaled value is kept only in status; the raw value stands.
            item.scaledValue = scaled;
        }
        // Each matching item counts as set, whatever its status says.
        item.isSet = true;
    }
    return true;
}

bool CHidInterface::IsPresent(const std::string& path) {
    HidNodeInfo node;
    std::string nodeName = HidNodeOfPath(path);
    // Asked for every present device every discovery pass: the identity is all it compares.
    if (!ReadHidNode(nodeName, &node, true)) return false;
    if (node.vendorId != HidPathVendorId(path) || node.productId != HidPathProductId(path) ||
        node.interfaceNumber != HidPathInterface(path))
        return false;
    // A vhid node is present only when its socket accepts a connection, which is closed at once.
    if (nodeName.rfind(kVhidPrefix, 0) == 0) {
        int fd = ConnectVhid(nodeName);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    // A device file only has to exist; it is not opened.
    return ::access(nodeName.c_str(), F_OK) == 0;
}
