#pragma once
// The per-LED custom layer record of the device core (14 bytes per LED): the first four bytes
// hold the key's custom colour (red, green, blue, alpha as the profile stores it); the rest is
// kept zero for layers still to come.
#include "device/CDeviceCore.h"
#include "keyboard/light/LedColour.h"
#include "profile/RgbaColour.h"

inline RgbaColour LayerColour(const CDeviceCore::LayerRecord& record) {
    return RgbaColour{record[0], record[1], record[2], record[3]};
}

inline void SetLayerColour(CDeviceCore::LayerRecord& record, const RgbaColour& colour) {
    record[0] = colour.red;
    record[1] = colour.green;
    record[2] = colour.blue;
    record[3] = colour.alpha;
}

inline Rgb LayerRgb(const CDeviceCore::LayerRecord& record) {
    return Rgb{record[0], record[1], record[2]};
}
