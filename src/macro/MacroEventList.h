#pragma once
// The event rows of the macro being edited, without any widget: each row keeps its event as
// styled JSON text (what the list row carries) and the text of its delay field, and the list
// keeps which row is selected. The macro editor mirrors it row for row; the recorder adds to it.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Recording stops adding rows at this many (inserting from the menu does not count them).
inline constexpr size_t kMaxRecordedRows = 4000;
inline constexpr uint32_t kMaxMacroDelay = 65535;
// A delay field takes digits only, at most this many.
inline constexpr size_t kMaxDelayDigits = 6;

struct MacroRow {
    std::string eventText;  // the event, styled JSON
    std::string delayText;  // the delay field
};

// The saved form of a delay field's text: its leading digits as a number clamped to
// 0-65535, "0" when there are none ("" -> "0", "99999" -> "65535").
std::string NormalisedDelayText(std::string_view field);
// What a delay field keeps of typed text: digits only, the first six of them.
std::string DelayFieldInput(std::string_view typed);

class MacroEventList {
public:
    // One row per element of "Events", in order, nothing selected. The delay field shows the
    // event's "Delay", whether the file kept it as text or as a number.
    void Load(const Json::Value& events);
    void Clear();

    const std::vector<MacroRow>& Rows() const { return rows_; }
    size_t Size() const { return rows_.size(); }
    // -1 when nothing is selected.
    int Selected() const { return selected_; }
    // Selects row `row`; anything outside the list clears the selection.
    void Select(int row);

    // A row for the event at `at` (clamped to the end); the selection is not changed.
    void Insert(size_t at, const Json::Value& event);
    // The event of row `row` as stored (null when its text does not parse to an object).
    Json::Value Event(size_t row) const;
    // Sets the row's "Delay" (a number or a text) and its field.
    void SetDelay(size_t row, const Json::Value& delay);
    // The field as the user left it (digits only, at most six).
    void SetDelayText(size_t row, std::string_view text);
    // Gives the row another key or button; "Action" and "Delay" stay. False for a row that is
    // not there or does not parse.
    bool ReplaceCode(size_t row, int type, int button);

    // The editor's commands on the selected row; each returns false and changes nothing when
    // it does not apply (no selection; up and to-top on the first row; down and to-bottom on
    // the last). A moved row stays selected.
    bool MoveUp();
    bool MoveDown();
    bool MoveToTop();
    bool MoveToBottom();
    // The row after a deleted one is selected, else the one before it.
    bool DeleteSelected();
    void DeleteAll();
    // Inserts after the selected row, or first when nothing is selected, and selects it.
    void InsertAfterSelection(const Json::Value& event);

    // The events to save, in row order: a row whose text does not parse to an object is left
    // out; "Delay" is the field's normalised text (also written back into the field), and
    // each row's text is rewritten from the event saved.
    Json::Value EventsForSave();

private:
    bool MoveSelected(size_t to);

    std::vector<MacroRow> rows_;
    int selected_ = -1;
};
