#pragma once
// The recorder's side of its exchange with the program: it is the window titled
// "<product>AUDIORECORD" on the bus (owning that name also says it is alive), it takes the
// control message and the style colour, and it sends its sample frames and level blocks to the
// connection that registered with command 0.
//
// Commands (wParam of the control message): 0 register the caller as the receiver, 3 clear,
// 1 start sending; 2 stop sending, 4 forget the receiver, 5 end; 6, 7, 8 red, green, blue of
// the colour (lParam, 0-255); 9 answers 1 when a receiver is registered, else 0.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ipc/IpcConnection.h"
#include "platform/ipc/IpcHandlerTable.h"

QString RecorderWindowTitle();

class RecorderLink {
public:
    RecorderLink(IpcConnection& bus, std::function<void()> onEnd);

    // Owns the recorder's name and serves its window. False when another recorder owns the
    // name (this one must then end at once) or the bus refused.
    bool Open();

    // A captured block: sent to the receiver when sending is on and the previous records have
    // been answered (records never pile up behind a slow receiver).
    void TakeBlock(const std::vector<int16_t>& samples);
    // Ends the recorder when its receiver has left the bus (before registration: when no
    // program owns the main window's name). Call now and then.
    void CheckReceiver();

    const QString& Receiver() const { return m_receiver; }
    bool Sending() const { return m_sending; }
    std::array<uint8_t, 3> Colour() const { return m_colour; }

private:
    int64_t Control(const IpcMessage& message);
    bool StyleColour(const IpcCopyData& record);

    IpcConnection& m_bus;
    std::function<void()> m_onEnd;
    IpcHandlerTable m_table;
    QString m_receiver;
    bool m_sending = false;
    int m_inFlight = 0;
    std::array<uint8_t, 3> m_colour{};
};
