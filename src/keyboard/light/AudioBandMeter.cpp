/*
 * Decodes recorder records into signed 32-bit values, folds sample frames into 25 running band
 * means and deviations, and turns band means into one 0-25 level. The meter keeps its state
 * between calls: the previous frame, the running statistics and a frame counter. Frames must
 * therefore be handed over in the order they arrive.
 */
#include "keyboard/light/AudioBandMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::optional<RecorderRecord> ParseRecorderRecord(uint64_t dwData, std::span<const uint8_t> bytes) {
    if (dwData != 1 && dwData != 2) return std::nullopt;
    if (bytes.empty() || bytes.size() % 4 != 0) return std::nullopt;
    // Longer records are cut to the limit. A 2400-byte kind-1 record holds 600 values, and only
    // the first 500 are kept.
    const size_t limit = dwData == 1 ? kAudioFrameValues : kAudioLevelValues;
    const size_t count = std::min(bytes.size() / 4, limit);
    RecorderRecord record;
    record.kind = static_cast<uint32_t>(dwData);
    record.values.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &bytes[i * 4];
        // The bytes are little-endian. The bytes 01 00 00 80 give 0x80000001, which as int32 is
        // -2147483647.
        record.values[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) |
                                                static_cast<uint32_t>(p[1]) << 8 |
                                                static_cast<uint32_t>(p[2]) << 16 |
                                                static_cast<uint32_t>(p[3]) << 24);
    }
    return record;
}

bool AudioBandMeter::TakeFrame(std::span<const int32_t> frame, Bands& bands) {
    ++m_counter;
    std::array<uint32_t, kAudioFrameValues> d{};
    for (size_t i = 0; i < kAudioFrameValues; ++i) {
        const int32_t now = i < frame.size() ? frame[i] : 0;
        d[i] = static_cast<uint32_t>(std::llabs(static_cast<int64_t>(now) - m_previous[i]));
        m_previous[i] = now;
    }
    for (size_t b = 0; b < kAudioBandCount; ++b) {
        // Four values a band; the fifth of each group of five takes no part.
        uint64_t sum = 0;
        // The new mean is (old mean + the four differences) / 4. With an old mean of 100 and
        // differences 10, 20, 30 and 40, that is (100 + 100) / 4 = 50.
        for (size_t k = 0; k < 4; ++k) sum += d[5 * b + k];
        // Held in 32 bits: a full-scale swing saturates instead of wrapping to a quiet value.
        m_mean[b] = static_cast<uint32_t>(std::min<uint64_t>((m_mean[b] + sum) / 4, 0xFFFFFFFFu));
        // Differences reach 2^32, so their squares are summed in 128 bits.
        unsigned __int128 squares = m_dev[b];
        for (size_t k = 0; k < 4; ++k) {
            const int64_t diff = static_cast<int64_t>(d[5 * b + k]) - m_mean[b];
            const auto magnitude = static_cast<unsigned __int128>(diff < 0 ? -diff : diff);
            squares += magnitude * magnitude;
        }
        // The previous deviation plus the four squared distances from the new mean is divided by 3
        // and rooted. With a previous deviation of 0 and four distances of 3, that is sqrt(36 /
        // 3), about 3.46, stored as 3.
        const long double root = std::sqrt(static_cast<long double>(squares / 3));
        m_dev[b] = root >= 4294967295.0L ? 0xFFFFFFFFu : static_cast<uint32_t>(root);
    }
    // The counter resets only when bands are reported, so frames 3, 6, 9 and so on report. The
    // frames in between only update the state.
    if (m_counter <= 2) return false;
    m_counter = 0;
    bands = m_mean;
    return true;
}

int AudioLevelFromBands(const AudioBandMeter::Bands& bands) {
    uint64_t total = 0;
    for (uint32_t value : bands) {
        // Each mean is scaled by 600/2000. A scaled value above 600 adds 500; otherwise the band
        // adds 600 minus the scaled value, so small means add the most.
        const uint64_t scaled = static_cast<uint64_t>(value) * 600 / 2000;
        total += scaled > 600 ? 500 : 600 - scaled;
    }
    const uint64_t average = total / kAudioBandCount;
    // An average of 600 gives level 0. Example: every mean at 1000 scales to 300 and adds 300, so
    // the average is 300 and the level is 25 - 12 = 13.
    const int level = 25 - static_cast<int>(average * 25 / 600);
    return std::clamp(level, 0, 25);
}
