// An update reply as any server could send it, and an UpdateServer value as anyone could write
// it: interpreting them must never crash, and a row never ends up in a state the list lacks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const UpdateEntry device =
        UpdateEntry::FromProduct({1, 1, 0, "BRIVO", "RX07P30C", "ZEKO  Q90", "ZEKO  Q90", ""}, 0x0102);
    const UpdateEntry application =
        UpdateEntry::FromProduct({0, 1, 0, "BRIVO", "ALL", "ZEKO  Q90", "AP", "V0100"}, 1210);
    for (const UpdateEntry& entry : {device, application}) {
        const UpdateResult r = InterpretReply(entry, 0, true, 200, text);
        if (r.status != kRowNeedUpdate && r.status != kRowUpToDate) std::abort();
        if (!r.reached && r.status != kRowUpToDate) std::abort();
    }
    if (auto url = UpdateUrlOf(text))
        if (url->rfind("http://", 0) != 0 && url->rfind("https://", 0) != 0) std::abort();
    ApplicationVersionNumber(text);
    return 0;
}
