// Feeds arbitrary bytes to the report descriptor parser, then unpacks the tail of the input as
// a report of every collection the parser accepted.
#include <cstddef>
#include <cstdint>

#include "platform/hid/CHidInterface.h"
#include "platform/hid/HidDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t split = data[0] % size;
    const uint8_t* descriptorBytes = data + 1;
    size_t descriptorLength = split;
    if (descriptorLength > size - 1) descriptorLength = size - 1;
    auto descriptor = HidDescriptor::Parse(descriptorBytes, descriptorLength);
    if (!descriptor) return 0;
    const uint8_t* report = descriptorBytes + descriptorLength;
    size_t reportLength = size - 1 - descriptorLength;
    for (size_t c = 0; c < descriptor->CollectionCount(); ++c) {
        descriptor->SelectCollection(c);
        descriptor->Caps();
        for (int kind = 0; kind < kHidReportKindCount; ++kind) {
            auto items = descriptor->BuildItems(static_cast<HidReportKind>(kind));
            if (reportLength)
                CHidInterface::Unpack(report, reportLength, static_cast<HidReportKind>(kind),
                                      items.data(), items.size(), descriptor.get());
        }
    }
    return 0;
}
