/*
 * Emulates the firmware's side of the command protocol. OnOutputReport takes each report from the
 * host, logs it, and routes LED stream reports to OnLedReport. Whole command frames go first
 * through the armed fault, then to Answer. Answer checks the checksum, reads or writes the
 * ProductModel region that the command byte picks, and builds a sealed reply that Emit logs and
 * sends. m_lock guards the model, counters, fault and LED state, and every accessor returns a copy
 * taken under it. Late replies and unplug requests run later on m_later's thread.
 */
#include "vdev/firmware/CommandSetFirmware.h"

#include <algorithm>
#include <cstring>

#include "device/ReportCommands.h"
#include "device/ReportFrame.h"

namespace {

using report::kFrameSize;
using report::kPayload;

// Echoes the request's command, length and offset, with a zeroed payload. The checksum is left
// unset, so callers Seal after their last change to the frame.
std::vector<uint8_t> ReplyFrame(const uint8_t* request, uint8_t status) {
    std::vector<uint8_t> reply(kFrameSize, 0);
    reply[report::kIdByte] = report::kReportId;
    reply[report::kCommandByte] = request[report::kCommandByte];
    reply[report::kLengthByte] = request[report::kLengthByte];
    reply[report::kOffsetLow] = request[report::kOffsetLow];
    reply[report::kOffsetHigh] = request[report::kOffsetHigh];
    reply[report::kStatusByte] = status;
    return reply;
}

// The firmware checks and seals frames with its own arithmetic rather than the host's, so a
// checksum fault on the host side shows up as a refused frame instead of agreeing with itself.
uint16_t Checksum(const uint8_t* frame) {
    unsigned sum = 0;
    // Covers bytes 3 to the end, skipping the report id and the two checksum bytes, and keeps the
    // low 16 bits. For example, if only bytes 3 and 4 hold 0x80 and 0x90, the sum is 0x110, which
    // is stored as 0x10 in byte 1 and 0x01 in byte 2.
    for (size_t i = 3; i < kFrameSize; ++i) sum += frame[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

bool ChecksumValid(const uint8_t* frame) {
    return (frame[1] | (frame[2] << 8)) == Checksum(frame);
}

void Seal(std::vector<uint8_t>& reply) {
    const uint16_t sum = Checksum(reply.data());
    reply[1] = static_cast<uint8_t>(sum);
    reply[2] = static_cast<uint8_t>(sum >> 8);
}

size_t Offset(const uint8_t* frame) {
    // Little-endian, byte 5 low and byte 6 high, so offsets reach 65535.
    return frame[5] | (frame[6] << 8);
}

}  // namespace

CommandSetFirmware::CommandSetFirmware(ProductModel model) : m_model(std::move(model)) {}

CommandSetFirmware::~CommandSetFirmware() = default;

void CommandSetFirmware::OnOutputReport(const uint8_t* data, size_t length) {
    // Null or empty reports are dropped before logging. Every other report is logged, even one
    // treated as noise below.
    if (!data || length == 0) return;
    m_log.Add(LoggedFrame::Direction::FromHost, data, length);
    // The LED id is tested before the command id, and only for models that set a non-zero
    // ledReportId.
    if (m_model.ledReportId != 0 && data[0] == m_model.ledReportId) {
        OnLedReport(data, length);
        return;
    }
    // Anything but a whole command report is noise to the firmware.
    if (data[0] != report::kReportId || length != kFrameSize) return;

    const uint8_t command = data[report::kCommandByte];
    // Taken before Answer runs, so the NoReply, unplug and status faults leave the memories and
    // counters untouched. The fault's count is used up by this frame.
    const FirmwareFault fault = TakeFault(command);
    switch (fault.kind) {
        case FirmwareFaultKind::NoReply:
            return;
        case FirmwareFaultKind::UnplugMidTransfer: {
            std::function<void()> unplug;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // Copied under the lock, then posted with no delay, so the handler runs on
                // m_later's thread rather than on the thread delivering this report.
                unplug = m_unplug;
            }
            if (unplug) m_later.Post(0, unplug);
            return;
        }
        case FirmwareFaultKind::StatusRefused:
        case FirmwareFaultKind::StatusRejected: {
            // These answers skip Answer entirely, so nothing is stored and the checksum is not
            // even checked.
            auto reply = ReplyFrame(data, fault.kind == FirmwareFaultKind::StatusRefused
                                              ? report::kStatusRefused
                                              : report::kStatusRejected);
            Seal(reply);
            Emit(reply);
            return;
        }
        default:
            break;
    }

    std::vector<uint8_t> reply;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only Answer runs under m_lock; logging and sending happen outside it.
        reply = Answer(data);
    }
    if (fault.kind == FirmwareFaultKind::WrongCommand) {
        // Wraps from 0xFF to 0. Resealing keeps the checksum valid, so the command byte is the
        // only thing wrong.
        reply[report::kCommandByte] = static_cast<uint8_t>(command + 1);
        Seal(reply);
    }
    if (fault.kind == FirmwareFaultKind::LateReply) {
        m_later.Post(fault.delayMs, [this, reply] { Emit(reply); });
        return;
    }
    Emit(reply);
}

// Order of checks: kind, command filter, skipped frames, strike. Frames of other commands neither
// skip nor strike. A positive count drops by one per strike and disarms at zero, while -1 never
// reaches zero. Example: count 2, skipFrames 1, command X: the first X frame passes, the next two
// are struck, then the fault is gone.
FirmwareFault CommandSetFirmware::TakeFault(uint8_t command) {
    std::lock_guard<std::mutex> lock(m_lock);
    FirmwareFault none;
    if (m_fault.kind == FirmwareFaultKind::None) return none;
    if (m_fault.command != 0 && m_fault.command != command) return none;
    if (m_fault.skipFrames > 0) {
        --m_fault.skipFrames;
        return none;
    }
    FirmwareFault struck = m_fault;
    if (m_fault.count > 0 && --m_fault.count == 0) m_fault = FirmwareFault{};
    return struck;
}

std::vector<uint8_t>* CommandSetFirmware::RegionFor(uint8_t command) {
    switch (command) {
        case report::kCmdReadBlock:
        case report::kCmdWriteBlock:
            return &m_model.settings;
        case report::kCmdReadKeyTable:
            // Key table reads come from keyIdentity when the model has one, but writes always go
            // to keyTable.
            return m_model.keyIdentity.empty() ? &m_model.keyTable : &m_model.keyIdentity;
        case report::kCmdWriteKeyTable:
            return &m_model.keyTable;
        case report::kCmdReadKeyMap:
            return &m_model.ledTable;
        case report::kCmdReadPage:
        case report::kCmdWritePage:
            return &m_model.colourPages;
        case report::kCmdStreamLeds:
            return &m_model.ledStream;
        case report::kCmdWriteMacro:
            return &m_model.macroMemory;
        case report::kCmdWriteFixedChunks:
            return &m_model.fixedChunks;
        case report::kCmdReadShort:
            return &m_model.shortSpace;
        default:
            // Answer calls this only for commands that have a case here, so it never dereferences
            // the null.
            return nullptr;
    }
}

std::vector<uint8_t> CommandSetFirmware::Answer(const uint8_t* request) {
    const uint8_t command = request[report::kCommandByte];
    // An offline receiver answers every frame with a kCmdOnline frame whose status and payload are
    // zero. The checksum is not checked first.
    if (m_model.receiver && !m_online) {
        // The receiver is there but its device is not: whatever was asked, it says so.
        std::vector<uint8_t> reply(kFrameSize, 0);
        reply[report::kIdByte] = report::kReportId;
        reply[report::kCommandByte] = report::kCmdOnline;
        Seal(reply);
        return reply;
    }
    // A bad checksum gets the rejected status, and nothing is read or stored.
    if (!ChecksumValid(request)) {
        auto reply = ReplyFrame(request, report::kStatusRejected);
        Seal(reply);
        return reply;
    }
    const size_t length = request[report::kLengthByte];
    const size_t offset = Offset(request);
    auto reply = ReplyFrame(request, 0);
    // Returns a sealed copy of reply with the refused status.
    auto refuse = [&] {
        reply[report::kStatusByte] = report::kStatusRefused;
        Seal(reply);
        return reply;
    };

    switch (command) {
        case report::kCmdBegin:
            ++m_begins;
            break;
        case report::kCmdEnd:
            ++m_ends;
            break;
        case report::kCmdLightingControl:
            m_lightingControl = true;
            break;
        case report::kCmdOnline:
            reply[kPayload] = report::kOnlineAnswer;
            break;
        case report::kCmdReadDeviceInfo:
            // Bounds rule shared by the reads and writes below: length must be at most
            // kPayloadSize, and offset plus length must stay within the region. With a 64-byte
            // region, offset 56 and length 8 fit, while offset 60 and length 8 reach 68 and are
            // refused.
            if (length > report::kPayloadSize || offset + length > m_model.deviceInfo.size()) {
                return refuse();
            }
            std::memcpy(&reply[kPayload], m_model.deviceInfo.data() + offset, length);
            break;
        case report::kCmdReadBlock:
        case report::kCmdReadKeyTable:
        case report::kCmdReadKeyMap:
        case report::kCmdReadPage:
        case report::kCmdReadShort: {
            const std::vector<uint8_t>* region = RegionFor(command);
            // An empty region refuses even a zero-length request.
            if (region->empty() || length > report::kPayloadSize ||
                offset + length > region->size())
                return refuse();
            std::memcpy(&reply[kPayload], region->data() + offset, length);
            break;
        }
        case report::kCmdWriteBlock:
        case report::kCmdWriteKeyTable:
        case report::kCmdWritePage:
        case report::kCmdStreamLeds:
        case report::kCmdWriteMacro:
        case report::kCmdWriteFixedChunks: {
            std::vector<uint8_t>* region = RegionFor(command);
            if (region->empty() || length > report::kPayloadSize ||
                offset + length > region->size())
                return refuse();
            // Writes copy from the request's payload, and the reply's payload stays zero.
            std::memcpy(region->data() + offset, request + kPayload, length);
            break;
        }
        default:
            // Commands without a case here are refused.
            return refuse();
    }
    Seal(reply);
    return reply;
}

namespace {

// The order of one LED frame: for each colour (red, green, blue) the left ear cup's two halves,
// then the right one's. Position of a report (ear byte, selector byte) in it, -1 when none.
int LedReportPosition(uint8_t ear, uint8_t selector) {
    // Example: ear 0x44 and selector 0xAE give colour (4 % 3) = 1 (green) and half 1, so the
    // position is 1*4 + 2 + 1 = 7.
    if ((ear != 0x22 && ear != 0x44) || selector < 0xAA || selector > 0xAF) return -1;
    const int colour = (selector - 0xAA) % 3;
    const int half = selector >= 0xAD ? 1 : 0;
    return colour * 4 + (ear == 0x44 ? 2 : 0) + half;
}

}  // namespace

void CommandSetFirmware::OnLedReport(const uint8_t* data, size_t length) {
    // 0xFF, ear cup (0x22 / 0x44), colour and half (0xAA..0xAF), 0, then one byte per LED:
    // seven for LEDs 0-6, six for LEDs 7-12.
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_ledCheck.reports;
    // Checked before any byte beyond the first is read.
    if (length != kLedReportLength) {
        ++m_ledCheck.badLength;
        return;
    }
    const int position = LedReportPosition(data[1], data[2]);
    if (position < 0 || data[3] != 0) {
        ++m_ledCheck.badFormat;
        return;
    }
    if (position == 0) {
        // A frame begins; one that began before and is not whole was cut short.
        if (m_nextLedReport != 0 && !m_ledFrameBroken) ++m_ledCheck.outOfOrder;
        m_nextLedReport = 0;
        m_ledFrameBroken = false;
    } else if (!m_ledFrameBroken && position != m_nextLedReport) {
        // Counted once; the frame no longer counts, its reports still light their LEDs.
        ++m_ledCheck.outOfOrder;
        m_ledFrameBroken = true;
    }
    const int ear = data[1] == 0x22 ? 0 : 1;
    const int selector = data[2] - 0xAA;  // 0..2 first half, 3..5 second half
    const int colour = selector % 3;
    // The first half carries LEDs 0 to 6 and the second half LEDs 7 to 12.
    const int first = selector < 3 ? 0 : 7;
    const int count = selector < 3 ? 7 : 6;
    bool over = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t value = data[4 + i];
        over = over || value > kLedValueLimit;
        // The LEDs' drivers take no more than the limit.
        m_headsetLeds[ear][first + i][colour] = std::min(value, kLedValueLimit);
    }
    if (over) ++m_ledCheck.overLimit;
    // Reports in a broken frame still light their LEDs but do not move the expected position. Only
    // a position-0 report resets it.
    if (m_ledFrameBroken) return;
    m_nextLedReport = position + 1;
    // Twelve reports make one frame: three colours, two ears, two halves.
    if (m_nextLedReport == 12) {
        ++m_ledCheck.frames;
        m_nextLedReport = 0;
    }
}

CommandSetFirmware::LedStreamCheck CommandSetFirmware::LedCheck() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ledCheck;
}

void CommandSetFirmware::Emit(const std::vector<uint8_t>& report) {
    m_log.Add(LoggedFrame::Direction::ToHost, report.data(), report.size());
    EmitReport(report);
}

bool CommandSetFirmware::RaiseEvent(uint16_t usage) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // While the receiver is offline the event is neither applied nor sent.
        if (m_model.receiver && !m_online) return false;
        const uint8_t high = static_cast<uint8_t>(usage >> 8);
        // Example: usage 0x1123 gives high 0x11, x 2 and y 3. That sets settings[0] to 3, and,
        // when in range, settings[3*profileStride + stageByte] to 2.
        const uint8_t x = static_cast<uint8_t>((usage >> 4) & 0x0F);
        const uint8_t y = static_cast<uint8_t>(usage & 0x0F);
        if (high == 0x10 || high == 0x11) {
            // The device switched profile (and for 0x11 its stage) on its own buttons.
            if (!m_model.settings.empty()) m_model.settings[0] = y;
            const size_t at = static_cast<size_t>(y) * m_model.profileStride + m_model.stageByte;
            if (high == 0x11 && at < m_model.settings.size()) m_model.settings[at] = x;
        }
    }
    // Event report layout: the event id, then the usage's low byte, then its high byte. It is sent
    // outside the lock.
    Emit({m_model.eventReportId, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8)});
    return true;
}

void CommandSetFirmware::SetWirelessOnline(bool online) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_online = online;
}

bool CommandSetFirmware::WirelessOnline() const {
    std::lock_guard<std::mutex> lock(m_lock);
    // A product that is not a receiver is always online, whatever m_online holds.
    return !m_model.receiver || m_online;
}

void CommandSetFirmware::SetBattery(uint8_t percent, uint8_t chargeState) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_model.shortSpace.size() < 2) return;
    // Percent is clamped to 100. A shortSpace shorter than two bytes makes this call do nothing.
    m_model.shortSpace[0] = percent > 100 ? 100 : percent;
    m_model.shortSpace[1] = chargeState;
}

void CommandSetFirmware::SetMacroMemoryUnits(uint8_t units) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.deviceInfo[6] = units;
    // Zero units leaves an empty macro memory, and every macro write is then refused.
    m_model.macroMemory.assign(size_t{units} * 128, 0);
}

void CommandSetFirmware::SetDeviceInfoByte(size_t index, uint8_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < m_model.deviceInfo.size()) m_model.deviceInfo[index] = value;
}

void CommandSetFirmware::InjectFault(const FirmwareFault& fault) {
    std::lock_guard<std::mutex> lock(m_lock);
    // A count of 0 disarms, just as kind None does.
    m_fault = fault.count == 0 ? FirmwareFault{} : fault;
}

FirmwareFault CommandSetFirmware::ArmedFault() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_fault;
}

void CommandSetFirmware::SetUnplugHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_unplug = std::move(handler);
}

std::vector<uint8_t> CommandSetFirmware::Settings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.settings;
}
std::vector<uint8_t> CommandSetFirmware::KeyTable() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.keyTable;
}
std::vector<uint8_t> CommandSetFirmware::ColourPages() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.colourPages;
}
std::vector<uint8_t> CommandSetFirmware::MacroMemory() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.macroMemory;
}
std::vector<uint8_t> CommandSetFirmware::FixedChunks() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.fixedChunks;
}
std::vector<uint8_t> CommandSetFirmware::LedStream() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.ledStream;
}
std::array<uint8_t, 3> CommandSetFirmware::HeadsetLed(int ear, int led) const {
    std::lock_guard<std::mutex> lock(m_lock);
    // Out-of-range arguments give all zeros.
    if (ear < 0 || ear > 1 || led < 0 || led >= kHeadsetLeds) return {};
    return m_headsetLeds[ear][led];
}
int CommandSetFirmware::BeginCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_begins;
}
int CommandSetFirmware::EndCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ends;
}
bool CommandSetFirmware::LightingControlTaken() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lightingControl;
}
