#pragma once
// The mouse as the light thread sees it: its light record with the effect numbered as the
// preview engine numbers the pictures every device shares (the mouse's own list differs), no
// host-streamed effects and no keys that light up when pressed.
#include "keyboard/ILightedDevice.h"
#include "mouse/CMouseDeviceProtocol.h"

// Mouse effect index (its light list) -> the preview's effect: colour cycle, breathing, static
// and blink, as the lighting of several devices is shared; the four-colour breathing and blink
// as the multicolour ones; anything the mouse draws on its own (custom, wave, reactive) as its
// colour standing still; off as off.
int MousePreviewEffect(int mouseEffect);

class CMouseLightSource final : public ILightedDevice {
public:
    explicit CMouseLightSource(CMouseDeviceProtocol& protocol) : m_protocol(protocol) {}
    LightInfo CurrentLight() const override {
        LightInfo light = m_protocol.CurrentLight();
        light.mode = static_cast<uint8_t>(MousePreviewEffect(light.mode));
        return light;
    }
    bool HostStreamed(int) const override { return false; }
    int StreamLeds() override { return 0; }
    int UiKeyAtPosition(int) const override { return -1; }
    bool KeyboardLayout() const override { return false; }

private:
    CMouseDeviceProtocol& m_protocol;
};
