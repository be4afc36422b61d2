/*
 * Builds the byte table the keyboard receives for its keys. BuildKeyTableUpload keeps the first 3
 * * positions bytes of the table read from the keyboard, then writes each mapped key's three code
 * bytes at three times its key position. Macro numbers are renumbered to slots in the order of
 * each macro's first key, which is the same order MacroSlotList produces for keys that fit the
 * buffer.
 */
#include "keyboard/KeyTableUpload.h"

#include <algorithm>

#include "keyboard/KeyCode.h"

namespace {

bool IsMacro(const KeyCode& code) {
    return code.type == keytype::kMacro || code.type == keytype::kMacroRepeated;
}

size_t UploadedKeys(std::span<const KeyListEntry> keyList) {
    return std::min(keyList.size(), keytables::kUploadedUiKeyCount);
}

}  // namespace

// The linear find keeps each macro number once, in order of first use: keys using macros 3, 1, 3
// give {3, 1}.
std::vector<int> MacroSlotList(std::span<const KeyListEntry> keyList, const KeyMaps& maps,
                               size_t macroCount) {
    std::vector<int> slots;
    for (size_t j = 0; j < UploadedKeys(keyList); ++j) {
        if (maps.keyPosition[j] == kNoPosition) continue;
        const KeyCode code = KeyCode::From(keyList[j].current);
        // p1 holds the macro number, and numbers at or past macroCount are skipped.
        if (!IsMacro(code) || code.p1 >= macroCount) continue;
        if (std::find(slots.begin(), slots.end(), code.p1) == slots.end()) slots.push_back(code.p1);
    }
    return slots;
}

std::array<uint8_t, kKeyTableBytes> BuildKeyTableUpload(std::span<const uint8_t> keyTable,
                                                        size_t positions,
                                                        std::span<const KeyListEntry> keyList,
                                                        const KeyMaps& maps, size_t macroCount) {
    std::array<uint8_t, kKeyTableBytes> buffer{};
    // Bytes past `kept` stay zero from the value-initialised buffer: with positions 100, 300 bytes
    // are copied when the table is at least that long.
    const size_t kept = std::min({3 * positions, keyTable.size(), kKeyTableBytes});
    std::copy_n(keyTable.begin(), kept, buffer.begin());

    std::vector<int> slots;
    for (size_t j = 0; j < UploadedKeys(keyList); ++j) {
        const size_t k = maps.keyPosition[j];
        // The key's three bytes must end inside the buffer: k = 169 ends at byte 510, while k =
        // 170 would need 513 and is skipped.
        if (k == kNoPosition || 3 * k + 3 > kKeyTableBytes) continue;
        KeyCode code = KeyCode::From(keyList[j].current);
        if (IsMacro(code)) {
            if (code.p1 < macroCount) {
                auto at = std::find(slots.begin(), slots.end(), code.p1);
                // A macro's slot is its index in `slots`, so the first macro seen becomes slot 0
                // and the next new one slot 1.
                if (at == slots.end()) at = slots.insert(slots.end(), code.p1);
                code.p1 = static_cast<uint8_t>(at - slots.begin());
            } else {
                // A profile without the key's default (read as 00 00 00) gets the table's.
                code = keyList[j].factory.Code() != 0 ? KeyCode::From(keyList[j].factory)
                                                      : keytables::UiKeyDefault(j);
            }
        }
        // Bytes go in type, p1, p2 order at the key's position.
        buffer[3 * k] = code.type;
        buffer[3 * k + 1] = code.p1;
        buffer[3 * k + 2] = code.p2;
    }
    return buffer;
}
