// Arbitrary output reports to every emulated product's firmware: a test peer that crashes on
// a malformed frame would hide the host's faults behind its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vdev/firmware/CommandSetFirmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<std::unique_ptr<CommandSetFirmware>> firmware = [] {
        std::vector<std::unique_ptr<CommandSetFirmware>> all;
        all.push_back(std::make_unique<CommandSetFirmware>(KeyboardModel(false)));
        all.push_back(std::make_unique<CommandSetFirmware>(KeyboardModel(true)));
        all.push_back(std::make_unique<CommandSetFirmware>(MouseModel(false)));
        all.push_back(std::make_unique<CommandSetFirmware>(MousepadModel()));
        all.push_back(std::make_unique<CommandSetFirmware>(HeadsetModel()));
        return all;
    }();
    if (size < 1) return 0;
    CommandSetFirmware& target = *firmware[data[0] % firmware.size()];
    // The rest is a run of reports, each prefixed by its length.
    size_t pos = 1;
    while (pos < size) {
        size_t length = data[pos++];
        if (length > size - pos) length = size - pos;
        target.OnOutputReport(data + pos, length);
        pos += length;
    }
    if (size > 2) target.RaiseEvent(static_cast<uint16_t>(data[size - 1] << 8 | data[size - 2]));
    target.Log().Clear();
    return 0;
}
