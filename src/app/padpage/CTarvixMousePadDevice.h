#pragma once
// The mousepad's device object and page: the mousepad drawn with its fifteen LEDs round its
// edge ("light_" N in "mousepad_device_key_light"), its profile list and its light control.
#include "app/padpage/CLightBlockDevice.h"
#include "profile/CBasicProfiledata.h"

class CTarvixMousePadDevice : public CLightBlockDevice {
public:
    // Row of the mousepad in "default_light.json".
    static constexpr int kLightKind = 2;

    CTarvixMousePadDevice() : CLightBlockDevice(kLightKind, false, "mousepad") {}
    QString GetClass() const override { return QStringLiteral("TarvixMousePadDevice"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("TarvixMousePadDevice")) return this;
        return CLightBlockDevice::GetInterface(name);
    }
    CBasicProfiledata& Profile() override { return m_profile; }

private:
    CBasicProfiledata m_profile;
};
