// Logical buttons found in key tables the emulated mouse does not have, and the settings block
// bytes that carry the light record.
#include <gtest/gtest.h>

#include "mouse/MouseButtons.h"
#include "mouse/MouseSettingsBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each key table position is three bytes. BuildButtonMap returns one slot per logical button (11
// slots), holding the position that carries that button, or kNoButton when no position does.
TEST(MouseButtons, MapFromUnusualKeyTables) {
    struct Case {
        const char* name;
        Bytes table;
        size_t positions;
        ButtonMap map;
    };
    // Shorthand for an absent button, so the expected maps stay readable.
    const uint8_t A = kNoButton;
    // In the first case positions 1 and 2 carry the same code and only position 1 lands in the
    // map. In the second, five bytes hold just one whole position, so a count of 100 still reads
    // only position 0. In the third, a count of 1 hides the second position.
    const Case cases[] = {
        {"twice the left button: the first position counts",
         {0x20, 0x04, 0x00, 0x10, 0x01, 0x00, 0x10, 0x01, 0x00, 0x14, 0x78, 0x02},
         4,
         {1, A, A, A, A, A, A, A, A, A, 3}},
        {"more positions than bytes: only whole positions are looked at",
         {0x10, 0x02, 0x00, 0x10, 0x01},
         100,
         {A, 0, A, A, A, A, A, A, A, A, A}},
        {"a button past the reported positions is not there",
         {0x10, 0x02, 0x00, 0x10, 0x01, 0x00},
         1,
         {A, 0, A, A, A, A, A, A, A, A, A}},
        {"no positions", {}, 0, {A, A, A, A, A, A, A, A, A, A, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildButtonMap(c.table, c.positions), c.map);
    }
}

TEST(MouseSettingsBlock, EffectCodeAndSpeedBothWays) {
    // The effect byte is the code indexed by mode: mode 3 encodes as codes[3] = 103 and mode 9 as
    // 109. Modes 10 and 200 both give the first code, 100.
    const std::vector<int32_t> codes = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    struct Case {
        uint8_t mode;
        uint8_t speed;
        uint8_t effectByte;
        uint8_t speedByte;
    };
    // The speed byte runs the other way: speed 0 gives 4, 1 gives 3 and 4 gives 0. Speed 9 also
    // gives 0 rather than going below zero.
    for (const Case& c :
         {Case{3, 0, 103, 4}, Case{9, 4, 109, 0}, Case{10, 1, 100, 3}, Case{200, 9, 100, 0}}) {
        LightInfo light;
        light.mode = c.mode;
        light.speed = c.speed;
        const MouseBlockImage b = EncodeMouseBlock(0, light, {}, {}, codes);
        EXPECT_EQ(b[1], c.effectByte) << int(c.mode);
        EXPECT_EQ(b[3], c.speedByte) << int(c.speed);
    }
    LightInfo light;
    light.mode = 7;
    // An empty code list has nothing to index, so the mode goes out unchanged.
    EXPECT_EQ(EncodeMouseBlock(0, light, {}, {}, {})[1], 7) << "no light list: the index itself";

    struct Back {
        uint8_t effectByte;
        uint8_t speedByte;
        uint8_t mode;
        uint8_t speed;
    };
    // Decoding inverts both. 105 is found at index 5, and 0x77 is not in the list and is kept as
    // the mode. Speed byte 0 reads as speed 4, and 200 reads as 0.
    for (const Back& c : {Back{105, 4, 5, 0}, Back{0x77, 0, 0x77, 4}, Back{100, 200, 0, 0}}) {
        LightInfo read;
        read.direction = 3;
        // Byte 1 carries the effect, byte 3 the speed and byte 8 the blue value that is read back.
        const Bytes block = {0, c.effectByte, 1, c.speedByte, 9, 1, 2, 3, 4};
        DecodeMouseLight(block, codes, read);
        EXPECT_EQ(read.mode, c.mode);
        EXPECT_EQ(read.speed, c.speed);
        EXPECT_EQ(read.direction, 3) << "the direction is written, never read back";
        EXPECT_EQ(read.blue, 4);
    }
}

}  // namespace
