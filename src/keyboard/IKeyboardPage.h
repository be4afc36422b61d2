#pragma once
// What the keyboard's protocol half asks of the page that composes it. The page lives on the
// interface thread; the calls marked "any thread" come from an input thread and must be posted
// to the interface thread before they touch a widget.
#include <cstdint>

#include "device/PowerRecord.h"

class IKeyboardPage {
public:
    virtual ~IKeyboardPage() = default;

    // Loads the current profile (the protocol's LoadFromProfile is its device part).
    virtual void LoadProfile() = 0;
    // Any thread: refresh every control from the device object.
    virtual void RefreshPage() = 0;
    // The effect changed (or the custom effect was read again): restart the light preview.
    virtual void RestartPreview() = 0;
    // A device told us its profiles changed: reload the profile list before the next load.
    virtual void ReloadProfileList() = 0;
    // Any thread: call OnDeviceSync on the interface thread after `delayMs`.
    virtual void ScheduleDeviceSync(int delayMs) = 0;
    // A power record was read (battery, charge state, wireless flag, status, phone type);
    // the main window receives PowerStatus (0xD01) with `status`.
    virtual void PowerStatus(const PowerRecord& record, uint8_t status) = 0;
};
