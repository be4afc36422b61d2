// Feeds arbitrary device replies to every report builder: whatever a device answers (short,
// long, wrong command, wrong status, silence), the builders must stay inside their buffers and
// return one of their result codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/CReportChannel.h"
#include "device/ReportBuilders.h"
#include "device/ReportResult.h"

namespace {

// Each read takes one control byte: its low bit says whether anything arrives, the rest how
// many of the following bytes form the reply (up to 127, more than a report can hold).
class ScriptedPort final : public ReportPort {
public:
    ScriptedPort(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Write(const uint8_t*, size_t length, size_t* written, int) override {
        if (written) *written = length;
        return m_pos < m_size;  // a device gone once the script ends
    }
    bool Read(uint8_t* buffer, size_t length, size_t* read, int) override {
        if (m_pos >= m_size) return false;
        const uint8_t control = m_data[m_pos++];
        if ((control & 1) == 0) return false;
        size_t n = control >> 1;
        if (n > m_size - m_pos) n = m_size - m_pos;
        const size_t copied = n < length ? n : length;
        std::memcpy(buffer, m_data + m_pos, copied);
        m_pos += n;
        if (read) *read = copied;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool Valid(int result) {
    return result == report::kOk || result == report::kNoReply || result == report::kWriteFailed ||
           result == report::kReceiverUnreachable || result == report::kStatusRefusedResult ||
           result == report::kStatusRejectedResult || result == report::kBadBank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int mode = (data[0] & 1) ? 2 : 1;
    const uint16_t blob = static_cast<uint16_t>((data[1] * 3) % 600);
    ScriptedPort port(data + 2, size - 2);
    CReportChannel channel;
    channel.AttachPort(ChannelSide::Direct, &port);
    channel.AttachPort(ChannelSide::Receiver, &port);
    channel.SetMode(mode);
    channel.SetOpen(true);
    channel.SetBlobSize(blob);

    // Exact-size heap buffers so any overrun is caught.
    std::vector<uint8_t> info(34), table(channel.BlobSize()), map(channel.BlobSize() / 3),
        block(71), page(342), power(6);
    const std::vector<uint8_t> out(512, 0x5A);
    int results[] = {
        report::SendBegin(channel),
        report::ReadDeviceInfo(channel, info.data(), info.size()),
        report::ReadKeyTable(channel, table.data(), table.size()),
        report::ReadKeyMap(channel, map.data(), map.size()),
        report::ReadBlock(channel, 128, block.data(), block.size()),
        report::ReadPage(channel, 1, 512, page.data(), page.size()),
        report::ReadShort(channel, 0, power.data(), power.size()),
        report::WriteBlock(channel, 0, out.data(), 66),
        report::WriteKeyTable(channel, out.data(), out.size(), 0),
        report::WritePage(channel, 2, 512, out.data(), 342),
        report::StreamLeds(channel, out.data(), 342),
        report::WriteMacroData(channel, out.data(), 200),
        report::WriteFixedChunks(channel, out.data(), 130),
        report::SendLightingControl(channel),
        channel.IsOnline() ? 1 : 0,
    };
    for (int r : results) {
        if (!Valid(r)) std::abort();
    }
    channel.AttachPort(ChannelSide::Direct, nullptr);
    channel.AttachPort(ChannelSide::Receiver, nullptr);
    return 0;
}
