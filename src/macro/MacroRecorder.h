#pragma once
// Turns captured key and button events into rows of the macro being edited: the delay of each
// row, the filters (a held key's repeats, a repeated mouse message, the click that stops the
// recording), the 4000-row cap, and where a row goes (append, before or after the selected
// row, or in place of its key). Delays come from the events' own times, so tests drive it
// with whatever times they like.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "macro/MacroEventList.h"

// How delays are taken (the values are the recording commands').
enum class MacroTimeMode : int { Measured = 1, Fixed = 2, NoDelay = 3 };
// Where recorded events go; the values are the hook modes that deliver them.
enum class MacroRecordPlace : int { Append = 4, Before = 8, After = 16, Replace = 32 };
enum class MacroMouseButton { Left, Right, Middle, Extra1, Extra2 };

struct MacroKeyCode {
    int type = 0;    // "Type": 9 a key, 10 a modifier
    int button = 0;  // "Button"
};
// A key's macro code from its set-1 scan code and extended flag; nothing for keys the key
// table does not know.
using MacroKeyLookup = std::function<std::optional<MacroKeyCode>(uint8_t scan, bool extended)>;

// "Button" of a mouse button event: 1 left, 2 right, 4 middle, 8 first extra, 16 second extra.
int MacroMouseButtonCode(MacroMouseButton button);

class MacroRecorder {
public:
    explicit MacroRecorder(MacroKeyLookup lookup) : lookup_(std::move(lookup)) {}

    // fixedDelay is the value taken in time mode Fixed (already clamped by the caller with
    // ClampFixedDelay). A recording starts with no previous event and fresh filters.
    void Start(MacroTimeMode mode, MacroRecordPlace place, uint32_t fixedDelay = 0);
    void Stop() { recording_ = false; }
    bool Recording() const { return recording_; }
    MacroTimeMode TimeMode() const { return mode_; }
    MacroRecordPlace Place() const { return place_; }

    // What an event changed in the list.
    struct Change {
        int row = -1;        // the row added or replaced
        int delayRow = -1;   // a row before it whose delay was set, or -1
        bool replaced = false;
    };
    // A key press or release at the server's time timeMs. Nothing when the event was dropped
    // (not recording, a repeat, a key the table lacks, the row cap, no selected row to insert
    // at or replace); a dropped event does not move the clock.
    std::optional<Change> OnKey(MacroEventList& list, uint8_t scan, bool extended, bool down,
                                uint32_t timeMs);
    // insideStopButton: a left press or release on the stop button, which is never recorded.
    std::optional<Change> OnButton(MacroEventList& list, MacroMouseButton button, bool down,
                                   bool insideStopButton, uint32_t timeMs);

private:
    std::optional<Change> Record(MacroEventList& list, const MacroKeyCode& code, bool down,
                                 uint32_t timeMs);

    MacroKeyLookup lookup_;
    bool recording_ = false;
    MacroTimeMode mode_ = MacroTimeMode::Measured;
    MacroRecordPlace place_ = MacroRecordPlace::Append;
    uint32_t fixedDelay_ = 0;
    uint32_t lastTime_ = 0;
    bool hasPrevious_ = false;
    // The filters: the key held down, and the last mouse message recorded.
    std::optional<std::pair<uint8_t, bool>> heldKey_;
    std::optional<std::pair<MacroMouseButton, bool>> lastMouse_;
};

// The fixed delay as the field gives it: its leading digits, clamped to 65535.
uint32_t ClampFixedDelay(std::string_view field);
