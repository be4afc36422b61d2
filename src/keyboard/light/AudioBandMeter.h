#pragma once
// Sound from the recorder program, turned into what the keyboard's audio-reactive effect uses.
// The recorder sends sample frames (500 values) and level blocks (six values) as 32-bit
// little-endian records; the meter keeps 25 running band means and deviations over the frame
// differences and hands the means on every third frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr size_t kAudioFrameValues = 500;
inline constexpr size_t kAudioLevelValues = 6;
inline constexpr size_t kAudioBandCount = 25;

// A record from the recorder, checked: identifier 1 (frame) or 2 (levels), a non-empty length
// that is a whole number of 32-bit values, cut to 500 or six values. Anything else: nothing.
struct RecorderRecord {
    uint32_t kind = 0;  // 1 frame, 2 levels
    std::vector<int32_t> values;
};
std::optional<RecorderRecord> ParseRecorderRecord(uint64_t dwData, std::span<const uint8_t> bytes);

class AudioBandMeter {
public:
    using Bands = std::array<uint32_t, kAudioBandCount>;

    // Takes one sample frame (shorter frames count their missing values as 0). True when the
    // band means are due for the keyboard (every third frame); they are then in `bands`.
    bool TakeFrame(std::span<const int32_t> frame, Bands& bands);

    const Bands& Means() const { return m_mean; }
    const Bands& Deviations() const { return m_dev; }

private:
    std::array<int32_t, kAudioFrameValues> m_previous{};
    Bands m_mean{};
    Bands m_dev{};
    int m_counter = 0;
};

// One 0-25 level from the 25 band means, as the keyboard's audio bars show it.
int AudioLevelFromBands(const AudioBandMeter::Bands& bands);
