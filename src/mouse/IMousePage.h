#pragma once
// What the mouse's protocol half asks of the page that composes it. The page lives on the
// interface thread; the calls marked "any thread" come from an input thread and must be posted
// to the interface thread before they touch a widget.
#include <cstdint>

#include "device/PowerRecord.h"

class IMousePage {
public:
    virtual ~IMousePage() = default;

    // Loads the current profile file (the protocol's LoadFromProfile is its device part).
    virtual void LoadProfile() = 0;
    // Any thread: refresh every control from the device object.
    virtual void RefreshPage() = 0;
    // The light effect changed, or the mouse has just been read: (re)start the light preview,
    // clearing the reactive state first.
    virtual void RestartPreview() = 0;
    // Any thread: call OnDeviceSync on the interface thread after `delayMs`.
    virtual void ScheduleDeviceSync(int delayMs) = 0;
    // A power record was read; the main window receives PowerStatus (0xD01) with `status`.
    virtual void PowerStatus(const PowerRecord& record, uint8_t status) = 0;
    // After the connection read: each DPI slider runs 0 .. maxStage, each DPI edit accepts
    // 0 .. maxEditDpi.
    virtual void SetDpiRanges(int maxStage, int maxEditDpi) = 0;
    // Any thread: a key was pressed on the mouse while the reactive effect runs; every LED is
    // triggered in the reactive buffers.
    virtual void TriggerReactive() = 0;
};
