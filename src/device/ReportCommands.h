/*
 * Command codes and fixed sizes that the report builders put into frames and check lengths
 * against.
 */
#pragma once
// Command codes of the shared command set.
#include <cstddef>
#include <cstdint>

namespace report {

constexpr uint8_t kCmdBegin = 0x01;
constexpr uint8_t kCmdEnd = 0x02;
constexpr uint8_t kCmdReadDeviceInfo = 0x03;
constexpr uint8_t kCmdReadBlock = 0x05;
constexpr uint8_t kCmdWriteBlock = 0x06;
constexpr uint8_t kCmdReadKeyTable = 0x07;
constexpr uint8_t kCmdWriteKeyTable = 0x09;
constexpr uint8_t kCmdReadPage = 0x0A;
constexpr uint8_t kCmdWritePage = 0x0B;
constexpr uint8_t kCmdStreamLeds = 0x12;
constexpr uint8_t kCmdWriteMacro = 0x15;
constexpr uint8_t kCmdWriteFixedChunks = 0x17;
constexpr uint8_t kCmdReadShort = 0x1A;
constexpr uint8_t kCmdReadKeyMap = 0x1B;
constexpr uint8_t kCmdLightingControl = 0x1C;
// This is also the byte a receiver answers with when its device is out of reach, which becomes
// result -101.
constexpr uint8_t kCmdOnline = 0xAA;

constexpr uint8_t kOnlineAnswer = 0xFF;  // payload byte 0 of the online reply while reachable
// ReadDeviceInfo always asks for exactly this many bytes and refuses a smaller buffer.
constexpr size_t kDeviceInfoSize = 34;
constexpr uint16_t kMaxBlobSize = 512;
constexpr uint16_t kKeyTableBankSize = 512;

}  // namespace report
