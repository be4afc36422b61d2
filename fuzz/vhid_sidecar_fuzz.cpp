// Feeds arbitrary text to the virtual interface sidecar reader and the path parsers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/hid/CHidInterface.h"
#include "platform/hid/HidEnumeration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    HidNodeInfo info;
    if (ParseVhidSidecar(text, &info)) HidPathsOf(info);
    HidPathVendorId(text);
    HidPathProductId(text);
    HidPathInterface(text);
    HidPathCollection(text);
    return 0;
}
