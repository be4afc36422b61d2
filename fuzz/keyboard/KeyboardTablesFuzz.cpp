// What a keyboard sends (its position count, key table, LED table and settings block) and what
// a damaged profile holds (any key code) must never take the keyboard code outside its
// buffers, and the key-set panel must show and rebuild any code consistently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "keyboard/AssignmentName.h"
#include "keyboard/KeyMaps.h"
#include "keyboard/KeySetModel.h"
#include "keyboard/KeyTableUpload.h"
#include "keyboard/KeyboardSettingsBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + 30) return 0;
    const size_t positions = data[0];
    SettingsBlock block;
    std::memcpy(block.data(), data + 1, block.size());
    data += 31;
    size -= 31;

    std::vector<uint8_t> keyTable(data, data + std::min<size_t>(size, 512));
    std::vector<uint8_t> ledTable(keyTable.rbegin(), keyTable.rend());
    const KeyMaps maps = BuildKeyMaps(keyTable, ledTable, positions);
    for (size_t j = 0; j < keytables::kUiKeyCount; ++j) {
        if (maps.keyPosition[j] != kNoPosition && maps.keyPosition[j] >= positions) std::abort();
        if (maps.ledPosition[j] != kNoPosition && maps.ledPosition[j] >= positions) std::abort();
    }

    std::vector<KeyListEntry> list(keytables::kUiKeyCount);
    for (size_t j = 0; j < list.size() && 3 * j + 2 < keyTable.size(); ++j) {
        list[j].current.SetCode(
            KeyCode{keyTable[3 * j], keyTable[3 * j + 1], keyTable[3 * j + 2]}.Value());
    }
    BuildKeyTableUpload(keyTable, positions, list, maps, positions % 8);
    MacroSlotList(list, maps, positions % 8);

    LightInfo light;
    KeyboardSystemStages stages;
    const std::vector<int32_t> codes = {0, 1, 2, 29, 30, 0xFE, 19};
    DecodeSettingsBlock(block, codes, light, stages);
    const SettingsBlock encoded = EncodeSettingsBlock(block, block[0], light, stages, codes);
    if (encoded[3] > kSlowestSpeed) std::abort();

    // Any code: shown, rebuilt, shown again and rebuilt gives the same code the second time.
    for (const KeyListEntry& entry : list) {
        CKeySetModel model;
        model.SetMacroCount(positions % 8);
        model.ShowAssignment(entry);
        const KeyListEntry once = model.BuildAssignment();
        model.ShowAssignment(once);
        if (!(model.BuildAssignment() == once)) std::abort();
        NameAssignment(KeyCode::From(entry.current), true, {"a", "b"});
    }
    return 0;
}
