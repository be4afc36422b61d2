/*
 * Converts the light block between the device's encoding and the program's mirror, and puts a
 * light record into the mirror. A read block goes through MirrorOfReadBlock, the mirror goes back
 * through WireOfMirror, and PutLight sets only the seven light fields in between.
 */
#include "mousepad/PadLightBlock.h"

#include <algorithm>

using namespace padblock;

PadBlock MirrorOfReadBlock(std::span<const uint8_t> read, const PadBlock& previous,
                           std::span<const int32_t> effectCodes) {
    PadBlock mirror{};
    // A short read leaves the rest of the mirror zero; a 30-byte read keeps only its first 21
    // bytes.
    std::copy_n(read.begin(), std::min(read.size(), kPadBlockSize), mirror.begin());
    const auto code = std::find(effectCodes.begin(), effectCodes.end(), int32_t{mirror[kEffect]});
    // An unknown code keeps the previous index: with codes {3, 7, 9}, read code 7 gives index 1,
    // and code 5 keeps what the previous mirror had.
    mirror[kEffect] = code != effectCodes.end()
                          ? static_cast<uint8_t>(code - effectCodes.begin())
                          : previous[kEffect];
    // Wire speed 1 becomes 3; wire 6 clamps to 4 and becomes 0.
    mirror[kSpeed] = static_cast<uint8_t>(kPadSlowest - std::min(mirror[kSpeed], kPadSlowest));
    return mirror;
}

PadBlock WireOfMirror(const PadBlock& mirror, std::span<const int32_t> effectCodes) {
    PadBlock wire = mirror;
    if (mirror[kEffect] < effectCodes.size())
        wire[kEffect] = static_cast<uint8_t>(effectCodes[mirror[kEffect]]);
    // The same flip undoes itself for 0-4, so mirror speed 3 goes out as 1.
    wire[kSpeed] = static_cast<uint8_t>(kPadSlowest - std::min(mirror[kSpeed], kPadSlowest));
    return wire;
}

void PutLight(PadBlock& mirror, const LightInfo& light) {
    mirror[kEffect] = light.mode;
    mirror[kBrightness] = light.brightness;
    mirror[kSpeed] = light.speed;
    mirror[kMultiColour] = light.multiColor;
    mirror[kRed] = light.red;
    mirror[kGreen] = light.green;
    mirror[kBlue] = light.blue;
}
