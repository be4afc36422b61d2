#pragma once
// The mousepad and the headset as the light thread sees them: their light record with the
// effect numbered as the preview engine numbers the pictures (the devices' own list differs),
// every effect paced by the strip's periods, no keys. The headset shows only what the host
// sends it, so all its effects count as host-streamed and its preview never rests; its frames
// go out on the page's preview tick, not from the light thread.
#include <array>

#include "keyboard/ILightedDevice.h"
#include "mousepad/CPadDeviceProtocol.h"

// Strip effect index (the mousepad's and the headset's light list) -> the preview's effect:
// 0 wave, 1 spectrum, 2 breathing, 3 static, 4 flash, 6 flow, 7 ripple, 8 off; 5 and any other
// index runs the effect sequence.
int PadPreviewEffect(int padEffect);

// Ticks between steps for speed 0-4.
inline constexpr std::array<int, 5> kPadSpeedPeriods = {8, 6, 4, 2, 1};

class CPadLightSource final : public ILightedDevice {
public:
    CPadLightSource(CPadDeviceProtocol& protocol, bool streamsEverything)
        : m_protocol(protocol), m_streams(streamsEverything) {}
    LightInfo CurrentLight() const override {
        LightInfo light = m_protocol.CurrentLight();
        light.mode = static_cast<uint8_t>(PadPreviewEffect(light.mode));
        return light;
    }
    bool HostStreamed(int) const override { return m_streams; }
    int StreamLeds() override { return 0; }
    int UiKeyAtPosition(int) const override { return -1; }
    bool KeyboardLayout() const override { return false; }
    const std::array<int, 5>* SpeedPeriods() const override { return &kPadSpeedPeriods; }

private:
    CPadDeviceProtocol& m_protocol;
    bool m_streams;
};
