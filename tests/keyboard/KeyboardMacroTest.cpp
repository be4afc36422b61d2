// The macro image on the keyboard: its bytes, the memory check and the results the page acts
// on.
#include <gtest/gtest.h>

#include "KeyboardRig.h"
#include "device/ReportCommands.h"
#include "keyboard/KeyAssignmentApply.h"
#include "keyboard/KeyMaps.h"
#include "keyboard/KeyTableUpload.h"
#include "keyboard/MacroImage.h"
#include "macro/MacroFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// `count` events alternating down and up of key `button`, 10 ms apart.
Json::Value Events(int count, int button) {
    Json::Value events(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        events.append(MakeMacroEvent(i % 2 == 0, button, 10, kMacroEventKey));
    }
    return events;
}

struct MacroRig : KeyboardRig {
    // Macros named m0, m1, ... with the given event counts.
    explicit MacroRig(const std::vector<int>& eventCounts) {
        std::vector<MacroListEntry> list;
        for (size_t i = 0; i < eventCounts.size(); ++i) {
            const std::string guid = "guid" + std::to_string(i);
            list.push_back({"m" + std::to_string(i), guid});
            EXPECT_TRUE(WriteMacroFile(folder, guid, list.back().name,
                                       Events(eventCounts[i], 0x04 + static_cast<int>(i))));
        }
        EXPECT_TRUE(WriteMacroList(folder, list));
        EXPECT_TRUE(protocol->InitialRead());
    }
};

TEST(KeyboardMacros, ImageBytesInSlotOrder) {
    MacroRig rig({2, 1, 4});
    // Slots: macro 2, then macro 0.
    ASSERT_EQ(rig.protocol->WriteMacros({2, 0}), 0);
    const Bytes memory = rig.Firmware().MacroMemory();
    const size_t length = 16 + 6 * 2 + 4 * (4 + 2);
    const MacroDeviceEvent down = MacroEventToDevice(MakeMacroEvent(true, 0x06, 10, 9));
    const MacroDeviceEvent up = MacroEventToDevice(MakeMacroEvent(false, 0x06, 10, 9));
    Bytes want = {
        0xAA, 0x55, static_cast<uint8_t>(length), 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0,
        40,   0};  // record offsets
    const Bytes first = {4, 0, 0, 0};
    want.insert(want.end(), first.begin(), first.end());
    for (int i = 0; i < 4; ++i) {
        const auto& e = i % 2 == 0 ? down : up;
        want.insert(want.end(), e.begin(), e.end());
    }
    const Bytes second = {2, 0, 0, 0};
    want.insert(want.end(), second.begin(), second.end());
    const MacroDeviceEvent down4 = MacroEventToDevice(MakeMacroEvent(true, 0x04, 10, 9));
    const MacroDeviceEvent up4 = MacroEventToDevice(MakeMacroEvent(false, 0x04, 10, 9));
    want.insert(want.end(), down4.begin(), down4.end());
    want.insert(want.end(), up4.begin(), up4.end());
    ASSERT_EQ(want.size(), length);
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + length), want);
    EXPECT_EQ(rig.protocol->MacroPairCounts(), (std::vector<size_t>{2, 1}));
    EXPECT_EQ(rig.Firmware().BeginCount(), rig.Firmware().EndCount());
}

TEST(KeyboardMacros, MemoryCheckAndResults) {
    struct Case {
        const char* name;
        int events;
        uint8_t memoryUnits;
        int result;
        bool written;
    };
    const Case cases[] = {
        {"20 events fit 128 bytes (102)", 20, 1, 0, true},
        {"30 events are 142 bytes: 4 words too many", 30, 1, 4, false},
        {"more than 125 pairs: nothing written", 252, 16, 0, false},
        {"125 pairs are fine", 250, 16, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacroRig rig({c.events});
        rig.Firmware().SetMacroMemoryUnits(c.memoryUnits);
        EXPECT_EQ(rig.protocol->WriteMacros({0}), c.result);
        EXPECT_EQ(!rig.Sent(0x15).empty(), c.written);
        EXPECT_EQ(rig.protocol->MacroPairCounts().at(0), static_cast<size_t>(c.events / 2));
    }
}

TEST(KeyboardMacros, NothingToWriteAndFailedTransfer) {
    MacroRig none({});
    EXPECT_EQ(none.protocol->WriteMacros({0}), 0);
    EXPECT_TRUE(none.Sent(0x15).empty());

    MacroRig rig({4});
    EXPECT_EQ(rig.protocol->WriteMacros({}), 0);
    EXPECT_TRUE(rig.Sent(0x15).empty());
    // A keyboard that refuses the image is not reported as written.
    FirmwareFault fault;
    fault.kind = FirmwareFaultKind::StatusRefused;
    fault.command = 0x15;
    fault.count = 1;
    rig.Firmware().InjectFault(fault);
    EXPECT_EQ(rig.protocol->WriteMacros({0}), CKeyboardDeviceProtocol::kMacroTransferFailed);
}

// Pure pieces with tables no emulated keyboard has: an unassigned position, an LED position
// past the keyboard's own, and UI keys beyond 125 placed on the keyboard.
TEST(KeyboardMaps, UnassignedPositionsAndUntrustedLedPositions) {
    Bytes keys(512, 0);
    Bytes leds(512, 0);
    auto put = [&](size_t k, KeyCode c, uint8_t led) {
        keys[3 * k] = c.type;
        keys[3 * k + 1] = c.p1;
        keys[3 * k + 2] = c.p2;
        leds[k] = led;
    };
    put(0, kNoKeyCode, 0);                    // a spare position: no UI key is there
    put(1, keytables::UiKeyDefault(0), 200);  // Esc with an LED position past n
    put(2, keytables::UiKeyDefault(64), 1);   // A
    const KeyMaps maps = BuildKeyMaps(keys, leds, 3);
    EXPECT_EQ(maps.keyPosition[18], kNoPosition);  // UI default "no key"
    EXPECT_EQ(maps.keyPosition[104], kNoPosition);
    EXPECT_EQ(maps.keyPosition[0], 1);
    EXPECT_EQ(maps.ledPosition[0], kNoPosition);
    EXPECT_EQ(maps.keyPosition[64], 2);
    EXPECT_EQ(maps.ledPosition[64], 1);

    KeyMaps wide;
    wide.keyPosition[64] = 2;
    wide.keyPosition[130] = 0;
    std::vector<KeyListEntry> list(170);
    KeyCode{0x20, 0, 0x05}.StoreIn(list[64].current);
    KeyCode{0x70, 0, 0}.StoreIn(list[130].current);
    const auto upload = BuildKeyTableUpload(keys, 3, list, wide, 1);
    // Key 130's macro is not uploaded: the position keeps the keyboard's own code.
    EXPECT_EQ(Bytes(upload.begin(), upload.begin() + 3), (Bytes{0x20, 0, 0}));
    EXPECT_EQ(Bytes(upload.begin() + 6, upload.begin() + 9), (Bytes{0x20, 0, 0x05}));
    EXPECT_TRUE(MacroSlotList(list, wide, 1).empty());

    // A deleted macro on a key whose stored default is missing falls back to the table's.
    KeyCode{0x70, 3, 0}.StoreIn(list[64].current);
    const auto fallback = BuildKeyTableUpload(keys, 3, list, wide, 1);
    EXPECT_EQ(Bytes(fallback.begin() + 6, fallback.begin() + 9), (Bytes{0x20, 0, 0x04}));
}

}  // namespace

namespace {

// "Save to keyboard" and a profile switch: macros, then keys, then the profile; the messages,
// and which of them end the sequence before the key table.
TEST(KeyboardApply, MacrosThenKeysThenProfile) {
    struct Case {
        const char* name;
        int events;
        uint8_t memoryUnits;
        LongMacroFigure figure;
        bool refuseMacros;
        const char* message;
        int argument;
        bool keysWritten;
    };
    using F = LongMacroFigure;
    const Case cases[] = {
        {"fits", 20, 1, F::Position, false, "", 0, true},
        {"too big", 30, 1, F::Position, false, "message_text_16", 4, false},
        {"too big, switching", 30, 1, F::ExcessEvents, false, "message_text_16", 4, false},
        // 126 pairs: the save button names the macro, a switch the events beyond 250.
        {"too long", 252, 16, F::Position, false, "message_text_26", 1, false},
        {"too long, switching", 252, 16, F::ExcessEvents, false, "message_text_26", 2, false},
        {"image refused", 20, 1, F::ExcessEvents, true, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacroRig rig({c.events});
        rig.Firmware().SetMacroMemoryUnits(c.memoryUnits);
        if (c.refuseMacros)
            rig.Firmware().InjectFault(
                {FirmwareFaultKind::StatusRefused, -1, report::kCmdWriteMacro});
        KeyListEntry e = rig.protocol->KeyList()[64];
        KeyCode{0x70, 0, 1}.StoreIn(e.current);
        rig.protocol->SetKeyAssignment(64, e);
        const ApplyOutcome out = ApplyKeyAssignments(*rig.protocol, c.figure);
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(out.messageArgument, c.argument);
        EXPECT_EQ(out.macrosRefused, c.refuseMacros);
        EXPECT_EQ(out.keysWritten, c.keysWritten);
        EXPECT_EQ(!rig.Sent(0x09).empty(), c.keysWritten);
        if (c.keysWritten) {
            const size_t k = rig.protocol->Maps().keyPosition[64];
            const Bytes table = rig.Firmware().KeyTable();
            EXPECT_EQ(Bytes(table.begin() + 3 * k, table.begin() + 3 * k + 3), (Bytes{0x70, 0, 1}));
            CKeyboardProfiledata reread;
            reread.LoadDeviceSection(rig.folder + "profile.Json");
            EXPECT_EQ(reread.GetKeyList().at(64).current.Code(), 0x700001u);
        }
    }
}

// A device that could not take the macros (-1) still gets its key table, and the user hears
// about the macros.
TEST(KeyboardApply, MacrosNotSentStillSendsKeys) {
    std::vector<std::string> calls;
    KeyApplySteps steps;
    steps.macroList = [&] { return std::vector<int>{0}; };
    steps.writeMacros = [&](const std::vector<int>&) {
        calls.push_back("macros");
        return -1;
    };
    steps.writeKeys = [&] {
        calls.push_back("keys");
        return 1;
    };
    steps.saveProfile = [&] {
        calls.push_back("profile");
        return true;
    };
    const ApplyOutcome out = ApplyKeyAssignments(steps, LongMacroFigure::ExcessEvents);
    EXPECT_EQ(calls, (std::vector<std::string>{"macros", "keys", "profile"}));
    EXPECT_EQ(out.message, "message_text_7");
    EXPECT_TRUE(out.keysWritten);
}

}  // namespace
