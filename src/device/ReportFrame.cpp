/*
 * Frames are built in two steps, StartFrame and then SealFrame once the payload is in, and are
 * checked with the same sum.
 */
#include "device/ReportFrame.h"

#include <cstring>

namespace report {

uint16_t FrameChecksum(const uint8_t* frame) {
    uint32_t sum = 0;
    // Bytes 0-2 (the ID and the checksum) are left out, so sealing does not change the sum it
    // stores and a sealed frame validates.
    for (size_t i = kCommandByte; i < kFrameSize; ++i) sum += frame[i];
    return static_cast<uint16_t>(sum);
}

void SealFrame(uint8_t* frame) {
    const uint16_t sum = FrameChecksum(frame);
    frame[kChecksumLow] = static_cast<uint8_t>(sum);
    frame[kChecksumHigh] = static_cast<uint8_t>(sum >> 8);
}

bool FrameChecksumValid(const uint8_t* frame) {
    const uint16_t sum = FrameChecksum(frame);
    return frame[kChecksumLow] == static_cast<uint8_t>(sum) &&
           frame[kChecksumHigh] == static_cast<uint8_t>(sum >> 8);
}

void StartFrame(uint8_t* frame, uint8_t command, uint8_t length, uint16_t offset) {
    std::memset(frame, 0, kFrameSize);
    frame[kIdByte] = kReportId;
    frame[kCommandByte] = command;
    frame[kLengthByte] = length;
    frame[kOffsetLow] = static_cast<uint8_t>(offset);
    // Offset 0x1234 is stored as 0x34 and then 0x12.
    frame[kOffsetHigh] = static_cast<uint8_t>(offset >> 8);
}

}  // namespace report
