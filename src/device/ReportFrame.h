#pragma once
// The 64-byte command report every peripheral of the family speaks on its vendor collection:
// report ID, checksum, command, chunk length, chunk offset, status and 56 payload bytes.
// Replies use the same layout; the command byte is repeated and the status byte is filled in.
#include <cstddef>
#include <cstdint>

namespace report {

constexpr size_t kFrameSize = 64;
constexpr uint8_t kReportId = 0x04;

constexpr size_t kIdByte = 0;
constexpr size_t kChecksumLow = 1;
constexpr size_t kChecksumHigh = 2;
constexpr size_t kCommandByte = 3;
constexpr size_t kLengthByte = 4;
constexpr size_t kOffsetLow = 5;
constexpr size_t kOffsetHigh = 6;
constexpr size_t kStatusByte = 7;
constexpr size_t kPayload = 8;
constexpr size_t kPayloadSize = kFrameSize - kPayload;  // 56

// Status bytes a device sets in a reply to say it refused the request.
constexpr uint8_t kStatusRefused = 0xFF;
constexpr uint8_t kStatusRejected = 0xFE;

// Chunk sizes: what one report carries over the cable and through the wireless receiver.
constexpr uint8_t kDirectChunk = 56;
constexpr uint8_t kReceiverChunk = 24;

// Sum of bytes 3..63 truncated to 16 bits.
uint16_t FrameChecksum(const uint8_t* frame);
// Writes the checksum into bytes 1 and 2 (little-endian). Call after every other byte is set.
void SealFrame(uint8_t* frame);
// True when bytes 1 and 2 hold the checksum of the rest of the frame.
bool FrameChecksumValid(const uint8_t* frame);

// Fills a zeroed frame with the ID, command, chunk length and offset (no payload, no checksum).
void StartFrame(uint8_t* frame, uint8_t command, uint8_t length, uint16_t offset);

inline uint16_t FrameOffset(const uint8_t* frame) {
    return static_cast<uint16_t>(frame[kOffsetLow] | (frame[kOffsetHigh] << 8));
}

}  // namespace report
