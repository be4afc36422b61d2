/*
 * Lays out the keyboard's macro memory image. The length is computed first and checked against the
 * 16-bit length field. Then an offset table at 16 + 2 * m points at each macro's record, and each
 * record holds its event count, two zero bytes and its 4-byte events.
 */
#include "keyboard/MacroImage.h"

#include <algorithm>

namespace {
void Put16(std::vector<uint8_t>& image, size_t at, size_t value) {
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}
}  // namespace

size_t MacroImageLength(const std::vector<std::vector<MacroDeviceEvent>>& macros) {
    size_t length = kMacroImageHeaderSize;
    // Each macro costs 6 bytes, 2 for its offset entry and 4 for its record header: macros of 3
    // and 5 events give 16 + 18 + 26 = 60.
    for (const auto& events : macros) length += 6 + 4 * events.size();
    return length;
}

std::vector<uint8_t> BuildMacroImage(const std::vector<std::vector<MacroDeviceEvent>>& macros) {
    const size_t length = MacroImageLength(macros);
    // Put16 keeps only the low 16 bits, so a longer image could not state its own length.
    if (length > 0xFFFF) return {};
    std::vector<uint8_t> image(length, 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    Put16(image, 2, length);
    Put16(image, 4, macros.size());
    size_t record = kMacroImageHeaderSize + 2 * macros.size();
    for (size_t m = 0; m < macros.size(); ++m) {
        Put16(image, kMacroImageHeaderSize + 2 * m, record);
        Put16(image, record, macros[m].size());
        // Bytes record + 2 and record + 3 stay zero from the vector's initial fill.
        size_t at = record + 4;
        for (const MacroDeviceEvent& e : macros[m]) {
            std::copy(e.begin(), e.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
            at += 4;
        }
        record = at;
    }
    return image;
}

int MacroOverflow(size_t length, size_t memory) {
    if (length <= memory) return 0;
    // Length 1030 against memory 1024 gives (6 >> 2) + 1 = 2.
    return static_cast<int>(((length - memory) >> 2) + 1);
}
