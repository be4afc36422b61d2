#pragma once
// The device core keeps the light record as its 14 raw bytes (it knows no profile types);
// every device's protocol half reads and writes it as a LightInfo through these.
#include <cstring>

#include "device/CDeviceCore.h"
#include "profile/LightInfo.h"

static_assert(sizeof(LightInfo) == CDeviceCore::kLightInfoSize);

inline LightInfo CoreLight(const CDeviceCore& core) {
    const CDeviceCore::LightInfoRecord record = core.GetLightInfo();
    LightInfo light;
    std::memcpy(&light, record.data(), sizeof light);
    return light;
}

inline void SetCoreLight(CDeviceCore& core, const LightInfo& light) {
    CDeviceCore::LightInfoRecord record;
    std::memcpy(record.data(), &light, sizeof light);
    core.SetLightInfo(record);
}
