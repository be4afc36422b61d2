/*
 * Converts the keyboard system settings between the page's four packed 32-bit words and the
 * profile's seven 16-bit values. FromWords and Words are inverses, and so are FromProfile and
 * ToProfile; each half of a word carries one field.
 */
#include "keyboard/KeyboardSystemStages.h"

namespace {
uint16_t Low(uint32_t w) {
    return static_cast<uint16_t>(w);
}
uint16_t High(uint32_t w) {
    return static_cast<uint16_t>(w >> 16);
}
// The low value fills bits 0-15 and the high value bits 16-31: Pair(3, 2) is 0x00020003.
uint32_t Pair(uint16_t low, uint16_t high) {
    return uint32_t{low} | uint32_t{high} << 16;
}
}  // namespace

KeyboardSystemStages KeyboardSystemStages::FromWords(uint32_t w0, uint32_t w1, uint32_t w2,
                                                     uint32_t w3) {
    KeyboardSystemStages s;
    s.repeatRate = Low(w0);
    s.repeatDelay = High(w0);
    s.sixKeyFlag = Low(w1);
    s.pollingRate = High(w1);
    s.wFlag = Low(w2);
    s.winFlag = High(w2);
    // Only w3's low half is read, and Words writes wheelMode back with a zero high half.
    s.wheelMode = Low(w3);
    return s;
}

std::array<uint32_t, 4> KeyboardSystemStages::Words() const {
    return {Pair(repeatRate, repeatDelay), Pair(sixKeyFlag, pollingRate), Pair(wFlag, winFlag),
            wheelMode};
}

KeyboardSystemStages KeyboardSystemStages::FromProfile(const std::array<uint16_t, 7>& v) {
    // The values are taken in declaration order, so the array order must match the struct's field
    // order.
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

std::array<uint16_t, 7> KeyboardSystemStages::ToProfile() const {
    return {repeatRate, repeatDelay, sixKeyFlag, pollingRate, wFlag, winFlag, wheelMode};
}
