#pragma once
// One report channel of a device object: the interface of the device over its cable, the one
// through its wireless receiver, the mode saying which of them carries the traffic, and the
// command/reply cycle with its locks.
//
// Locks:
//   io lock            each request write and its reply reads (one transaction holds it from
//                      the write to the last read); open and close of the direct interface
//   receiver open lock open and close of the receiver interface
//   command lock       taken by the ordinary report builders and the online query
//   light lock         taken by the light traffic (page writes, LED stream)
// The command and light locks are the builders' to take (see ReportBuilders.h); Transact itself
// only takes the io lock.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "device/ReportPort.h"
#include "platform/hid/CHidInterface.h"

enum class ChannelSide : int { Direct = 0, Receiver = 1 };

class CReportChannel {
public:
    static constexpr int kDirectTimeoutMs = 1000;
    static constexpr int kReceiverTimeoutMs = 5000;
    static constexpr int kReceiverStreamTimeoutMs = 500;

    CReportChannel();
    ~CReportChannel();
    CReportChannel(const CReportChannel&) = delete;
    CReportChannel& operator=(const CReportChannel&) = delete;

    // Opens one side's interface for reading and writing, shared, under that side's lock.
    // Records whether the side is open; the channel's own open flag is the owner's to set.
    bool OpenInterface(ChannelSide side, const std::string& path);
    void CloseInterface(ChannelSide side);
    bool IsSideOpen(ChannelSide side) const;
    CHidInterface& Interface(ChannelSide side) { return m_hid[Index(side)]; }
    // Puts another port in place of a side's HID interface (nullptr restores the interface).
    // Only while no transaction runs.
    void AttachPort(ChannelSide side, ReportPort* port);

    // Input side of a channel: the input report length of the open interface (0 when closed),
    // and unpacking one report into a copy of its items. Both look at the interface under the
    // side's lock, so a close from another thread never frees what they read.
    size_t InputReportLength(ChannelSide side);
    bool UnpackInput(ChannelSide side, const uint8_t* report, size_t length,
                     std::vector<HidReportItem>* items);

    // Command channel: set once its command interface is open, cleared when it goes.
    void SetOpen(bool open) { m_open.store(open ? 1 : 0, std::memory_order_relaxed); }
    bool IsOpen() const { return m_open.load(std::memory_order_relaxed) != 0; }
    // Set while synchronised lighting drives the device; the light thread then rests.
    void SetSynchronised(bool on) { m_synchronised.store(on ? 1 : 0, std::memory_order_relaxed); }
    bool IsSynchronised() const { return m_synchronised.load(std::memory_order_relaxed) != 0; }
    bool IsBusy() const { return m_busy.load(std::memory_order_relaxed) != 0; }

    // 2 selects receiver mode (receiver interface, 24-byte chunks); anything else direct mode.
    void SetMode(int mode);
    bool InReceiverMode() const { return m_mode.load(std::memory_order_relaxed) == 1; }
    // 0 direct, 1 receiver.
    int Mode() const { return static_cast<int>(m_mode.load(std::memory_order_relaxed)); }
    uint8_t ChunkSize() const {
        return static_cast<uint8_t>(m_chunk.load(std::memory_order_relaxed));
    }

    // Length of the key-table and key-map transfers. Refuses sizes above 512.
    bool SetBlobSize(uint32_t size);
    uint16_t BlobSize() const { return m_blobSize.load(std::memory_order_relaxed); }

    // The command/reply cycle. Returns 1 when a reply was read, 0 when the channel is not open or
    // no reply came, -1 when the request could not be written, -101 when the receiver says the
    // device is out of reach. `reply` receives up to `replyLength` bytes of the last reply read.
    int Transact(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
                 size_t* bytesRead);
    // The same cycle for the LED stream: no trace lines, short receiver time-out.
    int TransactStream(const uint8_t* request, size_t requestLength, uint8_t* reply,
                       size_t replyLength, size_t* bytesRead);

    // Whether the device answers: always in direct mode; in receiver mode an online query.
    bool IsOnline();

    std::mutex& CommandLock() { return m_commandLock; }
    std::mutex& LightLock() { return m_lightLock; }

private:
    static int Index(ChannelSide side) { return side == ChannelSide::Receiver ? 1 : 0; }
    std::mutex& SideLock(ChannelSide side) {
        return side == ChannelSide::Receiver ? m_receiverOpenLock : m_ioLock;
    }
    int Cycle(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
              size_t* bytesRead, bool stream);

    std::array<CHidInterface, 2> m_hid;
    std::array<HidReportPort, 2> m_hidPorts;
    std::array<std::atomic<ReportPort*>, 2> m_ports;
    std::array<std::atomic<bool>, 2> m_sideOpen{};

    std::mutex m_ioLock;
    std::mutex m_receiverOpenLock;
    std::mutex m_commandLock;
    std::mutex m_lightLock;

    std::atomic<uint16_t> m_blobSize{512};
    std::atomic<uint8_t> m_busy{0};
    std::atomic<uint32_t> m_open{0};
    std::atomic<uint32_t> m_synchronised{0};
    std::atomic<uint32_t> m_mode{0};
    std::atomic<uint32_t> m_chunk{24};  // a mode has not been chosen yet: the smaller size is safe
};
