/*
 * Builds HID report descriptors with DescriptorBuilder and lists the emulated products, each with
 * its vendor and product ID, version and per-interface descriptors. Keyboards and mice have a boot
 * descriptor on interface 0 and the shared four-collection descriptor on interface 1. The mousepad
 * has only interface 1, and the headset has one descriptor on interface 3. CommandReports and
 * ConsumerArray are fragments reused across descriptors. VirtualProducts builds the table once,
 * and FindVirtualProduct searches it by name.
 */
#include "vdev/VirtualProducts.h"

#include "vdev/DescriptorBuilder.h"

namespace {
// Main-item flag bits: bit 0 marks constant and bit 1 marks variable, so 0x00 is a data array,
// 0x02 a data variable and 0x03 constant padding.
constexpr uint8_t kData = 0x00, kVariable = 0x02, kConstant = 0x03;

DescriptorBuilder& CommandReports(DescriptorBuilder& d, uint32_t page) {
    // 63 bytes each way behind report ID 4: the 64-byte command frame.
    return d.UsagePage(page).ReportId(4).LogicalMin(0).LogicalMax(255).ReportSize(8).ReportCount(63)
        .Usage(0x01).Input(kVariable)
        .Usage(0x02).Output(kVariable);
}

DescriptorBuilder& ConsumerArray(DescriptorBuilder& d, uint32_t reportId) {
    // One 16-bit consumer usage per report: key presses and the device's event codes.
    return d.ReportId(reportId).UsageMin(0).UsageMax(0x3FFF).LogicalMin(0).LogicalMax(0x3FFF)
        .ReportSize(16).ReportCount(1).Input(kData);
}
}  // namespace

std::vector<uint8_t> BootKeyboardDescriptor() {
    DescriptorBuilder d;
    // The standard boot layout gives an 8-byte input report: 8 modifier bits, a reserved byte and
    // 6 key codes. The output is 5 LED bits padded by 3 to one byte.
    d.UsagePage(0x01).Usage(0x06).Collection(1)
        .UsagePage(0x07).UsageMin(0xE0).UsageMax(0xE7).LogicalMin(0).LogicalMax(1)
        .ReportSize(1).ReportCount(8).Input(kVariable)
        .ReportSize(8).ReportCount(1).Input(kConstant)
        .UsagePage(0x08).UsageMin(1).UsageMax(5).ReportSize(1).ReportCount(5).Output(kVariable)
        .ReportSize(3).ReportCount(1).Output(kConstant)
        .UsagePage(0x07).UsageMin(0).UsageMax(0xFF).LogicalMin(0).LogicalMax(255)
        .ReportSize(8).ReportCount(6).Input(kData)
        .EndCollection();
    return d.Bytes();
}

std::vector<uint8_t> BootMouseDescriptor() {
    DescriptorBuilder d;
    // Input is 5 button bits plus 3 padding bits, 16-bit X and Y, and an 8-bit wheel, 6 bytes in
    // all. Flag 0x06 marks the axes and wheel as relative variables.
    d.UsagePage(0x01).Usage(0x02).Collection(1).Usage(0x01).Collection(0)
        .UsagePage(0x09).UsageMin(1).UsageMax(5).LogicalMin(0).LogicalMax(1)
        .ReportSize(1).ReportCount(5).Input(kVariable)
        .ReportSize(3).ReportCount(1).Input(kConstant)
        .UsagePage(0x01).Usage(0x30).Usage(0x31).LogicalMin(-32767).LogicalMax(32767)
        .ReportSize(16).ReportCount(2).Input(0x06)
        .Usage(0x38).LogicalMin(-127).LogicalMax(127).ReportSize(8).ReportCount(1).Input(0x06)
        .EndCollection().EndCollection();
    return d.Bytes();
}

std::vector<uint8_t> FourCollectionDescriptor() {
    DescriptorBuilder d;
    // 1: keyboard with a bitmap of keys (every key can be down at once)
    d.UsagePage(0x01).Usage(0x06).Collection(1).ReportId(1)
        .UsagePage(0x07).UsageMin(0xE0).UsageMax(0xE7).LogicalMin(0).LogicalMax(1)
        .ReportSize(1).ReportCount(8).Input(kVariable)
        .UsageMin(0x00).UsageMax(0x77).ReportCount(120).Input(kVariable)
        .EndCollection();
    // 2: system control
    d.UsagePage(0x01).Usage(0x80).Collection(1).ReportId(2)
        .UsageMin(0x81).UsageMax(0x83).LogicalMin(0).LogicalMax(1)
        .ReportSize(1).ReportCount(3).Input(kVariable)
        .ReportCount(5).Input(kConstant)
        .EndCollection();
    // 3: consumer
    d.UsagePage(0x0C).Usage(0x01).Collection(1);
    ConsumerArray(d, 3).EndCollection();
    // 4: vendor command collection
    d.UsagePage(0xFF1C).Usage(0x92).Collection(1);
    CommandReports(d, 0xFF1C).EndCollection();
    return d.Bytes();
}

std::vector<uint8_t> HeadsetDescriptor() {
    DescriptorBuilder d;
    d.UsagePage(0x0C).Usage(0x01).Collection(1);
    ConsumerArray(d, 1);
    CommandReports(d, 0xFFA0);
    // Usage page 0xFFA0 set in CommandReports is still in effect here, so report 0xFF is a further
    // 16-byte vendor output.
    d.ReportId(0xFF).Usage(0x03).ReportSize(8).ReportCount(16).Output(kVariable).EndCollection();
    return d.Bytes();
}

const std::vector<VirtualProduct>& VirtualProducts() {
    // Built once, on the first call, in a function-local static.
    static const std::vector<VirtualProduct> products = [] {
        const auto boot = BootKeyboardDescriptor();
        const auto mouse = BootMouseDescriptor();
        const auto four = FourCollectionDescriptor();
        return std::vector<VirtualProduct>{
            {"keyboard", "Gaming Keyboard", 0x320F, 0x50C0, 0x0103, {{0, boot}, {1, four}}},
            {"keyboard-rx", "2.4G Keyboard Receiver", 0x320F, 0x50C1, 0x0105, {{0, boot}, {1, four}}},
            {"mouse", "Gaming Mouse", 0x320F, 0x7070, 0x0110, {{0, mouse}, {1, four}}},
            {"mouse-rx", "2.4G Mouse Receiver", 0x320F, 0x221D, 0x0112, {{0, mouse}, {1, four}}},
            {"mousepad", "RGB Mousepad", 0x320F, 0x1004, 0x0101, {{1, four}}},
            {"headset", "USB Headset", 0x0C76, 0x1630, 0x0100, {{3, HeadsetDescriptor()}}},
        };
    }();
    return products;
}

const VirtualProduct* FindVirtualProduct(const std::string& name) {
    for (const auto& p : VirtualProducts())
        if (p.name == name) return &p;
    return nullptr;
}
