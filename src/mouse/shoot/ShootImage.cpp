/*
 * Turns pattern files into the byte image the mouse takes. ShootDeviceEvents converts one file's
 * "Events" array into device events, and BuildShootImage lays out the four guns' event lists
 * behind a header and an offset table. Both cut each gun to kMaxShootEvents, so the length
 * computed first always matches the bytes written.
 */
#include "mouse/shoot/ShootImage.h"

#include <algorithm>

#include "profile/JsonFields.h"

namespace {

void Put16(std::vector<uint8_t>& image, size_t at, size_t value) {
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

size_t Kept(const std::vector<MacroDeviceEvent>& events) {
    return std::min(events.size(), kMaxShootEvents);
}

}  // namespace

std::vector<MacroDeviceEvent> ShootDeviceEvents(const Json::Value& file) {
    std::vector<MacroDeviceEvent> out;
    const Json::Value& events = jsonfields::Member(file, "Events");
    if (!events.isArray()) return out;
    const Json::ArrayIndex count =
        std::min<Json::ArrayIndex>(events.size(), static_cast<Json::ArrayIndex>(kMaxShootEvents));
    out.reserve(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) out.push_back(MacroEventToDevice(events[i]));
    return out;
}

std::vector<uint8_t> BuildShootImage(const ShootGunEvents& guns) {
    size_t length = kShootImageHeaderSize + 2 * kShootGunCount;
    // Each gun adds a 4-byte count header and 4 bytes per kept event; for example, guns of 6, 0, 0
    // and 0 events give 24 + 28 + 4 + 4 + 4 = 64 bytes.
    for (const auto& events : guns) length += 4 + 4 * Kept(events);

    std::vector<uint8_t> image(length, 0);
    Put16(image, 0, 0x55AA);
    // This fits in 16 bits because every gun is cut to kMaxShootEvents, which keeps the image at
    // 2920 bytes or less.
    Put16(image, 2, length);
    Put16(image, 4, kShootGunCount);
    size_t at = kShootImageHeaderSize + 2 * kShootGunCount;
    for (int gun = 0; gun < kShootGunCount; ++gun) {
        const auto& events = guns[static_cast<size_t>(gun)];
        const size_t count = Kept(events);
        Put16(image, kShootImageHeaderSize + 2 * static_cast<size_t>(gun), at);
        // Bytes at+2 and at+3 stay 0 as the reserved pair.
        Put16(image, at, count);
        at += 4;
        for (size_t i = 0; i < count; ++i, at += 4)
            std::copy(events[i].begin(), events[i].end(), image.begin() + static_cast<long>(at));
    }
    return image;
}
