#pragma once
// What the light thread needs of a lighted device's protocol half: its light record, how a
// frame of the host-driven effects reaches it, and (for the keyboard's reactive effects) which
// UI key sits at one of its key positions. The keyboard implements it; the mouse, mousepad
// and headset do too, so one thread serves them all.
#include <array>

#include "profile/LightInfo.h"

class ILightedDevice {
public:
    virtual ~ILightedDevice() = default;
    virtual LightInfo CurrentLight() const = 0;
    // Effects whose frames the host computes and streams (the device shows nothing else then).
    virtual bool HostStreamed(int effect) const = 0;
    // Sends the LED colour records as they are now; the report result (1 sent).
    virtual int StreamLeds() = 0;
    // The UI key at a device key position, -1 when none (or the device has no keys).
    virtual int UiKeyAtPosition(int position) const = 0;
    // LED i is UI key i, placed as on the keyboard (the pictures that move across keys).
    virtual bool KeyboardLayout() const = 0;
    // Ticks between preview steps for speed 0-4 when the device paces every effect alike;
    // null when each effect keeps its own pace.
    virtual const std::array<int, 5>* SpeedPeriods() const { return nullptr; }
};
