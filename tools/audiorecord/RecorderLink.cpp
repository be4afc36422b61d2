/*
 * Serves the recorder's window on the bus and links it to capture. The constructor fills the
 * handler table before Open claims the window name and hands the table to the bus. The control
 * handler sets the receiver, the sending flag and the colour, and TakeBlock turns each captured
 * block into two records for that receiver.
 */
#include "RecorderLink.h"

#include <algorithm>

#include "RecorderRecords.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/RegisteredMessages.h"
#include "platform/sys/UserFolders.h"

QString RecorderWindowTitle() {
    // The title is the user data folder name followed by AUDIORECORD.
    return QString::fromUtf8(kUserDataFolderName.data(),
                             static_cast<int>(kUserDataFolderName.size())) +
           QStringLiteral("AUDIORECORD");
}

RecorderLink::RecorderLink(IpcConnection& bus, std::function<void()> onEnd)
    : m_bus(bus), m_onEnd(std::move(onEnd)) {
    m_table.OnMessage(QString::fromLatin1(kRecorderMessageName),
                      [this](const IpcMessage& m, IpcDelivery) { return Control(m); });
    m_table.OnCopyData(kStyleColourRecordId, kStyleColourRecordSize,
                       [this](const IpcCopyData& r) { return StyleColour(r); });
}

bool RecorderLink::Open() {
    // The name is claimed before serving, so a second recorder stops at the name and never
    // installs its table.
    if (!m_bus.IsConnected()) return false;
    if (!m_bus.OwnName(ipc::WindowBusName(RecorderWindowTitle()))) return false;
    return m_bus.Serve(&m_table);
}

int64_t RecorderLink::Control(const IpcMessage& message) {
    // Only the low 32 bits of each parameter count.
    const int32_t command = ipc::Low32(message.wParam);
    const int32_t value = ipc::Low32(message.lParam);
    switch (command) {
        // A later registration replaces the earlier receiver.
        case 0: m_receiver = message.sender; break;
        case 3: break;  // nothing kept between sessions to clear
        // Sending turns on only when there is a receiver, so a start before any registration
        // leaves it off.
        case 1: m_sending = !m_receiver.isEmpty(); break;
        case 2: m_sending = false; break;
        case 4: m_receiver.clear(), m_sending = false; break;
        case 5:
            if (m_onEnd) m_onEnd();
            break;
        case 6:
        case 7:
        // Commands 6, 7 and 8 fill indexes 0, 1 and 2; a value of 300 is stored as 255, and -5 as
        // 0.
        case 8: m_colour[static_cast<size_t>(command - 6)] = static_cast<uint8_t>(std::clamp(value, 0, 255)); break;
        case 9: return m_receiver.isEmpty() ? 0 : 1;  // asks: is a program registered?
        default: return 0;
    }
    // Handled commands answer 1; unknown ones answer 0 above.
    return 1;
}

bool RecorderLink::StyleColour(const IpcCopyData& record) {
    for (int i = 0; i < 3; ++i)
        m_colour[static_cast<size_t>(i)] = static_cast<uint8_t>(record.data[i * 4]);
    return true;
}

void RecorderLink::TakeBlock(const std::vector<int16_t>& samples) {
    // At most one pair of records is out at a time; a block that arrives while either is
    // unanswered is dropped, not queued.
    if (!m_sending || m_receiver.isEmpty() || m_inFlight > 0) return;
    m_inFlight = 2;
    // Each answer callback counts one down, whatever its value; the max keeps an extra callback
    // from taking the count below zero.
    auto answered = [this](std::optional<int64_t>) { m_inFlight = std::max(0, m_inFlight - 1); };
    m_bus.CopyDataAsync(m_receiver, kFrameRecordId, FrameRecord(samples), answered);
    m_bus.CopyDataAsync(m_receiver, kLevelRecordId, LevelRecord(samples), answered);
}

void RecorderLink::CheckReceiver() {
    // Not registered yet, it waits for the running program; with none running (or no bus
    // left) there is no one to serve.
    const QString who =
        m_receiver.isEmpty() ? QString::fromLatin1(ipc::kMainWindowName) : m_receiver;
    // An empty owner means nobody holds that name, so the recorder ends.
    if (m_bus.NameOwner(who).isEmpty() && m_onEnd) m_onEnd();
}
