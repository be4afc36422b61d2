/*
 * Filters captured input and turns what remains into rows of a MacroEventList. OnKey and OnButton
 * drop repeats and the stop click, map the input to a type and button, and pass it to Record.
 * Record picks the row position from place_, works out the pause since the previous accepted
 * event, and inserts or replaces a row. Start resets the timing and the filters.
 */
#include "macro/MacroRecorder.h"

#include <algorithm>

#include "macro/MacroEvent.h"

int MacroMouseButtonCode(MacroMouseButton button) {
    switch (button) {
        case MacroMouseButton::Left: return 1;
        case MacroMouseButton::Right: return 2;
        case MacroMouseButton::Middle: return 4;
        case MacroMouseButton::Extra1: return 8;
        case MacroMouseButton::Extra2: return 16;
    }
    return 0;
}

uint32_t ClampFixedDelay(std::string_view field) {
    // E.g. "99999" normalises to "65535" and "" to "0", so stoul gets only digits in range.
    return static_cast<uint32_t>(std::stoul(NormalisedDelayText(field)));
}

void MacroRecorder::Start(MacroTimeMode mode, MacroRecordPlace place, uint32_t fixedDelay) {
    recording_ = true;
    mode_ = mode;
    place_ = place;
    fixedDelay_ = std::min(fixedDelay, kMaxMacroDelay);
    hasPrevious_ = false;
    lastTime_ = 0;
    heldKey_.reset();
    lastMouse_.reset();
}

std::optional<MacroRecorder::Change> MacroRecorder::OnKey(MacroEventList& list, uint8_t scan,
                                                          bool extended, bool down,
                                                          uint32_t timeMs) {
    if (!recording_) return std::nullopt;
    const std::pair<uint8_t, bool> key{scan, extended};
    if (down) {
        // A press of another key replaces the held one; a release of a key that is not held leaves
        // it.
        if (heldKey_ == key) return std::nullopt;  // the key's auto-repeat
        heldKey_ = key;
    } else if (heldKey_ == key) {
        heldKey_.reset();
    }
    // The filter is updated before the lookup, so a key the table lacks still counts as held.
    const std::optional<MacroKeyCode> code = lookup_ ? lookup_(scan, extended) : std::nullopt;
    if (!code) return std::nullopt;
    return Record(list, *code, down, timeMs);
}

std::optional<MacroRecorder::Change> MacroRecorder::OnButton(MacroEventList& list,
                                                             MacroMouseButton button, bool down,
                                                             bool insideStopButton,
                                                             uint32_t timeMs) {
    if (!recording_) return std::nullopt;
    const std::pair<MacroMouseButton, bool> message{button, down};
    if (lastMouse_ == message) return std::nullopt;
    if (button == MacroMouseButton::Left && insideStopButton) return std::nullopt;
    const std::optional<Change> change =
        Record(list, {kMacroEventMouseButton, MacroMouseButtonCode(button)}, down, timeMs);
    // The filter moves only when a row was recorded, so a dropped message does not block the next
    // identical one.
    if (change) lastMouse_ = message;
    return change;
}

std::optional<MacroRecorder::Change> MacroRecorder::Record(MacroEventList& list,
                                                           const MacroKeyCode& code, bool down,
                                                           uint32_t timeMs) {
    const int selected = list.Selected();
    if (place_ == MacroRecordPlace::Replace) {
        // Replacing keeps the clock: lastTime_ and hasPrevious_ are untouched.
        if (selected < 0 || !list.ReplaceCode(static_cast<size_t>(selected), code.type, code.button))
            return std::nullopt;
        return Change{selected, -1, true};
    }
    if (list.Size() >= kMaxRecordedRows) return std::nullopt;
    size_t at = list.Size();
    if (place_ != MacroRecordPlace::Append) {
        if (selected < 0) return std::nullopt;
        // E.g. with row 2 selected, Before inserts at 2 and pushes that row down; After inserts at
        // 3.
        at = static_cast<size_t>(selected) + (place_ == MacroRecordPlace::After ? 1 : 0);
    }

    // The pause since the previous recorded event: its row's delay.
    uint32_t pause = 0;
    // Unsigned subtraction: times 4294967290 then 10 give 16; a 70000 ms gap is cut to 65535.
    if (mode_ == MacroTimeMode::Measured && hasPrevious_)
        pause = std::min<uint32_t>(timeMs - lastTime_, kMaxMacroDelay);  // wraps like the clock
    lastTime_ = timeMs;

    Json::Value event = MakeMacroEvent(down, code.button, 0, code.type);
    Change change;
    change.row = static_cast<int>(at);
    // In Measured and NoDelay modes a later row keeps the "Delay" that MakeMacroEvent gave it; the
    // pause goes to the row before.
    if (list.Size() == 0)
        event["Delay"] = 0;  // the only row: a number, as a fresh recording stores it
    else if (mode_ == MacroTimeMode::Fixed)
        event["Delay"] = std::to_string(fixedDelay_);
    list.Insert(at, event);
    // A pause is the wait after an event, so it is set on the previous row; NoDelay also comes
    // here, with pause 0. Inserting at row 0 sets no delay.
    if (mode_ != MacroTimeMode::Fixed && hasPrevious_ && at > 0) {
        list.SetDelay(at - 1, std::to_string(pause));
        change.delayRow = static_cast<int>(at) - 1;
    }
    hasPrevious_ = true;
    // Before: the row that was selected stays selected; otherwise the new row is.
    list.Select(place_ == MacroRecordPlace::Before ? selected + 1 : static_cast<int>(at));
    return change;
}
