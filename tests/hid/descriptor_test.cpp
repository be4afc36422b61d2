/*
 * Exercises HID report descriptor parsing and report unpacking, using descriptors from the virtual
 * products and from a builder. HidDescriptor::Parse turns raw bytes into a descriptor, and
 * SelectCollection picks one top-level collection. Caps, UsesReportIds and AcceptsInputReport then
 * answer for that collection, and BuildItems makes an item table that CHidInterface::Unpack fills
 * from one report. The selection is state held on the descriptor, so queries and item tables
 * follow the last successful SelectCollection. The last tests check that malformed or randomly
 * altered descriptors are refused or are handled without crashing.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/hid/CHidInterface.h"
#include "platform/hid/HidDescriptor.h"
#include "vdev/DescriptorBuilder.h"
#include "vdev/VirtualProducts.h"

namespace {

// Parses and selects in one step. It yields null both when the bytes do not parse and when the
// collection index is out of range, so each caller needs only one ASSERT.
std::unique_ptr<HidDescriptor> ParseSelected(const std::vector<uint8_t>& bytes, size_t collection) {
    auto d = HidDescriptor::Parse(bytes.data(), bytes.size());
    if (d && !d->SelectCollection(collection)) return nullptr;
    return d;
}

// Unpacks one report into a fresh item table of the selected collection.
std::vector<HidReportItem> Unpacked(const HidDescriptor& d, std::vector<uint8_t> report) {
    // A new table on each call keeps values from an earlier report out of the result. Unpack must
    // also succeed when the report's ID belongs to another collection, which the consumer test
    // relies on.
    auto items = d.BuildItems(HidReportKind::Input);
    EXPECT_TRUE(CHidInterface::Unpack(report.data(), report.size(), HidReportKind::Input,
                                      items.data(), items.size(), &d));
    return items;
}

}  // namespace

TEST(HidDescriptor, KeyboardInterfaceHasFourCollectionsWithTheirCaps) {
    auto bytes = FourCollectionDescriptor();
    auto d = HidDescriptor::Parse(bytes.data(), bytes.size());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->CollectionCount(), 4u);
    EXPECT_TRUE(d->UsesReportIds());
    // One row per collection, in descriptor order: usage page, usage, then input and output report
    // lengths in bytes. No collection has a feature report.
    struct Expected {
        uint16_t page, usage, in, out;
    } expected[] = {{0x01, 0x06, 17, 0}, {0x01, 0x80, 2, 0}, {0x0C, 0x01, 3, 0}, {0xFF1C, 0x92, 64, 64}};
    for (size_t c = 0; c < 4; ++c) {
        // Traces the 1-based number, matching the col01 to col04 numbering used in device paths.
        SCOPED_TRACE(c + 1);
        ASSERT_TRUE(d->SelectCollection(c));
        HidCaps caps = d->Caps();
        EXPECT_EQ(caps.UsagePage, expected[c].page);
        EXPECT_EQ(caps.Usage, expected[c].usage);
        EXPECT_EQ(caps.InputReportByteLength, expected[c].in);
        EXPECT_EQ(caps.OutputReportByteLength, expected[c].out);
        EXPECT_EQ(caps.FeatureReportByteLength, 0);
    }
    // Reads of the command collection keep its own report ID only.
    d->SelectCollection(3);
    EXPECT_TRUE(d->AcceptsInputReport(4));
    EXPECT_FALSE(d->AcceptsInputReport(3));
}

TEST(HidDescriptor, HeadsetHasOneConsumerCollection) {
    auto bytes = HeadsetDescriptor();
    auto d = ParseSelected(bytes, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CollectionCount(), 1u);
    HidCaps caps = d->Caps();
    EXPECT_EQ(caps.UsagePage, 0x0C);
    EXPECT_EQ(caps.Usage, 0x01);
    EXPECT_EQ(caps.InputReportByteLength, 64);   // report 4 is the longest input
    EXPECT_EQ(caps.OutputReportByteLength, 64);  // report 4 beats the 17-byte LED stream
}

TEST(HidUnpack, ConsumerArrayGivesTheEventUsage) {
    auto d = ParseSelected(FourCollectionDescriptor(), 2);
    ASSERT_TRUE(d);
    // Collection index 2 reads report ID 3. Byte 0 is the ID, and the bytes 0x01, 0x04 read
    // little-endian give usage 0x0401.
    auto items = Unpacked(*d, {0x03, 0x01, 0x04});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isSet);
    EXPECT_EQ(items[0].status, HIDP_STATUS_SUCCESS);
    EXPECT_EQ(items[0].usageList[0], 0x401);

    // A released key (value 0) reports no usage: the list starts with 0.
    items = Unpacked(*d, {0x03, 0x00, 0x00});
    EXPECT_EQ(items[0].usageList[0], 0);

    // Another report ID leaves the items untouched and still succeeds.
    items = Unpacked(*d, {0x04, 0x01, 0x04});
    EXPECT_FALSE(items[0].isSet);
    EXPECT_EQ(items[0].usageList[0], 0);
}

TEST(HidUnpack, ButtonItemsKeepOnlyTheirOwnRange) {
    auto d = ParseSelected(FourCollectionDescriptor(), 0);
    ASSERT_TRUE(d);
    // The 17 bytes match collection 1's input length. Byte 0 is report ID 1, byte 1 the modifier
    // bits, and bytes 2 onward a key bitmap whose bit 0 of byte 2 is usage 0.
    std::vector<uint8_t> report(17, 0);
    report[0] = 0x01;
    report[1] = 0x02;  // left shift (0xE1)
    report[2] = 0x10;  // key usage 4 ('a')
    report[3] = 0x01;  // key usage 8 ('e')
    auto items = Unpacked(*d, report);
    // The modifier item gets bit 1 of 0x02, so 0xE0 + 1 = 0xE1. The key item gets bit 4 of byte 2
    // (usage 4) and bit 0 of byte 3 (8 + 0 = 8). Each list ends with 0 and holds nothing from the
    // other item's range.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].maxUsageCount, 128u);
    EXPECT_EQ(items[0].usageList[0], 0xE1);
    EXPECT_EQ(items[0].usageList[1], 0);
    EXPECT_EQ(items[1].usageList[0], 4);
    EXPECT_EQ(items[1].usageList[1], 8);
    EXPECT_EQ(items[1].usageList[2], 0);
}

TEST(HidUnpack, ValuesAreSignExtendedAndScaled) {
    DescriptorBuilder b;
    b.Append(BootMouseDescriptor());
    auto d = ParseSelected(b.Bytes(), 0);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->UsesReportIds());
    EXPECT_EQ(d->Caps().InputReportByteLength, 7);  // 0 in front, 6 data bytes
    // x = -5, y = 300, wheel = 1, left button down
    auto items = Unpacked(*d, {0x00, 0x01, 0xFB, 0xFF, 0x2C, 0x01, 0x01});
    ASSERT_EQ(items.size(), 4u);  // buttons, then x, y, wheel
    EXPECT_EQ(items[0].usageList[0], 1);
    EXPECT_EQ(items[1].usage, 0x30);
    // Bytes 0xFB 0xFF give raw 0xFFFB, which read as a signed 16-bit field is -5. Bytes 0x2C 0x01
    // give 0x012C = 300.
    EXPECT_EQ(items[1].rawValue, 0xFFFBu);
    EXPECT_EQ(items[1].scaledValue, -5);
    EXPECT_EQ(items[2].scaledValue, 300);
    EXPECT_EQ(items[3].scaledValue, 1);
}

TEST(HidUnpack, ShortReportFailsWithoutReadingPastIt) {
    auto d = ParseSelected(BootMouseDescriptor(), 0);
    ASSERT_TRUE(d);
    // The table is built outside Unpacked so the test can inspect what a failed Unpack leaves in
    // each item.
    auto items = d->BuildItems(HidReportKind::Input);
    const uint8_t shortReport[] = {0x00, 0x01, 0xFB};
    // The three bytes hold the leading 0 and the button byte but only half of x. Unpack therefore
    // fails, yet it keeps the button result it could fill.
    EXPECT_FALSE(CHidInterface::Unpack(shortReport, sizeof shortReport, HidReportKind::Input,
                                       items.data(), items.size(), d.get()));
    EXPECT_EQ(items[0].usageList[0], 1);  // the buttons fit in what arrived
    EXPECT_EQ(items[1].status, HIDP_STATUS_INVALID_REPORT_LENGTH);
}

TEST(HidDescriptor, MalformedDescriptorsAreRefused) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01},              // collection never closed
        {0xC0},                                            // end without a collection
        {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x26, 0xFF},  // item cut short
        {0x85, 0x00},                                      // report ID 0
        {0xB4},                                            // pop without push
        {0xFE, 0x05, 0x00, 0x01},                          // long item cut short
        {0x75, 0x20, 0x96, 0xFF, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x81, 0x02, 0xC0},  // huge report
        {0x19, 0x10, 0x29, 0x01},                          // usage range backwards
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // Every entry must give null; the empty input checks that zero bytes yield no descriptor
        // at all.
        EXPECT_EQ(HidDescriptor::Parse(bad[i].data(), bad[i].size()), nullptr);
    }
}

TEST(HidDescriptor, RandomBytesNeverCrashTheParserOrTheUnpacker) {
    // A fixed seed mutates the same way on every run, so a crash can be replayed.
    std::mt19937 random(1234);
    auto seed = FourCollectionDescriptor();
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seed;
        // Each round starts from an intact copy and overwrites 1 to 8 random bytes. One round in
        // four also truncates the copy below its original length, possibly to zero.
        int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        auto d = HidDescriptor::Parse(bytes.data(), bytes.size());
        // Only descriptors the parser accepts go on to the per-collection calls.
        if (!d) continue;
        for (size_t c = 0; c < d->CollectionCount(); ++c) {
            // Return values are ignored: each round only has to finish without crashing. The
            // random report of 1 to 80 bytes rarely matches the collection's lengths.
            d->SelectCollection(c);
            d->Caps();
            auto items = d->BuildItems(HidReportKind::Input);
            std::vector<uint8_t> report(1 + random() % 80);
            for (auto& b : report) b = static_cast<uint8_t>(random());
            CHidInterface::Unpack(report.data(), report.size(), HidReportKind::Input, items.data(),
                                  items.size(), d.get());
        }
    }
}
