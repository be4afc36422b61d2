// Reading the identifiers that a device path carries ("vid_320f&pid_50c0&mi_01&col04").
#include <cctype>
#include <string>

#include "platform/hid/CHidInterface.h"

namespace {

// The hexadecimal number after the first case-insensitive occurrence of key; 0 when the key
// is missing or no hex digit follows. Reads as "%x" would: stops at the first non-digit.
uint32_t HexAfter(const std::string& path, const char* key) {
    const size_t keyLength = std::char_traits<char>::length(key);
    if (path.size() < keyLength) return 0;
    for (size_t i = 0; i + keyLength <= path.size(); ++i) {
        size_t k = 0;
        while (k < keyLength && std::tolower(static_cast<unsigned char>(path[i + k])) == key[k]) ++k;
        if (k != keyLength) continue;
        size_t p = i + keyLength;
        // "%x" accepts an optional 0x prefix.
        if (p + 1 < path.size() && path[p] == '0' && (path[p + 1] == 'x' || path[p + 1] == 'X') &&
            p + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[p + 2])))
            p += 2;
        uint64_t value = 0;
        while (p < path.size() && std::isxdigit(static_cast<unsigned char>(path[p]))) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(path[p])));
            value = (value << 4) | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
            value &= 0xFFFFFFFFull;
            ++p;
        }
        return static_cast<uint32_t>(value);
    }
    return 0;
}

}  // namespace

uint32_t HidPathVendorId(const std::string& path) { return HexAfter(path, "vid_"); }
uint32_t HidPathProductId(const std::string& path) { return HexAfter(path, "pid_"); }
uint32_t HidPathInterface(const std::string& path) { return HexAfter(path, "&mi_"); }
uint32_t HidPathCollection(const std::string& path) { return HexAfter(path, "&col"); }
