#pragma once
// Where a report channel writes its requests and reads its replies. Normally a HID interface;
// tests and the fuzzer put an in-process peer in its place without touching the channel's logic.
#include <cstddef>
#include <cstdint>

#include "platform/hid/CHidInterface.h"

class ReportPort {
public:
    virtual ~ReportPort() = default;
    // Same contract as CHidInterface::Read/Write: false on time-out, failure or cancel.
    virtual bool Write(const uint8_t* data, size_t length, size_t* written, int timeoutMs) = 0;
    virtual bool Read(uint8_t* buffer, size_t length, size_t* read, int timeoutMs) = 0;
};

// The usual port: one HID interface owned by the channel.
class HidReportPort final : public ReportPort {
public:
    explicit HidReportPort(CHidInterface& hid) : m_hid(hid) {}
    bool Write(const uint8_t* data, size_t length, size_t* written, int timeoutMs) override {
        return m_hid.Write(data, length, written, timeoutMs);
    }
    bool Read(uint8_t* buffer, size_t length, size_t* read, int timeoutMs) override {
        return m_hid.Read(buffer, length, read, timeoutMs);
    }

private:
    CHidInterface& m_hid;
};
