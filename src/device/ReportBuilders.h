#pragma once
// The shared command set: one function per command, each filling a zeroed frame, sealing it,
// running its transactions under the lock the command belongs to and returning a result code
// (device/ReportResult.h). Chunked transfers move the channel's chunk size per report (56 bytes
// over the cable, 24 through the receiver) and stop at the first failing chunk.
#include <cstddef>
#include <cstdint>

#include "device/CReportChannel.h"

namespace report {

// Turns a transaction result and its reply into a builder result: status 0xFF gives -102,
// 0xFE gives -103; other transaction results pass unchanged.
int BuilderResult(int transactionResult, const uint8_t* reply);

int SendBegin(CReportChannel& channel);                                       // 0x01
int SendEnd(CReportChannel& channel);                                         // 0x02
int ReadDeviceInfo(CReportChannel& channel, uint8_t* info, size_t capacity);  // 0x03, 34 bytes
int ReadBlock(CReportChannel& channel, uint16_t address, uint8_t* data, size_t length);  // 0x05
int WriteBlock(CReportChannel& channel, uint16_t address, const uint8_t* data,
               size_t length);  // 0x06
// Blob size bytes from offset 0.
int ReadKeyTable(CReportChannel& channel, uint8_t* table, size_t capacity);  // 0x07
// Blob size bytes from offset 0 of `bank`; only bank 0 exists (-201 otherwise, nothing sent).
int WriteKeyTable(CReportChannel& channel, const uint8_t* table, size_t length,
                  int bank);  // 0x09
int ReadPage(CReportChannel& channel, uint16_t page, uint16_t pageSize, uint8_t* data,
             size_t length);  // 0x0A
int WritePage(CReportChannel& channel, uint16_t page, uint16_t pageSize, const uint8_t* data,
              size_t length);  // 0x0B (light)
// Chunks that find the channel busy are skipped (the next frame follows soon), never queued.
int StreamLeds(CReportChannel& channel, const uint8_t* data, size_t length);      // 0x12 (light)
int WriteMacroData(CReportChannel& channel, const uint8_t* data, size_t length);  // 0x15
// 56-byte chunks in either mode (the mouse's fire-key data).
int WriteFixedChunks(CReportChannel& channel, const uint8_t* data, size_t length);  // 0x17
// One report: `length` (at most 56) bytes from `address`.
int ReadShort(CReportChannel& channel, uint16_t address, uint8_t* data, size_t length);  // 0x1A
// Blob size / 3 bytes from offset 0.
int ReadKeyMap(CReportChannel& channel, uint8_t* map, size_t capacity);  // 0x1B
int SendLightingControl(CReportChannel& channel);                        // 0x1C

}  // namespace report
