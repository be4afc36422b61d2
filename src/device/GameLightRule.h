#pragma once
// What a game event does to a device's light record, and how the record comes back when the
// game effect ends. The effect the device showed is kept in the record's "OldLedmode" byte, as
// it was (0 and effects above 20 included), by the first event of a game effect whatever its
// kind, and only by that one: a second event within the effect's time must not make the game
// effect the one to return to.
#include "profile/LightInfo.h"

// Game event kinds that change the light (others only restart the effect's timer).
inline bool GameKindChangesLight(int kind) { return kind >= 0 && kind <= 2; }

// The record during the game effect. `effectCount`: the device's effects; an effect outside
// them gives false and the record unchanged (the event is ignored). `firstEvent`: no game
// effect is running on the device yet.
bool ApplyGameEvent(LightInfo& light, int kind, int effect, int effectCount, bool firstEvent);
// The record after the game effect: the kept effect back in place. False (record unchanged)
// when the kept effect is not one of the device's.
bool RestoreGameEffect(LightInfo& light, int effectCount);
