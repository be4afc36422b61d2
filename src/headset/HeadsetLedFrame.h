#pragma once
// The headset shows only what the host streams: one frame is twelve 17-byte output reports
// (report ID 0xFF), for each colour (red, green, blue) the left ear cup's LEDs 0-6 and 7-12,
// then the right cup's. Byte 1 is the cup (0x22, 0x44), byte 2 the colour and half
// (0xAA-0xAC for LEDs 0-6, 0xAD-0xAF for 7-12), byte 3 is 0, then one value per LED.
//
// The reports are built in one buffer that is not cleared between them, as the headset has
// always been sent them: in the six-LED reports byte 10 still holds the seventh value of the
// report before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

constexpr int kHeadsetLedCount = 13;
constexpr size_t kLedReportSize = 17;
constexpr size_t kLedFrameReports = 12;
constexpr uint8_t kLedReportId = 0xFF;
// The LEDs' drivers take no more.
constexpr uint8_t kLedValueLimit = 247;

using LedReport = std::array<uint8_t, kLedReportSize>;
using LedFrame = std::array<LedReport, kLedFrameReports>;

// What LED colour record (red | green << 8 | blue << 16 | brightness << 24) goes out:
// (component x brightness) >> 8 for red, green and blue, each at most kLedValueLimit.
std::array<uint8_t, 3> LedValues(uint32_t record);
// The frame of LEDs 0-12 from their colour records (a missing record is dark).
LedFrame BuildHeadsetLedFrame(std::span<const uint32_t> records);
// Writes the frame's reports in order; a failed report does not end the frame. Returns how
// many reports failed.
int SendHeadsetLedFrame(const LedFrame& frame,
                        const std::function<bool(const uint8_t* data, size_t length)>& write);
