#include "device/GameLightRule.h"

bool ApplyGameEvent(LightInfo& light, int kind, int effect, int effectCount, bool firstEvent) {
    if (!GameKindChangesLight(kind)) return false;
    if (effect < 0 || effect >= effectCount || effect > 0xFF) return false;
    // Whatever kind starts the game effect, the restore must find what the device showed.
    if (firstEvent) light.oldLedMode = light.mode;
    light.mode = static_cast<uint8_t>(effect);
    return true;
}

bool RestoreGameEffect(LightInfo& light, int effectCount) {
    if (light.oldLedMode >= effectCount) return false;
    light.mode = light.oldLedMode;
    return true;
}
