/*
 * Turns per-LED colour records into the headset's twelve-report frame and sends it. LedValues
 * scales each colour by brightness, and BuildHeadsetLedFrame lays the values out by colour, cup
 * and half in one reused buffer. SendHeadsetLedFrame then hands each report to a writer the caller
 * supplies.
 */
#include "headset/HeadsetLedFrame.h"

#include <algorithm>

namespace {

constexpr uint8_t kCups[2] = {0x22, 0x44};
constexpr uint8_t kFirstHalf = 0xAA;   // + colour: LEDs 0-6
constexpr uint8_t kSecondHalf = 0xAD;  // + colour: LEDs 7-12
constexpr int kFirstHalfLeds = 7;
constexpr size_t kDataByte = 4;

}  // namespace

std::array<uint8_t, 3> LedValues(uint32_t record) {
    // Brightness is the top byte: red 200 at brightness 128 gives 200*128>>8 = 100, and 255 at 255
    // gives 254, cut to 247.
    const uint32_t brightness = record >> 24;
    std::array<uint8_t, 3> values{};
    for (int c = 0; c < 3; ++c) {
        const uint32_t component = (record >> (8 * c)) & 0xFF;
        values[static_cast<size_t>(c)] =
            static_cast<uint8_t>(std::min<uint32_t>(component * brightness >> 8, kLedValueLimit));
    }
    return values;
}

LedFrame BuildHeadsetLedFrame(std::span<const uint32_t> records) {
    std::array<std::array<uint8_t, 3>, kHeadsetLedCount> values{};
    // Records beyond thirteen are ignored; fewer records leave the remaining LEDs at zero.
    for (size_t i = 0; i < values.size() && i < records.size(); ++i) values[i] = LedValues(records[i]);

    LedFrame frame{};
    LedReport buffer{};  // reused from one report to the next, never cleared
    size_t n = 0;
    for (int colour = 0; colour < 3; ++colour) {
        for (uint8_t cup : kCups) {
            for (int half = 0; half < 2; ++half) {
                buffer[0] = kLedReportId;
                buffer[1] = cup;
                // For example, green's LEDs 7-12 get 0xAD + 1 = 0xAE.
                buffer[2] = static_cast<uint8_t>((half ? kSecondHalf : kFirstHalf) + colour);
                buffer[3] = 0;
                const int first = half ? kFirstHalfLeds : 0;
                const int last = half ? kHeadsetLedCount : kFirstHalfLeds;
                for (int led = first; led < last; ++led)
                    buffer[kDataByte + static_cast<size_t>(led - first)] =
                        values[static_cast<size_t>(led)][static_cast<size_t>(colour)];
                // n runs from 0 to 11, one report for each colour, cup and half, in that nesting
                // order.
                frame[n++] = buffer;
            }
        }
    }
    return frame;
}

int SendHeadsetLedFrame(const LedFrame& frame,
                        const std::function<bool(const uint8_t*, size_t)>& write) {
    int failed = 0;
    for (const LedReport& report : frame)
        if (!write || !write(report.data(), report.size())) ++failed;
    return failed;
}
