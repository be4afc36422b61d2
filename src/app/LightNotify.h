#pragma once
// Which notifications of the shared light control are a lighting change, for every page that
// carries one: the effect combos, the brightness and speed sliders, the direction, multicolour
// and preset colour options, the palette, and the colour edits (shown while typed, applied on
// leaving them or Return).
#include <QString>

#include "controls/CLightControlUI.h"
#include "profile/LightInfo.h"
#include "ui/UIDefs.h"

enum class LightNotifyKind {
    None,      // not the light control's
    Show,      // the control shows it; nothing is applied yet
    Apply,     // the control takes it, then the page applies the record
};

LightNotifyKind ClassifyLightNotify(const TNotifyUI& msg, const QString& name);
// Whether a lighting change made on a page ends that device's synchronised lighting: the
// effect, brightness, speed, palette, typed colour, multicolour and direction do; a preset
// colour, a custom effect, a second effect group and the custom key colours do not.
bool ClearsSynchronisation(const TNotifyUI& msg, const QString& name);

// The light control's record and the device's light record are the same 14 bytes.
LightInfo LightOfRecord(const CLightControlUI::Record& record);
CLightControlUI::Record RecordOfLight(const LightInfo& light);
