#include "device/CReportChannel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "device/ReportCommands.h"
#include "device/ReportFrame.h"
#include "device/ReportResult.h"
#include "platform/sys/Trace.h"

namespace {

// A device that floods replies must not keep a transaction in the drain loop forever.
constexpr int kMaxStaleReplies = 16;

// The two trace lines of one frame, 32 bytes each: groups of four, three spaces between the
// first four groups and two between the rest, as the command/reply traces have always looked.
void TraceFrame(const char* title, const uint8_t* frame) {
    Trace(title);
    for (int line = 0; line < 2; ++line) {
        std::string text;
        text.reserve(32 * 3 + 16);
        const uint8_t* bytes = frame + line * 32;
        for (int i = 0; i < 32; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            if (i > 0) {
                if (i % 4 != 0) {
                    text += ' ';
                } else {
                    text += (i < 16) ? "   " : "  ";
                }
            }
            text += hex;
        }
        Trace(text);
    }
}

struct BusyMark {
    explicit BusyMark(std::atomic<uint8_t>& busy) : m_busy(busy) {
        m_busy.store(1, std::memory_order_relaxed);
    }
    ~BusyMark() { m_busy.store(0, std::memory_order_relaxed); }
    std::atomic<uint8_t>& m_busy;
};

}  // namespace

CReportChannel::CReportChannel() : m_hidPorts{HidReportPort(m_hid[0]), HidReportPort(m_hid[1])} {
    m_ports[0].store(&m_hidPorts[0]);
    m_ports[1].store(&m_hidPorts[1]);
}

CReportChannel::~CReportChannel() {
    CloseInterface(ChannelSide::Receiver);
    CloseInterface(ChannelSide::Direct);
}

bool CReportChannel::OpenInterface(ChannelSide side, const std::string& path) {
    const int i = Index(side);
    // The receiver side has its own open lock so that the input channel's receiver thread can
    // be restarted without waiting for the direct side; the io lock is taken as well so that a
    // transaction never sees its interface closed under it.
    std::unique_lock<std::mutex> receiverLock(m_receiverOpenLock, std::defer_lock);
    if (side == ChannelSide::Receiver) receiverLock.lock();
    std::lock_guard<std::mutex> io(m_ioLock);
    m_hid[i].Close();
    const bool ok = m_hid[i].Open(path, true, true, true, false);
    m_sideOpen[i].store(ok, std::memory_order_relaxed);
    return ok;
}

void CReportChannel::CloseInterface(ChannelSide side) {
    const int i = Index(side);
    // Cancel a reader first (input threads read without any lock), then wait for a transaction
    // that may hold the io lock.
    m_sideOpen[i].store(false, std::memory_order_relaxed);
    std::unique_lock<std::mutex> receiverLock(m_receiverOpenLock, std::defer_lock);
    if (side == ChannelSide::Receiver) receiverLock.lock();
    std::lock_guard<std::mutex> io(m_ioLock);
    m_hid[i].Close();
}

bool CReportChannel::IsSideOpen(ChannelSide side) const {
    return m_sideOpen[Index(side)].load(std::memory_order_relaxed);
}

void CReportChannel::AttachPort(ChannelSide side, ReportPort* port) {
    const int i = Index(side);
    m_ports[i].store(port ? port : &m_hidPorts[i]);
}

size_t CReportChannel::InputReportLength(ChannelSide side) {
    std::lock_guard<std::mutex> lock(SideLock(side));
    const CHidInterface& hid = m_hid[Index(side)];
    return hid.IsOpen() ? hid.Caps().InputReportByteLength : 0;
}

bool CReportChannel::UnpackInput(ChannelSide side, const uint8_t* report, size_t length,
                                 std::vector<HidReportItem>* items) {
    std::lock_guard<std::mutex> lock(SideLock(side));
    const CHidInterface& hid = m_hid[Index(side)];
    if (!hid.IsOpen()) return false;
    *items = hid.Items(HidReportKind::Input);
    if (items->empty()) return false;
    return CHidInterface::Unpack(report, length, HidReportKind::Input, items->data(), items->size(),
                                 hid.ParserData());
}

void CReportChannel::SetMode(int mode) {
    if (mode == 2) {
        m_mode.store(1, std::memory_order_relaxed);
        m_chunk.store(report::kReceiverChunk, std::memory_order_relaxed);
    } else {
        m_mode.store(0, std::memory_order_relaxed);
        m_chunk.store(report::kDirectChunk, std::memory_order_relaxed);
    }
}

bool CReportChannel::SetBlobSize(uint32_t size) {
    if (size > report::kMaxBlobSize) return false;
    m_blobSize.store(static_cast<uint16_t>(size), std::memory_order_relaxed);
    return true;
}

int CReportChannel::Transact(const uint8_t* request, size_t requestLength, uint8_t* reply,
                             size_t replyLength, size_t* bytesRead) {
    return Cycle(request, requestLength, reply, replyLength, bytesRead, false);
}

int CReportChannel::TransactStream(const uint8_t* request, size_t requestLength, uint8_t* reply,
                                   size_t replyLength, size_t* bytesRead) {
    return Cycle(request, requestLength, reply, replyLength, bytesRead, true);
}

int CReportChannel::Cycle(const uint8_t* request, size_t requestLength, uint8_t* reply,
                          size_t replyLength, size_t* bytesRead, bool stream) {
    if (bytesRead) *bytesRead = 0;
    if (!IsOpen()) return report::kNoReply;
    BusyMark busy(m_busy);

    uint8_t out[report::kFrameSize] = {};
    std::memcpy(out, request, requestLength < sizeof out ? requestLength : sizeof out);
    const bool traced = !stream && TraceEnabled();
    if (traced) TraceFrame("命令", out);

    const bool receiver = InReceiverMode();
    const int timeoutMs =
        receiver ? (stream ? kReceiverStreamTimeoutMs : kReceiverTimeoutMs) : kDirectTimeoutMs;
    uint8_t in[report::kFrameSize] = {};
    size_t got = 0;
    int result = report::kNoReply;
    {
        // Held from the write to the last read: a transaction on the light lock can then never
        // take the reply of one on the command lock (or the other way round).
        std::lock_guard<std::mutex> io(m_ioLock);
        ReportPort* port = m_ports[receiver ? 1 : 0].load();
        // A reply that came after its transaction gave up would otherwise be taken for the
        // reply of this one when both carry the same command.
        for (int i = 0; i < kMaxStaleReplies && port->Read(in, sizeof in, &got, 0); ++i) {
        }
        size_t written = 0;
        if (!port->Write(out, sizeof out, &written, timeoutMs)) {
            result = report::kWriteFailed;
        } else {
            // Two reads at most: a wrong reply or a missing one (a device answering just after
            // the first time-out) gets a second chance before the transaction gives up.
            for (int attempt = 0; attempt < 2; ++attempt) {
                std::memset(in, 0, sizeof in);
                got = 0;
                if (!port->Read(in, sizeof in, &got, timeoutMs)) {
                    // A gone interface fails the second read at once as well.
                    result = report::kNoReply;
                    continue;
                }
                result = report::kOk;
                const uint8_t command = in[report::kCommandByte];
                if (command == out[report::kCommandByte]) break;
                if (receiver && command == report::kCmdOnline &&
                    out[report::kCommandByte] != report::kCmdOnline) {
                    result = report::kReceiverUnreachable;
                    break;
                }
            }
        }
    }
    if (traced && result != report::kWriteFailed) TraceFrame("返回", in);
    if (reply && replyLength) {
        std::memcpy(reply, in, replyLength < sizeof in ? replyLength : sizeof in);
    }
    if (bytesRead) *bytesRead = got > sizeof in ? sizeof in : got;
    return result;
}

bool CReportChannel::IsOnline() {
    if (!InReceiverMode()) return true;
    std::lock_guard<std::mutex> lock(m_commandLock);
    uint8_t frame[report::kFrameSize];
    report::StartFrame(frame, report::kCmdOnline, 0, 0);
    report::SealFrame(frame);
    uint8_t reply[report::kFrameSize] = {};
    const int result = Transact(frame, sizeof frame, reply, sizeof reply, nullptr);
    const uint8_t status = reply[report::kStatusByte];
    return result == report::kOk && reply[report::kPayload] == report::kOnlineAnswer &&
           status != report::kStatusRefused && status != report::kStatusRejected;
}
