/*
 * Finds, for each UI key with a real default code, the first key position whose 3-byte triple
 * equals that code. It then reads that position's byte in the LED table as the key's LED position.
 */
#include "keyboard/KeyMaps.h"

KeyMaps BuildKeyMaps(std::span<const uint8_t> keyTable, std::span<const uint8_t> ledTable,
                     size_t positions) {
    KeyMaps maps;
    // Position indexes must stay inside both tables and below the kNoPosition sentinel. For
    // example, a 300-byte key table and a 90-byte LED table allow 90 positions.
    positions = std::min({positions, keyTable.size() / 3, ledTable.size(), size_t{kNoPosition}});
    for (size_t j = 0; j < keytables::kUiKeyCount; ++j) {
        const KeyCode code = keytables::UiKeyDefault(j);
        if (code == kNoKeyCode) continue;
        for (size_t k = 0; k < positions; ++k) {
            if (keyTable[3 * k] == code.type && keyTable[3 * k + 1] == code.p1 &&
                keyTable[3 * k + 2] == code.p2) {
                maps.keyPosition[j] = static_cast<uint8_t>(k);
                break;
            }
        }
        const uint8_t k = maps.keyPosition[j];
        // A key with no position, or an LED byte of 90 or more in that example, keeps kNoPosition.
        if (k != kNoPosition && ledTable[k] < positions) maps.ledPosition[j] = ledTable[k];
    }
    return maps;
}
