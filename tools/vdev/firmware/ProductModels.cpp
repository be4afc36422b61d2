#include <algorithm>
#include <numeric>
#include <random>

#include "vdev/firmware/KeyboardKeyCodes.h"
#include "vdev/firmware/ProductModel.h"

namespace {

constexpr size_t kTableBytes = 512;

void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> PowerSpace(bool receiver) {
    std::vector<uint8_t> space(64, 0);
    space[0] = 80;                // battery percent
    space[1] = 0;                 // not charging
    space[3] = receiver ? 1 : 0;  // wireless
    return space;
}

// The default light settings a fresh device shows: effect 1, full brightness (level 4 of the
// 0-4 range the devices keep), middle speed, a blue colour.
void PutLightDefaults(uint8_t* block) {
    block[1] = 1;
    block[2] = 4;
    block[3] = 2;
    block[6] = 0x00;
    block[7] = 0x99;
    block[8] = 0xFF;
}

}  // namespace

ProductModel KeyboardModel(bool receiver) {
    ProductModel m;
    m.name = receiver ? "keyboard-receiver" : "keyboard";
    m.receiver = receiver;
    const auto& keys = EmulatedKeyboardKeys();
    const size_t n = keys.size();

    // The keyboard numbers its keys in its own (matrix) order, not the program's: shuffle the
    // positions with a fixed seed so maps built from the tables are really exercised.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 rng(0x5EED);
    std::shuffle(order.begin(), order.end(), rng);

    m.keyTable.assign(kTableBytes, 0);
    m.ledTable.assign(kTableBytes, 0xFF);
    for (size_t position = 0; position < n; ++position) {
        const KeyboardKey& key = keys[order[position]];
        std::copy(key.code.begin(), key.code.end(), m.keyTable.begin() + 3 * position);
        // LEDs are chained in UI order (rows left to right), so a key's LED position is its
        // rank among the keys the keyboard has.
        m.ledTable[position] = static_cast<uint8_t>(order[position]);
    }
    m.keyIdentity = m.keyTable;
    m.deviceInfo[0] = 0x01;  // firmware version
    m.deviceInfo[1] = 0x03;
    m.deviceInfo[5] = static_cast<uint8_t>(n);
    m.deviceInfo[6] = 16;  // macro memory: 16 x 128 bytes

    m.settings.assign(256, 0);
    PutLightDefaults(m.settings.data());
    m.settings[22] = 3;  // polling-rate index
    m.colourPages.assign(8 * kColourPageBytes, 0);
    m.macroMemory.assign(size_t{m.deviceInfo[6]} * 128, 0);
    m.fixedChunks.assign(1024, 0);
    m.ledStream.assign(kTableBytes, 0);
    m.shortSpace = PowerSpace(receiver);
    m.profileStride = 29;
    m.stageByte = 17;
    return m;
}

ProductModel MouseModel(bool receiver) {
    ProductModel m;
    m.name = receiver ? "mouse-receiver" : "mouse";
    m.receiver = receiver;
    // Logical buttons as the key table identifies them, in the mouse's own position order;
    // this mouse has no DPI loop button (13 03 00), and position 5 is an unassigned spare.
    static const uint8_t kPositions[][3] = {
        {0x10, 0x02, 0x00}, {0x10, 0x01, 0x00}, {0x10, 0x04, 0x00}, {0x10, 0x08, 0x00},
        {0x10, 0x10, 0x00}, {0x20, 0x00, 0x00}, {0x16, 0x90, 0x01}, {0x13, 0x01, 0x00},
        {0x13, 0x02, 0x00}, {0xA0, 0x1B, 0x00}, {0x14, 0x78, 0x02},
    };
    const size_t n = sizeof kPositions / sizeof kPositions[0];
    m.keyTable.assign(kTableBytes, 0);
    for (size_t i = 0; i < n; ++i) std::copy_n(kPositions[i], 3, m.keyTable.begin() + 3 * i);
    // As on the keyboard: the mouse identifies its buttons by what they were made to do, so a
    // host that reassigns them still finds every button on its next connection.
    m.keyIdentity = m.keyTable;
    m.ledTable.assign(kTableBytes, 0xFF);
    for (size_t i = 0; i < n; ++i) m.ledTable[i] = static_cast<uint8_t>(i);

    m.deviceInfo[0] = 0x01;
    m.deviceInfo[1] = 0x02;
    m.deviceInfo[5] = static_cast<uint8_t>(n);
    m.deviceInfo[6] = 8;              // macro memory: 8 x 128 bytes
    Put16(&m.deviceInfo[9], 0x3325);  // sensor
    m.deviceInfo[11] = 50;            // DPI per stage value
    Put16(&m.deviceInfo[12], 520);    // largest stage value
    Put16(&m.deviceInfo[14], 100);    // DPI of stage value 0

    m.settings.assign(4 * 128, 0);
    for (int profile = 0; profile < 4; ++profile) {
        uint8_t* block = m.settings.data() + 128 * profile;
        PutLightDefaults(block);
        // Bytes the host leaves alone (9, 10, 13 it zeroes; 66 onwards it never writes) hold
        // marks, so a test sees what a host wrote over them.
        block[9] = 0x09;
        block[10] = 0x0A;
        block[13] = 0x0D;
        for (int i = 66; i < 128; ++i) block[i] = static_cast<uint8_t>(0x80 + i - 66);
        block[11] = 3;  // report rate option
        block[12] = 1;  // active DPI stage
        static const uint16_t kStageValues[5] = {6, 14, 30, 62, 126};
        for (int s = 0; s < 5; ++s) {
            uint8_t* stage = block + 14 + 9 * s;
            stage[0] = 1;
            Put16(stage + 2, kStageValues[s]);
            Put16(stage + 4, kStageValues[s]);
            stage[6] = static_cast<uint8_t>(50 * s);
            stage[8] = 0xFF;
        }
    }
    m.colourPages.assign(2 * kColourPageBytes, 0);
    m.macroMemory.assign(size_t{m.deviceInfo[6]} * 128, 0);
    // The fire-key image at its largest: four guns of 30 bullets, six 4-byte events each.
    m.fixedChunks.assign(kMouseShootRegionBytes, 0);
    m.ledStream.assign(kTableBytes, 0);
    m.shortSpace = PowerSpace(receiver);
    m.profileStride = 128;
    m.stageByte = 12;
    return m;
}

namespace {

// The mousepad and the headset keep one 21-byte light block per profile. The program reads
// profile p's block at 29 x p and writes it at 64 x p, so the space holds four profiles at the
// wider stride. Bytes the program only hands back (4 and 9-20) hold marks at both strides, so
// a test sees whether a host wrote something over them.
constexpr size_t kLightBlockProfiles = 4;
constexpr size_t kLightBlockWriteStride = 64;
constexpr size_t kLightBlockReadStride = 29;

void PutLightBlocks(ProductModel& m) {
    m.settings.assign(kLightBlockProfiles * kLightBlockWriteStride, 0);
    for (size_t p = 0; p < kLightBlockProfiles; ++p) {
        for (size_t stride : {kLightBlockWriteStride, kLightBlockReadStride}) {
            uint8_t* block = m.settings.data() + p * stride;
            if (p > 0 || stride == kLightBlockWriteStride) PutLightDefaults(block);
            block[4] = static_cast<uint8_t>(0x40 + p);
            for (int i = 9; i <= 20; ++i) block[i] = static_cast<uint8_t>(0x90 + 0x10 * p + i);
        }
    }
    m.settings[0] = 0;  // active profile
    m.profileStride = kLightBlockReadStride;
}

}  // namespace

ProductModel MousepadModel() {
    ProductModel m;
    m.name = "mousepad";
    m.deviceInfo[0] = 0x01;
    m.deviceInfo[1] = 0x01;
    PutLightBlocks(m);
    m.colourPages.assign(2 * kColourPageBytes, 0);
    m.ledStream.assign(kTableBytes, 0);
    m.shortSpace = PowerSpace(false);
    // No stage byte: the light block has none (0x11xy only switches the profile).
    m.stageByte = 0xFFFF;
    return m;
}

ProductModel HeadsetModel() {
    ProductModel m = MousepadModel();
    m.name = "headset";
    m.eventReportId = 0x01;
    m.ledReportId = 0xFF;
    return m;
}
