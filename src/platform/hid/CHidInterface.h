#pragma once
// One HID interface (one top-level collection of a hidraw node or of a virtual interface):
// listing the present interfaces, opening one by path, reading and writing reports with a
// time-out that Close() from another thread cuts short, and unpacking input reports.
//
// Paths:
//   hidraw  "/dev/hidrawN#vid_320f&pid_50c0&mi_01&col04"
//   vhid    "vhid:<directory>/<base>#vid_320f&pid_50c0&mi_01&col04"
// A descriptor with a single top-level collection gives a path without "&col".
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/HidTypes.h"

class HidDescriptor;
struct HidOpenIo;

class CHidInterface {
public:
    static constexpr size_t kMaxPathChars = 259;

    CHidInterface();
    ~CHidInterface();
    CHidInterface(const CHidInterface&) = delete;
    CHidInterface& operator=(const CHidInterface&) = delete;

    // Scanning: rebuild the list of present interface paths, then iterate it.
    bool ScanStart();
    const char* ScanNext();  // nullptr when exhausted
    void ScanFree();

    // Opening. The path and options are recorded even when the open fails.
    bool Open(const std::string& path, bool read, bool write, bool overlapped, bool exclusive);
    bool Reopen();
    void Close();
    bool IsOpen() const;

    // Moves one report. A time-out of -1 waits without limit. Returns false on time-out,
    // I/O failure, a closed instance or a Close() from another thread while waiting.
    bool Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs);
    bool Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs);

    // Fills the items whose report ID equals report[0]. Items of other reports stay untouched.
    static bool Unpack(const uint8_t* report, size_t reportLength, HidReportKind kind,
                       HidReportItem* items, size_t itemCount, const HidDescriptor* parser);

    // Whether the interface behind a path is still there and still the same device
    // (same vendor, product and interface number: node numbers are reused).
    static bool IsPresent(const std::string& path);

    const HidAttributes& Attributes() const { return m_attributes; }
    const HidCaps& Caps() const { return m_caps; }
    const HidDescriptor* ParserData() const { return m_descriptor.get(); }
    uint8_t* InputReportBuffer() { return m_reportBuffers[0].data(); }
    HidReportItem* InputItems() { return m_items[0].data(); }
    size_t InputItemCount() const { return m_items[0].size(); }
    const std::vector<HidReportItem>& Items(HidReportKind kind) const {
        return m_items[static_cast<int>(kind)];
    }
    uint32_t InterfaceNumber() const { return m_interfaceNumber; }
    uint32_t CollectionNumber() const { return m_collectionNumber; }
    const std::string& Path() const { return m_path; }

private:
    void ReleaseOpen();

    std::vector<std::string> m_scanPaths;
    size_t m_scanCursor = 0;

    bool m_optRead = false, m_optWrite = false, m_optOverlapped = false, m_optExclusive = false;
    // The open file or socket. Shared with a Read or Write in progress, so a Close from
    // another thread never pulls the descriptor from under it; the waiter is woken through the
    // open's cancel event and the descriptor is closed when the last user lets go.
    // The lock guards the pointer only, never the I/O itself.
    std::shared_ptr<HidOpenIo> LoadIo() const;
    mutable std::mutex m_ioLock;
    std::shared_ptr<HidOpenIo> m_io;
    std::string m_path;

    std::unique_ptr<HidDescriptor> m_descriptor;
    HidCaps m_caps;
    HidAttributes m_attributes;
    std::vector<uint8_t> m_reportBuffers[kHidReportKindCount];
    std::vector<HidReportItem> m_items[kHidReportKindCount];

    uint32_t m_interfaceNumber = 0;
    uint32_t m_collectionNumber = 0;

    std::atomic<bool> m_readPending{false};
    std::atomic<bool> m_writePending{false};
};

// Path parsing: the hexadecimal number after a key, found case-insensitively; 0 when missing.
uint32_t HidPathVendorId(const std::string& path);     // after "vid_"
uint32_t HidPathProductId(const std::string& path);    // after "pid_"
uint32_t HidPathInterface(const std::string& path);    // after "&mi_"
uint32_t HidPathCollection(const std::string& path);   // after "&col"
