/*
 * Every command follows one path: StartFrame zeroes and heads a frame, any payload is copied in,
 * SealFrame adds the checksum, and one Transact runs under the channel's command or light mutex.
 * BuilderResult then turns the reply status into a result code. Chunked transfers loop that path
 * with a per-transfer command, lock, base offset and chunk size, and stop at the first failure.
 * LED streaming alone bypasses Exchange, so it can drop chunks while the channel is busy and use
 * TransactStream.
 */
#include "device/ReportBuilders.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "device/ReportCommands.h"
#include "device/ReportFrame.h"
#include "device/ReportResult.h"
#include "platform/sys/Trace.h"

namespace report {
namespace {

// Selects which of the channel's two mutexes a transaction holds; frames under different kinds do
// not exclude each other.
enum class LockKind { Command, Light };

std::mutex& LockOf(CReportChannel& channel, LockKind kind) {
    return kind == LockKind::Light ? channel.LightLock() : channel.CommandLock();
}

// One sealed frame through the channel under the command's lock.
int Exchange(CReportChannel& channel, LockKind kind, uint8_t* frame, uint8_t* reply) {
    // Sealing must come last, because the checksum covers every byte from the command byte on.
    SealFrame(frame);
    std::lock_guard<std::mutex> lock(LockOf(channel, kind));
    const int result = channel.Transact(frame, kFrameSize, reply, kFrameSize, nullptr);
    return BuilderResult(result, reply);
}

int SimpleCommand(CReportChannel& channel, uint8_t command) {
    // Checked before anything is built, so a closed channel costs no I/O and returns 0.
    if (!channel.IsOpen()) return kNoReply;
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize] = {};
    StartFrame(frame, command, 0, 0);
    return Exchange(channel, LockKind::Command, frame, reply);
}

struct Transfer {
    uint8_t command;
    LockKind lock;
    uint32_t base;       // added to the position to give the chunk offset
    uint8_t fixedChunk;  // 0: the channel's chunk size
};

// Offsets travel as 16 bits: a transfer that would wrap them is refused before any I/O.
bool FitsOffsets(uint32_t base, size_t length) {
    // Base 0xFF00 with 0x200 bytes sums to 0x10100 and is refused; 0xFF00 with 0x100 bytes ends
    // exactly at 0x10000 and passes.
    return base + length <= 0x10000u;
}

uint8_t ChunkFor(const CReportChannel& channel, const Transfer& t) {
    // Only WriteFixedChunks sets a fixed size; every other transfer here follows the channel's
    // mode.
    return t.fixedChunk ? t.fixedChunk : channel.ChunkSize();
}

int ChunkedRead(CReportChannel& channel, const Transfer& t, uint8_t* data, size_t length) {
    if (!channel.IsOpen() || !FitsOffsets(t.base, length)) return kNoReply;
    const uint8_t chunkSize = ChunkFor(channel, t);
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize];
    // At 24 per chunk, 34 bytes go as two frames: 24 at the base offset and 10 at base + 24. At 56
    // per chunk they fit in one frame. A length of 0 sends nothing and returns kOk.
    for (size_t position = 0; position < length; position += chunkSize) {
        const size_t chunk = length - position < chunkSize ? length - position : chunkSize;
        // The casts lose nothing: chunk is at most the chunk size, and FitsOffsets kept base +
        // position within 16 bits.
        StartFrame(frame, t.command, static_cast<uint8_t>(chunk),
                   static_cast<uint16_t>(t.base + position));
        // Cleared per chunk, so bytes the transaction leaves unset read as zero rather than as the
        // previous chunk's reply.
        std::memset(reply, 0, sizeof reply);
        const int result = Exchange(channel, t.lock, frame, reply);
        // On failure, the bytes before position are already copied and the rest of data is
        // untouched.
        if (result != kOk) return result;
        std::memcpy(data + position, reply + kPayload, chunk);
    }
    return kOk;
}

int ChunkedWrite(CReportChannel& channel, const Transfer& t, const uint8_t* data, size_t length) {
    if (!channel.IsOpen() || !FitsOffsets(t.base, length)) return kNoReply;
    const uint8_t chunkSize = ChunkFor(channel, t);
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize];
    for (size_t position = 0; position < length; position += chunkSize) {
        const size_t chunk = length - position < chunkSize ? length - position : chunkSize;
        StartFrame(frame, t.command, static_cast<uint8_t>(chunk),
                   static_cast<uint16_t>(t.base + position));
        std::memcpy(frame + kPayload, data + position, chunk);
        std::memset(reply, 0, sizeof reply);
        const int result = Exchange(channel, t.lock, frame, reply);
        if (result != kOk) return result;
    }
    return kOk;
}

}  // namespace

int BuilderResult(int transactionResult, const uint8_t* reply) {
    // A failed transaction's code wins, so the status byte of an unfilled reply is never read.
    if (transactionResult != kOk) return transactionResult;
    if (reply[kStatusByte] == kStatusRefused) return kStatusRefusedResult;
    if (reply[kStatusByte] == kStatusRejected) return kStatusRejectedResult;
    return kOk;
}

int SendBegin(CReportChannel& channel) {
    return SimpleCommand(channel, kCmdBegin);
}

int SendEnd(CReportChannel& channel) {
    // The device stores what the begin/end bracket wrote; it needs a moment after the last
    // data report before it takes the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return SimpleCommand(channel, kCmdEnd);
}

int SendLightingControl(CReportChannel& channel) {
    return SimpleCommand(channel, kCmdLightingControl);
}

int ReadDeviceInfo(CReportChannel& channel, uint8_t* info, size_t capacity) {
    // All 34 bytes are always requested, so a smaller buffer is refused before any I/O.
    if (capacity < kDeviceInfoSize) return kNoReply;
    return ChunkedRead(channel, {kCmdReadDeviceInfo, LockKind::Command, 0, 0}, info,
                       kDeviceInfoSize);
}

int ReadBlock(CReportChannel& channel, uint16_t address, uint8_t* data, size_t length) {
    return ChunkedRead(channel, {kCmdReadBlock, LockKind::Command, address, 0}, data, length);
}

int WriteBlock(CReportChannel& channel, uint16_t address, const uint8_t* data, size_t length) {
    return ChunkedWrite(channel, {kCmdWriteBlock, LockKind::Command, address, 0}, data, length);
}

int ReadKeyTable(CReportChannel& channel, uint8_t* table, size_t capacity) {
    // The length comes from the channel, not the caller; capacity only has to hold it.
    const size_t length = channel.BlobSize();
    if (capacity < length) return kNoReply;
    return ChunkedRead(channel, {kCmdReadKeyTable, LockKind::Command, 0, 0}, table, length);
}

int WriteKeyTable(CReportChannel& channel, const uint8_t* table, size_t length, int bank) {
    // The bank is checked first, so a wrong bank gives -201 even on a closed channel.
    if (bank != 0) return kBadBank;
    const size_t blob = channel.BlobSize();
    // A longer buffer is accepted, but only its first blob-size bytes are sent.
    if (length < blob) return kNoReply;
    // The offset's high byte is (bank * 512 + position) >> 8; with the only bank, 0, that is
    // the position itself.
    return ChunkedWrite(channel, {kCmdWriteKeyTable, LockKind::Command, 0, 0}, table, blob);
}

int ReadPage(CReportChannel& channel, uint16_t page, uint16_t pageSize, uint8_t* data,
             size_t length) {
    // Page 3 of 256-byte pages starts at offset 768. The product is taken in 32 bits so that
    // FitsOffsets can see an overflow past 16 bits.
    const uint32_t base = static_cast<uint32_t>(page) * pageSize;
    return ChunkedRead(channel, {kCmdReadPage, LockKind::Command, base, 0}, data, length);
}

int WritePage(CReportChannel& channel, uint16_t page, uint16_t pageSize, const uint8_t* data,
              size_t length) {
    const uint32_t base = static_cast<uint32_t>(page) * pageSize;
    return ChunkedWrite(channel, {kCmdWritePage, LockKind::Light, base, 0}, data, length);
}

int WriteMacroData(CReportChannel& channel, const uint8_t* data, size_t length) {
    return ChunkedWrite(channel, {kCmdWriteMacro, LockKind::Command, 0, 0}, data, length);
}

int WriteFixedChunks(CReportChannel& channel, const uint8_t* data, size_t length) {
    // Taken under the command lock like every other configuration write: without it these
    // frames could meet another builder's on the wire.
    return ChunkedWrite(channel, {kCmdWriteFixedChunks, LockKind::Command, 0, kDirectChunk}, data,
                        length);
}

int ReadShort(CReportChannel& channel, uint16_t address, uint8_t* data, size_t length) {
    // No chunking here: a length above 56 is refused rather than split.
    if (!channel.IsOpen() || length > kPayloadSize) return kNoReply;
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize] = {};
    StartFrame(frame, kCmdReadShort, static_cast<uint8_t>(length), address);
    const int result = Exchange(channel, LockKind::Command, frame, reply);
    if (result == kOk) std::memcpy(data, reply + kPayload, length);
    return result;
}

int ReadKeyMap(CReportChannel& channel, uint8_t* map, size_t capacity) {
    // One byte per key position: the key table holds three bytes per position, so a 510-byte blob
    // gives 170.
    const size_t length = channel.BlobSize() / 3;
    if (capacity < length) return kNoReply;
    return ChunkedRead(channel, {kCmdReadKeyMap, LockKind::Command, 0, 0}, map, length);
}

int StreamLeds(CReportChannel& channel, const uint8_t* data, size_t length) {
    if (!channel.IsOpen() || !FitsOffsets(0, length)) return kNoReply;
    const uint8_t chunkSize = channel.ChunkSize();
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize];
    for (size_t position = 0; position < length; position += chunkSize) {
        const size_t chunk = length - position < chunkSize ? length - position : chunkSize;
        // Checked per chunk, so a busy spell drops only the chunks it overlaps and later chunks
        // still go.
        if (channel.IsBusy()) {
            // A long configuration transfer has the channel: this frame of colours is stale by
            // the time it could go, so the light thread does not wait for it.
            Trace("放弃灯光数据");
            // A skipped chunk is not reported, so the call can return kOk with nothing sent.
            continue;
        }
        StartFrame(frame, kCmdStreamLeds, static_cast<uint8_t>(chunk),
                   static_cast<uint16_t>(position));
        std::memcpy(frame + kPayload, data + position, chunk);
        SealFrame(frame);
        std::memset(reply, 0, sizeof reply);
        int result;
        {
            std::lock_guard<std::mutex> lock(channel.LightLock());
            result = channel.TransactStream(frame, kFrameSize, reply, kFrameSize, nullptr);
        }
        // Status mapping still applies, so a refused frame ends the stream.
        result = BuilderResult(result, reply);
        if (result != kOk) return result;
    }
    return kOk;
}

}  // namespace report
