// The mouse's connection read, button map, key table and macro image against the emulated
// mouse, over its cable and through its receiver.
#include <gtest/gtest.h>

#include <algorithm>

#include "MouseRig.h"

namespace {

// Shorthand for a logical button the mouse does not have, used to fill ButtonMap literals.
const uint8_t A = kNoButton;

// What the emulated mouse reports: 11 key positions, 8 x 128 bytes of macro memory, sensor
// 0x3325, 50 DPI a step, stage values up to 520, 100 DPI at stage 0.
// clang-format off
const Bytes kDeviceInfo = {0x01, 0x02, 0x00, 0x00, 0x00, 0x0B, 0x08, 0x00, 0x00, 0x25, 0x33, 0x32,
                           0x08, 0x02, 0x64, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0};
// clang-format on

// The emulated mouse's positions: right, left, middle, back, forward, a spare, M8, DPI up,
// DPI down, game mode, fire key. No DPI loop button (logical button 7).
const ButtonMap kEmulatedMap = {1, 0, 2, 4, 3, 7, 8, A, 9, 6, 10};

// Connecting opens a bracket with frame 0x01, reads the 34-byte device info and then 11 × 3 = 33
// bytes of key table, and closes with 0x02. The page then gets the slider range, the edit limit
// and one load, refresh and restart.
TEST(MouseConnection, ReadsInfoAndKeyTableThenMapsTheButtons) {
    struct Case {
        int mode;
        std::vector<FrameHead> heads;
    };
    // Through the receiver an 0xAA query comes first, and reads are split into chunks of at most
    // 24 bytes. The second head byte is the chunk length and the third its offset, so 34 bytes go
    // as 24 at 0 and 10 at 0x18.
    const Case cases[] = {
        {1,
         {{0x01, 0x00, 0x00, 0x00},
          {0x03, 0x22, 0x00, 0x00},  // 34 bytes at once
          {0x07, 0x21, 0x00, 0x00},  // 3 x 11 bytes
          {0x02, 0x00, 0x00, 0x00}}},
        {2,
         {{0xAA, 0x00, 0x00, 0x00},
          {0x01, 0x00, 0x00, 0x00},
          {0x03, 0x18, 0x00, 0x00},  // 24 + 10
          {0x03, 0x0A, 0x18, 0x00},
          {0x07, 0x18, 0x00, 0x00},  // 24 + 9
          {0x07, 0x09, 0x18, 0x00},
          {0x02, 0x00, 0x00, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MouseRig rig(c.mode);
        // Every check below needs the rig's channel to the emulated mouse open.
        ASSERT_TRUE(rig.opened);
        ASSERT_TRUE(rig.protocol->OnConnected());
        EXPECT_EQ(rig.Heads(), c.heads);
        EXPECT_EQ(Bytes(rig.protocol->DeviceInfo().begin(), rig.protocol->DeviceInfo().end()),
                  kDeviceInfo);
        EXPECT_EQ(rig.protocol->KeyPositions(), 11u);
        EXPECT_EQ(rig.protocol->Map(), kEmulatedMap);
        EXPECT_EQ(rig.page.sliderMax, 520);
        // Sensor 0x3325 adds 200 per stage past stage 48. That gives 50 × 48 + 100 = 2500 at the
        // knee, plus 472 stages of 200, for 96900.
        EXPECT_EQ(rig.page.editMax, 50 * 48 + 100 + (520 - 48) * 200);
        EXPECT_EQ(rig.page.loads, 1);
        EXPECT_EQ(rig.page.refreshes, 1);
        EXPECT_EQ(rig.page.restarts, 1);
    }
}

TEST(MouseConnection, AFailedReadStopsAndKeepsWhatWasFound) {
    struct Case {
        const char* name;
        uint8_t faultCommand;  // refused command, or 0 for 171 key positions
        std::vector<FrameHead> heads;
    };
    // A refused command or an impossible key count stops the read where it failed. No closing 0x02
    // follows, and nothing is loaded onto the page.
    const Case cases[] = {
        {"device info refused: no end follows",
         0x03,
         {{0x01, 0x00, 0x00, 0x00}, {0x03, 0x22, 0x00, 0x00}}},
        {"171 key positions do not fit 512 bytes",
         0,
         {{0x01, 0x00, 0x00, 0x00}, {0x03, 0x22, 0x00, 0x00}}},
        {"key table refused",
         0x07,
         {{0x01, 0x00, 0x00, 0x00}, {0x03, 0x22, 0x00, 0x00}, {0x07, 0x21, 0x00, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseRig rig;
        if (c.faultCommand) {
            rig.Firmware().InjectFault(Refused(c.faultCommand));
        } else {
            // With 171 positions the key table would need 171 × 3 = 513 bytes, one more than 512,
            // so the read stops after the device info.
            rig.Firmware().SetDeviceInfoByte(5, 171);
        }
        EXPECT_FALSE(rig.protocol->OnConnected());
        EXPECT_EQ(rig.Heads(), c.heads);
        EXPECT_EQ(rig.page.loads, 0);
        // Without a key table read, every map slot stays empty.
        EXPECT_FALSE(rig.protocol->KeyTableRead());
        EXPECT_EQ(rig.protocol->Map(), (ButtonMap{A, A, A, A, A, A, A, A, A, A, A}));

        // Once read, a later failure leaves the map as it was.
        rig.Firmware().InjectFault({});
        rig.Firmware().SetDeviceInfoByte(5, 11);
        ASSERT_TRUE(rig.protocol->OnConnected());
        if (c.faultCommand) {
            rig.Firmware().InjectFault(Refused(c.faultCommand));
        } else {
            rig.Firmware().SetDeviceInfoByte(5, 171);
        }
        // A failed re-read keeps the earlier map and position count instead of clearing them.
        EXPECT_FALSE(rig.protocol->ConnectionRead());
        EXPECT_EQ(rig.protocol->Map(), kEmulatedMap);
        EXPECT_EQ(rig.protocol->KeyPositions(), 11u);
    }
}

// Buttons 0 and 4 hold macro 3, button 2 macro 1, button 3 macro 5 (five macros: gone), the
// missing button 7 macro 2, button 1 the A key.
Json::Value MacroButtonsProfile() {
    Json::Value section(Json::objectValue);
    const uint32_t defaults[11] = {0x100100, 0x100200, 0x100400, 0x101000, 0x100800, 0x130100,
                                   0x130200, 0x130300, 0xA01B00, 0x169001, 0x147802};
    uint32_t assigned[11];
    std::copy(std::begin(defaults), std::end(defaults), assigned);
    assigned[0] = 0x700300;
    assigned[1] = 0x200400;
    assigned[2] = 0x700100;
    assigned[3] = 0x700500;
    assigned[4] = 0x710300;
    assigned[7] = 0x700200;
    // Each entry pairs the assigned code with the default code, which identifies the button.
    for (int i = 0; i < 11; ++i) section["KeyList"].append(KeyEntry(assigned[i], defaults[i]));
    return section;
}

TEST(MouseKeys, KeyTableThroughTheMapAndMacroImageInFirstUseOrder) {
    struct Case {
        int mode;
        std::vector<FrameHead> keyHeads;
        std::vector<FrameHead> macroHeads;
    };
    // Writing the key table re-reads the device info first, then sends 33 bytes with command 0x09
    // inside the 0x01 and 0x02 bracket. The macro image goes the same way with 0x15: 52 bytes in
    // one frame on the cable, and 24 + 24 + 4 through the receiver, with 0xAA queries before the
    // steps.
    const Case cases[] = {
        {1,
         {{0x03, 0x22, 0x00, 0x00},
          {0x01, 0x00, 0x00, 0x00},
          {0x09, 0x21, 0x00, 0x00},
          {0x02, 0x00, 0x00, 0x00}},
         {{0x03, 0x22, 0x00, 0x00},
          {0x01, 0x00, 0x00, 0x00},
          {0x15, 0x34, 0x00, 0x00},
          {0x02, 0x00, 0x00, 0x00}}},
        {2,
         {{0xAA, 0x00, 0x00, 0x00},
          {0x03, 0x18, 0x00, 0x00},
          {0x03, 0x0A, 0x18, 0x00},
          {0xAA, 0x00, 0x00, 0x00},
          {0x01, 0x00, 0x00, 0x00},
          {0x09, 0x18, 0x00, 0x00},
          {0x09, 0x09, 0x18, 0x00},
          {0xAA, 0x00, 0x00, 0x00},
          {0x02, 0x00, 0x00, 0x00}},
         {{0xAA, 0x00, 0x00, 0x00},
          {0x03, 0x18, 0x00, 0x00},
          {0x03, 0x0A, 0x18, 0x00},
          {0xAA, 0x00, 0x00, 0x00},
          {0x01, 0x00, 0x00, 0x00},
          {0xAA, 0x00, 0x00, 0x00},
          {0x15, 0x18, 0x00, 0x00},
          {0x15, 0x18, 0x18, 0x00},
          {0x15, 0x04, 0x30, 0x00},
          {0xAA, 0x00, 0x00, 0x00},
          {0x02, 0x00, 0x00, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MouseRig rig(c.mode);
        // Five macros, indices 0 to 4, with 1 to 5 events, so the profile's macro 5 does not
        // exist.
        rig.WriteMacros({1, 2, 3, 4, 5});
        rig.UseProfile(MacroButtonsProfile());
        ASSERT_TRUE(rig.protocol->ConnectionRead());

        // Macros come in first-use order: 3 from button 0, then 1 from button 2. Macro 3 again on
        // button 4 adds nothing, macro 5 does not exist, and macro 2 sits on button 7, which the
        // mouse lacks.
        EXPECT_EQ(rig.protocol->GetMacroList(), (std::vector<int>{3, 1}));

        rig.ClearLog();
        ASSERT_EQ(rig.protocol->WriteCurrentKeyAssignment(0), report::kOk);
        EXPECT_EQ(rig.Heads(), c.keyHeads);
        const Bytes table = rig.Firmware().KeyTable();
        // clang-format off
        const Bytes want = {
            0x20, 0x04, 0x00,  // right: button 1, the A key
            0x70, 0x00, 0x00,  // left: button 0, macro 3 is the first macro
            0x70, 0x01, 0x00,  // middle: button 2, macro 1 the second
            0x71, 0x00, 0x00,  // back: button 4, macro 3 again, the same index
            0x10, 0x10, 0x00,  // forward: button 3, macro 5 is gone: its default
            0x20, 0x00, 0x00,  // the spare as the mouse had it
            0x16, 0x90, 0x01, 0x13, 0x01, 0x00, 0x13, 0x02, 0x00, 0xA0, 0x1B, 0x00,
            0x14, 0x78, 0x02,
        };
        // clang-format on
        EXPECT_EQ(Bytes(table.begin(), table.begin() + 33), want);
        // Everything past the 11 positions is zero.
        EXPECT_TRUE(std::all_of(table.begin() + 33, table.end(), [](uint8_t b) { return b == 0; }));

        rig.ClearLog();
        // The list just read back is what gets written, so the image holds macro 3 with 4 events,
        // then macro 1 with 2.
        ASSERT_EQ(rig.protocol->WriteMacros(rig.protocol->GetMacroList()), 0);
        EXPECT_EQ(rig.Heads(), c.macroHeads);
        // 52 bytes in all: a 16-byte header, 4 offset bytes, then 4 + 16 for macro 3 and 4 + 8 for
        // macro 1.
        const Bytes memory = rig.Firmware().MacroMemory();
        // clang-format off
        const Bytes image = {
            0xAA, 0x55, 0x34, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 52 bytes, 2
            0x14, 0x00, 0x28, 0x00,                                            // at 20 and 40
            0x04, 0x00, 0x00, 0x00,                                            // macro 3
            0x0A, 0x00, 0x89, 0x07, 0x0A, 0x00, 0x09, 0x07, 0x0A, 0x00, 0x89, 0x07, 0x0A, 0x00,
            0x09, 0x07,
            0x02, 0x00, 0x00, 0x00,  // macro 1
            0x0A, 0x00, 0x89, 0x05, 0x0A, 0x00, 0x09, 0x05,
        };
        // clang-format on
        EXPECT_EQ(Bytes(memory.begin(), memory.begin() + image.size()), image);
    }
}

TEST(MouseKeys, MacroMemoryCheckAndNothingToWrite) {
    struct Case {
        const char* name;
        std::vector<int> eventCounts;
        std::vector<int> macros;
        uint8_t memoryUnits;
        int result;
        std::vector<FrameHead> heads;
    };
    // Two memory units are 256 bytes. Too much data returns a positive overflow count, and an
    // empty macro list or a mouse with no macros returns 0. In every such case nothing goes out
    // past the info read.
    const FrameHead info = {0x03, 0x22, 0x00, 0x00};
    // clang-format off
    const Case cases[] = {
        {"422 bytes against 256", {100}, {0}, 2, 42, {info}},
        {"an overflow of one byte is still one word", {59}, {0}, 2, 1, {info}},
        {"an empty list sends no image", {4}, {}, 8, 0, {info}},
        {"no macro list", {}, {0}, 8, 0, {info}},
        {"exactly the memory", {28, 29}, {0, 1}, 2, 0,
         {info, {0x01, 0, 0, 0}, {0x15, 0x38, 0, 0}, {0x15, 0x38, 0x38, 0},
          {0x15, 0x38, 0x70, 0}, {0x15, 0x38, 0xA8, 0}, {0x15, 0x20, 0xE0, 0}, {0x02, 0, 0, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseRig rig;
        rig.WriteMacros(c.eventCounts);
        // In the last case, macros of 28 and 29 events fill exactly 256 bytes, sent on the cable
        // as four 56-byte chunks and one of 32 at offsets 0, 56, 112, 168 and 224.
        rig.Firmware().SetMacroMemoryUnits(c.memoryUnits);
        ASSERT_TRUE(rig.protocol->ConnectionRead());
        rig.ClearLog();
        EXPECT_EQ(rig.protocol->WriteMacros(c.macros), c.result);
        EXPECT_EQ(rig.Heads(), c.heads);
    }
}

TEST(MouseKeys, KeyTableBeforeAnyReadSendsNothing) {
    MouseRig rig;
    rig.UseProfile(MacroButtonsProfile());
    const Bytes before = rig.Firmware().KeyTable();
    // Before ConnectionRead no positions are known, so the write returns 0 without a frame and the
    // emulated table is untouched.
    EXPECT_EQ(rig.protocol->WriteCurrentKeyAssignment(0), 0);
    EXPECT_TRUE(rig.Heads().empty());
    EXPECT_EQ(rig.Firmware().KeyTable(), before);
    // No map yet, so no button can reach a macro.
    EXPECT_TRUE(rig.protocol->GetMacroList().empty()) << "no button is mapped yet";

    // Another mouse behind the same channel: its key positions are not the ones mapped.
    ASSERT_TRUE(rig.protocol->ConnectionRead());
    // The device info now reports 12 positions, which no longer matches the 11 mapped, so the
    // write stops after re-reading the info.
    rig.Firmware().SetDeviceInfoByte(5, 12);
    rig.ClearLog();
    EXPECT_EQ(rig.protocol->WriteCurrentKeyAssignment(0), 0);
    EXPECT_EQ(rig.Heads(), (std::vector<FrameHead>{{0x03, 0x22, 0x00, 0x00}}));
}

TEST(MouseKeys, RefusedDataTransfersAreReturned) {
    struct Case {
        uint8_t command;
        int (*run)(CMouseDeviceProtocol&);
        int result;
    };
    // Each case refuses one data command. The call returns that refusal, yet the closing 0x02
    // still goes out and every begin is matched by an end.
    const Case cases[] = {
        {0x06, [](CMouseDeviceProtocol& p) { return p.WriteCurrentSettings(); },
         report::kStatusRefusedResult},
        {0x09, [](CMouseDeviceProtocol& p) { return p.WriteCurrentKeyAssignment(0); },
         report::kStatusRefusedResult},
        {0x15, [](CMouseDeviceProtocol& p) { return p.WriteMacros({0}); },
         CMouseDeviceProtocol::kMacroTransferFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        MouseRig rig;
        // One macro with four events, so the macro write has data to send.
        rig.WriteMacros({4});
        ASSERT_TRUE(rig.protocol->ConnectionRead());
        rig.Firmware().InjectFault(Refused(c.command));
        rig.ClearLog();
        EXPECT_EQ(c.run(*rig.protocol), c.result);
        // The bracket is closed all the same.
        ASSERT_FALSE(rig.Heads().empty());
        EXPECT_EQ(rig.Heads().back()[0], 0x02);
        EXPECT_EQ(rig.Firmware().BeginCount(), rig.Firmware().EndCount());
    }
}

TEST(MouseKeys, MacrosGoneFromTheListFallBackToTheirDefaults) {
    MouseRig rig;
    rig.WriteMacros({2, 2});
    Json::Value section(Json::objectValue);
    section["KeyList"].append(KeyEntry(0x700100, 0x100100));  // macro 1: still there
    section["KeyList"].append(KeyEntry(0x700200, 0x100200));  // macro 2: gone
    section["KeyList"].append(KeyEntry(0x710700, 0));         // gone, no default in the file
    rig.UseProfile(section);
    // The first pass returns 2 and writes the fallbacks into the profile file. Once the file holds
    // them, a second pass returns 0.
    EXPECT_EQ(rig.protocol->SyncProfileChoice(), 2u);
    const auto& list = rig.protocol->KeyList();
    // The key list holds all 11 buttons although the profile has three entries.
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0].current.Code(), 0x700100u);
    EXPECT_EQ(list[1].current.Code(), 0x100200u);
    EXPECT_EQ(list[2].current.Code(), 0x100400u) << "the button's identity is its default";
    EXPECT_EQ(list[3].current.Code(), 0x101000u) << "buttons the profile lacks get theirs";

    CMouseProfiledata reread;
    // Reading the file back shows that the fallback was saved, not only applied in memory.
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    const auto saved = reread.GetKeyList();
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved[1].current.Code(), 0x100200u);
    EXPECT_EQ(rig.protocol->SyncProfileChoice(), 0u);
}

TEST(MouseReceiver, WirelessSideOffSendsOnlyOnlineQueries) {
    MouseRig rig(2);
    rig.WriteMacros({4});
    rig.UseProfile(MacroButtonsProfile());
    ASSERT_TRUE(rig.protocol->OnConnected());
    EXPECT_TRUE(rig.protocol->IsConnected());
    // The emulated mouse answers 80 in power byte 0; byte 3 is 1 because the answer came through
    // the receiver.
    const auto power = rig.protocol->ReadPowerStatus(false);
    ASSERT_TRUE(power.has_value());
    EXPECT_EQ((*power)[0], 80);
    EXPECT_EQ((*power)[3], 1) << "through the receiver";

    rig.Firmware().SetWirelessOnline(false);
    rig.ClearLog();
    const Bytes settings = rig.Firmware().Settings();
    const Bytes keys = rig.Firmware().KeyTable();
    // Once the wireless side is offline, each call stops after its online query. Reads and sync
    // fail, settings and key writes return 0, and the macro write reports kMacroUnreachable.
    EXPECT_FALSE(rig.protocol->ConnectionRead());
    EXPECT_FALSE(rig.protocol->OnDeviceSync());
    EXPECT_EQ(rig.protocol->WriteCurrentSettings(), 0);
    EXPECT_EQ(rig.protocol->WriteCurrentKeyAssignment(0), 0);
    EXPECT_EQ(rig.protocol->WriteMacros({0}), CMouseDeviceProtocol::kMacroUnreachable);
    EXPECT_FALSE(rig.protocol->ReadPowerStatus(false).has_value());
    EXPECT_FALSE(rig.protocol->IsConnected());
    const auto heads = rig.Heads();
    // Seven calls, seven 0xAA queries: each call asks once and sends nothing more, so the settings
    // and the key table stay as they were.
    EXPECT_EQ(heads.size(), 7u);
    for (const FrameHead& h : heads) EXPECT_EQ(h, (FrameHead{0xAA, 0, 0, 0}));
    EXPECT_EQ(rig.Firmware().Settings(), settings);
    EXPECT_EQ(rig.Firmware().KeyTable(), keys);
}

}  // namespace
