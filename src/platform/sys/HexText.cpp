/*
 * Turns each byte into two lower-case hex digits, high half first; for example 0x3A gives "3a".
 */
#include "platform/sys/HexText.h"

std::string HexText(const uint8_t* data, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
