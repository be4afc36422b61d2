/*
 * Builds the two outgoing records as sequences of 32-bit little-endian values: a frame with each
 * sample widened to four bytes, and a level summary computed in one pass over the block.
 */
#include "RecorderRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void Put32(QByteArray& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    // Bytes go out lowest first; a negative value keeps its two's-complement bits, so -1 becomes
    // FF FF FF FF.
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray FrameRecord(const std::vector<int16_t>& samples) {
    QByteArray out;
    out.reserve(static_cast<int>(samples.size() * 4));
    for (int16_t s : samples) Put32(out, s);
    return out;
}

QByteArray LevelRecord(const std::vector<int16_t>& samples) {
    int32_t peak = 0;
    double squares = 0;
    // Four quarters of the block as a coarse picture of how the level moves within it.
    int64_t quarter[4] = {};
    const size_t n = samples.size();
    for (size_t i = 0; i < n; ++i) {
        const int32_t magnitude = std::abs(static_cast<int32_t>(samples[i]));
        peak = std::max(peak, magnitude);
        squares += static_cast<double>(magnitude) * magnitude;
        // For 500 samples, i*4/500 puts samples 0-124 in quarter 0, 125-249 in quarter 1 and so
        // on; the min keeps the index within 0-3, and the max avoids dividing by zero.
        quarter[std::min<size_t>(3, i * 4 / std::max<size_t>(n, 1))] += magnitude;
    }
    QByteArray out;
    Put32(out, peak);
    // Root mean square of the magnitudes, truncated; an empty block gives 0.
    Put32(out, n ? static_cast<int32_t>(std::sqrt(squares / static_cast<double>(n))) : 0);
    // With 500 samples each sum is divided by 125 into a mean magnitude; below four samples the
    // divisor is 1 and the sums go out as they are.
    const int64_t perQuarter = std::max<int64_t>(1, static_cast<int64_t>(n / 4));
    for (int64_t q : quarter) Put32(out, static_cast<int32_t>(q / perQuarter));
    return out;
}
