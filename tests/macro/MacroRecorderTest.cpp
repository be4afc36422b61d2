// The recorder on a clock of the test's own: every event carries the time the test gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/MacroKeys.h"
#include "macro/MacroEvent.h"
#include "macro/MacroRecorder.h"
#include "platform/sys/JsonFile.h"

namespace {

// Scan codes used below; kUnknown is one that MacroKeyOfScanCode yields no row for, as the
// dropped-event test shows.
constexpr uint8_t kA = 0x1E, kB = 0x30, kCtrl = 0x1D, kUnknown = 0x55;
using enum MacroMouseButton;

// A row as "down 9:4 d=120" ("d=#0" when the delay is the number 0), from the stored text.
std::string Describe(const MacroEventList& list, size_t row) {
    // Delay may be stored as a string or a number; "#" marks a number, so "d=#0" is a row whose
    // delay is the numeric 0, and " (field differs)" flags a row whose edit field disagrees with
    // the stored text.
    const Json::Value e = list.Event(row);
    const Json::Value& d = e["Delay"];
    const std::string delay = d.isString() ? d.asString() : std::to_string(d.asInt());
    return e["Action"].asString() + " " + std::to_string(e["Type"].asInt()) + ":" +
           std::to_string(e["Button"].asInt()) + " d=" + (d.isString() ? "" : "#") + delay +
           (list.Rows()[row].delayText == delay ? "" : " (field differs)");
}
std::vector<std::string> Rows(const MacroEventList& list) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < list.Size(); ++i) rows.push_back(Describe(list, i));
    return rows;
}

// Pairs an event list with a recorder that maps scan codes through MacroKeyOfScanCode; Key and
// Button report whether the event produced a row.
struct Recording {
    MacroEventList list;
    MacroRecorder recorder{MacroKeyOfScanCode};
    bool Key(uint8_t scan, bool down, uint32_t t, bool ext = false) {
        return recorder.OnKey(list, scan, ext, down, t).has_value();
    }
    bool Button(MacroMouseButton b, bool down, uint32_t t, bool onStop = false) {
        return recorder.OnButton(list, b, down, onStop, t).has_value();
    }
};

TEST(MacroRecorder, DelaysFollowTheTimeModes) {
    struct Case {
        const char* name;
        MacroTimeMode mode;
        uint32_t fixed;
        std::vector<uint32_t> times;  // A down, A up, B down at these times
        std::vector<std::string> rows;
    } cases[] = {
        {"measured", MacroTimeMode::Measured, 0, {1000, 1120, 1125},
         {"down 9:4 d=120", "up 9:4 d=5", "down 9:5 d=0"}},
        {"fixed 50", MacroTimeMode::Fixed, 50, {1000, 1120, 9000},
         {"down 9:4 d=#0", "up 9:4 d=50", "down 9:5 d=50"}},
        {"no delay", MacroTimeMode::NoDelay, 0, {1000, 1120, 9000},
         {"down 9:4 d=0", "up 9:4 d=0", "down 9:5 d=0"}},
        {"70 s pause", MacroTimeMode::Measured, 0, {1000, 71000, 71001},
         {"down 9:4 d=65535", "up 9:4 d=1", "down 9:5 d=0"}},
        {"server clock wraps", MacroTimeMode::Measured, 0, {0xFFFFFFF0u, 0x10, 0x20},
         {"down 9:4 d=32", "up 9:4 d=16", "down 9:5 d=0"}},
    };
    for (const Case& c : cases) {
        Recording r;
        r.recorder.Start(c.mode, MacroRecordPlace::Append, c.fixed);
        r.Key(kA, true, c.times[0]);
        // Right after the first event, its delay is the number 0 in every mode.
        ASSERT_EQ(Rows(r.list), std::vector<std::string>{"down 9:4 d=#0"}) << c.name;
        r.Key(kA, false, c.times[1]);
        r.Key(kB, true, c.times[2]);
        // Measured delays are the gap to the next event (1120 - 1000 = 120, 1125 - 1120 = 5), with
        // "0" on the newest row; fixed mode leaves the first row at numeric 0 and gives later rows
        // "50" whatever the times; a 70000 ms gap is capped at 65535; across a clock wrap the gap
        // is taken modulo 2^32, so 0x10 - 0xFFFFFFF0 = 32.
        EXPECT_EQ(Rows(r.list), c.rows) << c.name;
        // The selection follows the newest row, index 2.
        EXPECT_EQ(r.list.Selected(), 2) << c.name;
    }
}

TEST(MacroRecorder, PressAndReleaseOfOneKeyAlone) {
    // The release is the last row: its pause is not known yet, so it is "0".
    Recording r;
    r.recorder.Start(MacroTimeMode::Measured, MacroRecordPlace::Append);
    r.Key(kA, true, 500);
    r.Key(kA, false, 620);
    // 620 - 500 gives the press its 120.
    EXPECT_EQ(Rows(r.list), (std::vector<std::string>{"down 9:4 d=120", "up 9:4 d=0"}));
}

TEST(MacroRecorder, DroppedEventsAddNoRowAndKeepTheWholePause) {
    Recording r;
    r.recorder.Start(MacroTimeMode::Measured, MacroRecordPlace::Append);
    EXPECT_TRUE(r.Key(kA, true, 0));
    EXPECT_FALSE(r.Key(kA, true, 30));  // a held key repeats
    EXPECT_FALSE(r.Key(kA, true, 60));
    EXPECT_TRUE(r.Key(kA, false, 100));
    EXPECT_TRUE(r.Button(Left, true, 200));
    EXPECT_FALSE(r.Button(Left, true, 250));      // the same mouse message again
    EXPECT_FALSE(r.Key(kUnknown, true, 260));     // a key the table lacks
    EXPECT_FALSE(r.Button(Left, false, 270, true));  // the release on the stop button
    EXPECT_TRUE(r.Button(Right, true, 500, true));   // only the left button is the stop click
    EXPECT_TRUE(r.Button(Left, false, 650));
    // Dropped events neither add rows nor restart the gap: A down 0 to 100, A up 100 to 200, Left
    // down 200 to 500 over the drops at 250, 260 and 270, Right down 500 to 650, and the newest
    // row "0".
    EXPECT_EQ(Rows(r.list), (std::vector<std::string>{"down 9:4 d=100", "up 9:4 d=100",
                                                      "down 1:1 d=300", "down 1:2 d=150",
                                                      "up 1:1 d=0"}));
    // Released and pressed again: a new press, not a repeat.
    EXPECT_TRUE(r.Key(kA, true, 700));
    r.recorder.Stop();
    EXPECT_FALSE(r.Key(kB, true, 800));
    // After Stop, events add nothing, so the count stays at the six rows recorded.
    EXPECT_EQ(r.list.Size(), 6u);
}

TEST(MacroRecorder, KeysAndButtonsTakeTheirCodes) {
    struct Case {
        uint8_t scan;
        bool extended;
        const char* row;
    } keys[] = {
        {kCtrl, false, "down 10:1 d=#0"},   // left Ctrl: a modifier with its bit
        {kCtrl, true, "down 10:16 d=#0"},   // right Ctrl
        {0x1E, false, "down 9:4 d=#0"},     // A
        {0x4D, true, "down 9:79 d=#0"},     // Right arrow
        {0x4D, false, "down 9:94 d=#0"},    // keypad 6: the same scan code, not extended
        {0x3A, false, "down 9:57 d=#0"},    // Caps Lock is recorded
    };
    // Each key gets a fresh recorder; type 10 rows carry a modifier bit, type 9 rows a key code,
    // and the extended flag separates keys that share a scan code.
    for (const Case& c : keys) {
        Recording r;
        r.recorder.Start(MacroTimeMode::NoDelay, MacroRecordPlace::Append);
        ASSERT_TRUE(r.Key(c.scan, true, 0, c.extended)) << c.row;
        EXPECT_EQ(Rows(r.list)[0], c.row);
    }
    Recording r;
    r.recorder.Start(MacroTimeMode::NoDelay, MacroRecordPlace::Append);
    for (MacroMouseButton b : {Left, Right, Middle, Extra1, Extra2}) r.Button(b, true, 0);
    std::vector<int> codes;
    for (size_t i = 0; i < r.list.Size(); ++i) codes.push_back(r.list.Event(i)["Button"].asInt());
    // Mouse rows are type 1, with Left through Extra2 mapped to 1, 2, 4, 8 and 16.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 4, 8, 16}));
}

TEST(MacroRecorder, StopsAddingAt4000Rows) {
    Recording r;
    Json::Value events(Json::arrayValue);
    // Preloads kMaxRecordedRows - 1 rows of alternating A press and release, leaving room for one
    // more.
    for (size_t i = 0; i + 1 < kMaxRecordedRows; ++i)
        events.append(MakeMacroEvent(i % 2 == 0, 4, 0, kMacroEventKey));
    r.list.Load(events);
    r.recorder.Start(MacroTimeMode::Measured, MacroRecordPlace::Append);
    EXPECT_TRUE(r.Key(kA, true, 1000));   // row 4000
    EXPECT_FALSE(r.Key(kA, false, 1200));  // the 4001st
    EXPECT_FALSE(r.Button(Left, true, 1300));
    EXPECT_EQ(r.list.Size(), kMaxRecordedRows);
    // The release that would have measured the last row's pause was dropped, so that row keeps
    // "0".
    EXPECT_EQ(r.list.Rows().back().delayText, "0");
}

TEST(MacroRecorder, InsertsBeforeAndAfterTheSelectedRowAndReplacesItsKey) {
    // Loads A down with delay 7 and A up with delay 9, selects a row (-1 for none) and starts
    // recording at the given place.
    auto start = [](Recording& r, MacroRecordPlace place, int selected) {
        Json::Value events(Json::arrayValue);
        events.append(MakeMacroEvent(true, 4, 7, kMacroEventKey));    // A down "7"
        events.append(MakeMacroEvent(false, 4, 9, kMacroEventKey));   // A up "9"
        r.list.Load(events);
        r.list.Select(selected);
        r.recorder.Start(MacroTimeMode::Measured, place);
    };
    {
        SCOPED_TRACE("before");
        Recording r;
        start(r, MacroRecordPlace::Before, 1);
        r.Key(kB, true, 100);
        r.Key(kB, false, 130);
        // The new rows carry their measured gap (130 - 100 = 30) and "0" on the last one, while
        // the existing rows keep 7 and 9.
        EXPECT_EQ(Rows(r.list), (std::vector<std::string>{"down 9:4 d=7", "down 9:5 d=30",
                                                          "up 9:5 d=0", "up 9:4 d=9"}));
        EXPECT_EQ(r.list.Selected(), 3);  // the row that was selected
    }
    {
        SCOPED_TRACE("after");
        Recording r;
        start(r, MacroRecordPlace::After, 0);
        r.Key(kB, true, 100);
        r.Key(kB, false, 130);
        EXPECT_EQ(Rows(r.list), (std::vector<std::string>{"down 9:4 d=7", "down 9:5 d=30",
                                                          "up 9:5 d=0", "up 9:4 d=9"}));
        EXPECT_EQ(r.list.Selected(), 2);  // the new row
    }
    {
        SCOPED_TRACE("replace");
        Recording r;
        start(r, MacroRecordPlace::Replace, 1);
        // Starting again switches to no-delay mode, still replacing.
        r.recorder.Start(MacroTimeMode::NoDelay, MacroRecordPlace::Replace);
        EXPECT_TRUE(r.Button(Middle, true, 100));
        // Replace rewrites the selected row's type and button (Middle is 1:4) but keeps its action
        // "up" and delay "9", though the click was a press.
        EXPECT_EQ(Rows(r.list), (std::vector<std::string>{"down 9:4 d=7", "up 1:4 d=9"}));
    }
    for (MacroRecordPlace place :
         {MacroRecordPlace::Before, MacroRecordPlace::After, MacroRecordPlace::Replace}) {
        Recording r;
        start(r, place, -1);  // nothing selected: nothing happens
        // Before, After and Replace all need a selected row; without one the event is refused and
        // the list keeps its two rows.
        EXPECT_FALSE(r.Key(kB, true, 100));
        EXPECT_EQ(r.list.Size(), 2u);
    }
}

TEST(MacroRecorder, FixedDelayIsClampedAsTheFieldGivesIt) {
    EXPECT_EQ(ClampFixedDelay("50"), 50u);
    EXPECT_EQ(ClampFixedDelay(""), 0u);
    EXPECT_EQ(ClampFixedDelay("999999"), 65535u);
    // Reads leading digits ("12ab" gives 12), treats empty text as 0 and caps at 65535.
    EXPECT_EQ(ClampFixedDelay("12ab"), 12u);
}

}  // namespace
