#pragma once
// The two records the recorder sends to the program that registered it, as 32-bit
// little-endian values: a sample frame (identifier 1, one value a sample) and a level block
// (identifier 2: peak, mean level, and four band levels of the block).
#include <QByteArray>
#include <cstdint>
#include <vector>

inline constexpr uint64_t kFrameRecordId = 1;
inline constexpr uint64_t kLevelRecordId = 2;
inline constexpr uint64_t kStyleColourRecordId = 10;
inline constexpr int kStyleColourRecordSize = 40;

QByteArray FrameRecord(const std::vector<int16_t>& samples);
QByteArray LevelRecord(const std::vector<int16_t>& samples);
