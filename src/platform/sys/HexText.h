#pragma once
// Bytes as lower-case hexadecimal, two digits a byte, no separators.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string HexText(const uint8_t* data, size_t length);
inline std::string HexText(const std::vector<uint8_t>& bytes) { return HexText(bytes.data(), bytes.size()); }
