/*
 * Keeps a macro's events as editable rows, each holding the event's styled JSON text and a
 * separate delay field text, plus a selected row index where -1 means none. While the user edits,
 * a field keeps only the typed digits. EventsForSave normalises each field, writes it back into
 * its event and returns the events. Move, delete and insert operations keep the selection on the
 * row they act on, and the Move* guards make sure MoveSelected only runs with a valid selection
 * and target.
 */
#include "macro/MacroEventList.h"

#include <algorithm>

#include "platform/sys/JsonFile.h"
#include "profile/JsonFields.h"

using namespace jsonfields;

namespace {

// The field's text for a stored delay: a text as it is (kept to what a field could hold), a
// number in decimal.
std::string FieldOfDelay(const Json::Value& delay) {
    if (delay.isString()) return DelayFieldInput(delay.asString());
    const int64_t n = Integer(delay);
    // A negative number gives "0", and one above kMaxMacroDelay gives that maximum.
    return std::to_string(std::clamp<int64_t>(n, 0, kMaxMacroDelay));
}

MacroRow RowOf(const Json::Value& event) {
    return {StyledJsonText(event), FieldOfDelay(Member(event, "Delay"))};
}

}  // namespace

std::string NormalisedDelayText(std::string_view field) {
    uint32_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        // Only leading digits count, and the value saturates at kMaxMacroDelay instead of
        // overflowing: "12a3" gives "12", and an empty field gives "0".
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), kMaxMacroDelay);
    }
    return std::to_string(value);
}

std::string DelayFieldInput(std::string_view typed) {
    std::string digits;
    for (char c : typed) {
        // Non-digits anywhere are dropped rather than ending the scan, so "1a2b3" becomes "123",
        // cut to kMaxDelayDigits digits.
        if (c < '0' || c > '9') continue;
        if (digits.size() == kMaxDelayDigits) break;
        digits.push_back(c);
    }
    return digits;
}

void MacroEventList::Load(const Json::Value& events) {
    // Clearing first resets the selection, and input that is not an array leaves the list empty.
    Clear();
    if (!events.isArray()) return;
    rows_.reserve(events.size());
    for (const Json::Value& e : events) rows_.push_back(RowOf(e));
}

void MacroEventList::Clear() {
    rows_.clear();
    selected_ = -1;
}

void MacroEventList::Select(int row) {
    // Any index outside the rows clears the selection instead of keeping the old one.
    selected_ = row >= 0 && static_cast<size_t>(row) < rows_.size() ? row : -1;
}

void MacroEventList::Insert(size_t at, const Json::Value& event) {
    // A position past the end appends; the selection index is not adjusted here.
    at = std::min(at, rows_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), RowOf(event));
}

Json::Value MacroEventList::Event(size_t row) const {
    if (row >= rows_.size()) return {};
    bool ok = false;
    Json::Value event = ParseJsonText(rows_[row].eventText, &ok);
    // Out-of-range rows and text that does not parse to an object both give a null value, which
    // callers test with isObject.
    return ok && event.isObject() ? event : Json::Value();
}

void MacroEventList::SetDelay(size_t row, const Json::Value& delay) {
    if (row >= rows_.size()) return;
    Json::Value event = Event(row);
    if (event.isObject()) {
        event["Delay"] = delay;
        rows_[row].eventText = StyledJsonText(event);
    }
    // The field is updated even when the event text does not parse.
    rows_[row].delayText = FieldOfDelay(delay);
}

void MacroEventList::SetDelayText(size_t row, std::string_view text) {
    if (row < rows_.size()) rows_[row].delayText = DelayFieldInput(text);
}

bool MacroEventList::ReplaceCode(size_t row, int type, int button) {
    Json::Value event = Event(row);
    // This also rejects an out-of-range row, since Event returns null for it.
    if (!event.isObject()) return false;
    event["Type"] = type;
    event["Button"] = button;
    rows_[row].eventText = StyledJsonText(event);
    return true;
}

bool MacroEventList::MoveSelected(size_t to) {
    const auto from = static_cast<size_t>(selected_);
    MacroRow row = std::move(rows_[from]);
    // The row is erased before it is inserted, so `to` indexes the shortened list: moving row 2 to
    // 3 of 5 puts it at index 3.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
    selected_ = static_cast<int>(to);
    return true;
}

bool MacroEventList::MoveUp() {
    if (selected_ <= 0) return false;
    return MoveSelected(static_cast<size_t>(selected_) - 1);
}

bool MacroEventList::MoveDown() {
    if (selected_ < 0 || static_cast<size_t>(selected_) + 1 >= rows_.size()) return false;
    return MoveSelected(static_cast<size_t>(selected_) + 1);
}

bool MacroEventList::MoveToTop() {
    if (selected_ <= 0) return false;
    return MoveSelected(0);
}

bool MacroEventList::MoveToBottom() {
    if (selected_ < 0 || static_cast<size_t>(selected_) + 1 >= rows_.size()) return false;
    return MoveSelected(rows_.size() - 1);
}

bool MacroEventList::DeleteSelected() {
    if (selected_ < 0) return false;
    rows_.erase(rows_.begin() + selected_);
    // Deleting the last row selects the new last row, and deleting the only row leaves -1.
    if (static_cast<size_t>(selected_) >= rows_.size()) selected_ = static_cast<int>(rows_.size()) - 1;
    return true;
}

void MacroEventList::DeleteAll() {
    Clear();
}

void MacroEventList::InsertAfterSelection(const Json::Value& event) {
    // With no selection the event goes to the top; either way the new row becomes the selection.
    const size_t at = selected_ < 0 ? 0 : static_cast<size_t>(selected_) + 1;
    Insert(at, event);
    selected_ = static_cast<int>(at);
}

Json::Value MacroEventList::EventsForSave() {
    Json::Value events(Json::arrayValue);
    for (MacroRow& row : rows_) {
        bool ok = false;
        Json::Value event = ParseJsonText(row.eventText, &ok);
        // A row whose text does not parse is left out of the result but stays in the list.
        if (!ok || !event.isObject()) continue;
        row.delayText = NormalisedDelayText(row.delayText);
        // The saved delay is decimal text, the same form MakeMacroEvent writes.
        event["Delay"] = row.delayText;
        row.eventText = StyledJsonText(event);
        events.append(std::move(event));
    }
    return events;
}
