// The keyboard's protocol half against the emulated keyboard over vhid: what it reads, the
// maps it builds, and the bytes that reach the keyboard's memories.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "KeyboardRig.h"
#include "device/ReportCommands.h"
#include "device/ReportResult.h"
#include "keyboard/KeyCodeTables.h"
#include "macro/MacroFiles.h"
#include "vdev/firmware/KeyboardKeyCodes.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

KeyListEntry Assigned(size_t uiKey, KeyCode code) {
    KeyListEntry e;
    e.current.keyIndex = e.factory.keyIndex = static_cast<uint16_t>(uiKey);
    code.StoreIn(e.current);
    keytables::UiKeyDefault(uiKey).StoreIn(e.factory);
    return e;
}

Bytes At(const Bytes& memory, size_t offset, size_t length) {
    return Bytes(memory.begin() + offset, memory.begin() + offset + length);
}

template <typename Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 300 && !pred(); ++i) std::this_thread::sleep_for(10ms);
    return pred();
}

// A device-info reply that misses the first read's time-out is still taken by the second
// read: the keyboard connects with its maps instead of as a keyboard without keys.
TEST(KeyboardProtocol, LateDeviceInfoStillConnectsWithItsKeyTable) {
    KeyboardRig rig(1);
    ASSERT_TRUE(rig.opened);
    FirmwareFault late{FirmwareFaultKind::LateReply};
    late.command = report::kCmdReadDeviceInfo;
    late.delayMs = 1200;
    rig.Firmware().InjectFault(late);
    ASSERT_TRUE(rig.protocol->OnConnected());
    EXPECT_EQ(rig.protocol->KeyPositions(), EmulatedKeyboardKeys().size());
    EXPECT_FALSE(rig.Sent(0x07).empty());  // the key table was read
}

TEST(KeyboardProtocol, InitialReadBuildsMapsInBothModes) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        KeyboardRig rig(mode);
        ASSERT_TRUE(rig.opened);
        ASSERT_TRUE(rig.protocol->OnConnected());
        const auto& keys = EmulatedKeyboardKeys();
        ASSERT_EQ(rig.protocol->KeyPositions(), keys.size());
        // 3n bytes of key table in 56- or 24-byte chunks.
        const size_t chunk = mode == 1 ? 56 : 24;
        EXPECT_EQ(rig.Sent(0x07).size(), (3 * keys.size() + chunk - 1) / chunk);

        const Bytes table = rig.Firmware().KeyTable();
        const Bytes leds = rig.Firmware().Model().ledTable;
        const KeyMaps& maps = rig.protocol->Maps();
        std::vector<bool> present(keytables::kUiKeyCount, false);
        for (const KeyboardKey& key : keys) {
            present[key.uiIndex] = true;
            const uint8_t k = maps.keyPosition[key.uiIndex];
            ASSERT_NE(k, kNoPosition) << int(key.uiIndex);
            EXPECT_EQ(At(table, 3 * k, 3), Bytes(key.code.begin(), key.code.end()));
            EXPECT_EQ(maps.ledPosition[key.uiIndex], leds[k]);
        }
        // Keys this keyboard lacks (the Japanese and Brazilian ones, the empty UI slots) map
        // to nothing.
        for (size_t j = 0; j < keytables::kUiKeyCount; ++j) {
            if (present[j]) continue;
            EXPECT_EQ(maps.keyPosition[j], kNoPosition) << j;
            EXPECT_EQ(maps.ledPosition[j], kNoPosition) << j;
        }
        // The settings were read and decoded: brightness 4, speed byte 2 -> speed 2, the
        // keyboard's blue; its effect code 1 is none of ours, so the effect stays.
        const LightInfo light = rig.protocol->CurrentLight();
        EXPECT_EQ(light.brightness, 4);
        EXPECT_EQ(light.speed, 2);
        EXPECT_EQ(light.blue, 0xFF);
        EXPECT_EQ(light.mode, 0);
        EXPECT_EQ(rig.page.loads, 1);
        EXPECT_EQ(rig.page.refreshes, 1);
        EXPECT_EQ(rig.Firmware().BeginCount(), rig.Firmware().EndCount());
        EXPECT_EQ(rig.profile.GetLightInfo().brightness, 4);  // saved into the profile
    }
}

TEST(KeyboardProtocol, FailedInitialReadMapsNothing) {
    KeyboardRig rig;
    FirmwareFault fault;
    fault.kind = FirmwareFaultKind::StatusRefused;
    fault.command = 0x1B;
    fault.count = 1;
    rig.Firmware().InjectFault(fault);
    EXPECT_FALSE(rig.protocol->InitialRead());
    EXPECT_EQ(rig.protocol->Maps().keyPosition[0], kNoPosition);
    EXPECT_EQ(rig.protocol->WriteCurrentKeyAssignment(), 0);
    rig.core.CommandChannel().SetOpen(false);
    EXPECT_FALSE(rig.protocol->InitialRead());
    EXPECT_TRUE(rig.Sent(0x09).empty());
}

// Keys applied in memory are listed as waiting until the keyboard takes a key table; a refused
// upload leaves them waiting; Discard brings back what the keyboard has.
TEST(KeyboardProtocol, UnsavedKeysUntilTheKeyboardTakesThem) {
    KeyboardRig rig;
    ASSERT_TRUE(rig.protocol->OnConnected());
    EXPECT_TRUE(rig.protocol->UnsavedKeys().empty());
    const uint32_t esc = rig.protocol->KeyList()[0].current.Code();
    rig.protocol->SetKeyAssignment(0, Assigned(0, {0x30, 0xE9, 0x00}));
    rig.protocol->SetKeyAssignment(5, Assigned(5, {0x30, 0xEA, 0x00}));
    EXPECT_EQ(rig.protocol->UnsavedKeys(), (std::vector<size_t>{0, 5}));

    FirmwareFault refused{FirmwareFaultKind::StatusRefused};
    refused.command = 0x09;
    rig.Firmware().InjectFault(refused);
    EXPECT_NE(rig.protocol->WriteCurrentKeyAssignment(), report::kOk);
    EXPECT_EQ(rig.protocol->UnsavedKeys().size(), 2u) << "refused: still waiting";

    ASSERT_EQ(rig.protocol->WriteCurrentKeyAssignment(), report::kOk);
    EXPECT_TRUE(rig.protocol->UnsavedKeys().empty());

    rig.protocol->SetKeyAssignment(0, Assigned(0, {0x30, 0xE2, 0x00}));
    rig.protocol->DiscardUnsavedKeys();
    EXPECT_TRUE(rig.protocol->UnsavedKeys().empty());
    EXPECT_EQ(rig.protocol->KeyList()[0].current.Code(), 0x30E900u) << "what the keyboard has";
    EXPECT_NE(esc, 0x30E900u);

    // A profile that is not on the keyboard yet (restored defaults) leaves its keys waiting; one
    // loaded as the keyboard uses it does not.
    std::vector<KeyListEntry> other = rig.protocol->KeyList();
    other[2] = Assigned(2, {0x30, 0xEA, 0x00});
    rig.profile.SetKeyList(other);
    rig.protocol->LoadFromProfile(false);
    EXPECT_EQ(rig.protocol->UnsavedKeys(), (std::vector<size_t>{2}));
    rig.protocol->LoadFromProfile();
    EXPECT_TRUE(rig.protocol->UnsavedKeys().empty());
}

TEST(KeyboardProtocol, KeyTableUploadWithMacroSlots) {
    KeyboardRig rig;
    ASSERT_TRUE(rig.protocol->OnConnected());
    std::vector<MacroListEntry> macros;
    for (int i = 0; i < 5; ++i)
        macros.push_back({"m" + std::to_string(i), "g" + std::to_string(i)});
    ASSERT_TRUE(WriteMacroList(rig.folder, macros));

    // UI keys 64-68 are A S D F G; in UI order: macro 4, macro 4, macro 1, a deleted macro
    // (9 of 5), Ctrl+A.
    rig.protocol->SetKeyAssignment(64, Assigned(64, {0x70, 4, 0}));
    rig.protocol->SetKeyAssignment(65, Assigned(65, {0x71, 4, 3}));
    rig.protocol->SetKeyAssignment(66, Assigned(66, {0x70, 1, 2}));
    rig.protocol->SetKeyAssignment(67, Assigned(67, {0x70, 9, 0}));
    rig.protocol->SetKeyAssignment(68, Assigned(68, {0x20, 0x01, 0x04}));
    EXPECT_EQ(rig.protocol->GetMacroList(), (std::vector<int>{4, 1}));
    ASSERT_EQ(rig.protocol->WriteCurrentKeyAssignment(), report::kOk);

    const Bytes identity = rig.Firmware().Model().keyIdentity;
    const Bytes table = rig.Firmware().KeyTable();
    const KeyMaps& maps = rig.protocol->Maps();
    const struct {
        size_t uiKey;
        Bytes code;
    } expected[] = {
        {64, {0x70, 0, 0}},       {65, {0x71, 0, 3}},
        {66, {0x70, 1, 2}},       {67, {0x20, 0x00, 0x09}},  // F's own code again
        {68, {0x20, 0x01, 0x04}},
    };
    Bytes want = At(identity, 0, 3 * rig.protocol->KeyPositions());
    for (const auto& e : expected) {
        const size_t k = maps.keyPosition[e.uiKey];
        EXPECT_EQ(At(table, 3 * k, 3), e.code) << e.uiKey;
        std::copy(e.code.begin(), e.code.end(), want.begin() + 3 * k);
    }
    // Nothing else changed.
    EXPECT_EQ(At(table, 0, want.size()), want);
    // The keyboard still identifies its keys by their own codes: a new connection maps them.
    ASSERT_TRUE(rig.protocol->InitialRead());
    EXPECT_EQ(rig.protocol->Maps().keyPosition[64], maps.keyPosition[64]);
}

// Transfers report what happened; a keyboard that now reports another position count than
// the maps were built from gets nothing written.
TEST(KeyboardProtocol, KeyTableWriteResults) {
    KeyboardRig rig;
    ASSERT_TRUE(rig.protocol->OnConnected());
    FirmwareFault fault;
    fault.kind = FirmwareFaultKind::StatusRefused;
    fault.command = 0x09;
    fault.count = 1;
    rig.Firmware().InjectFault(fault);
    EXPECT_EQ(rig.protocol->WriteCurrentKeyAssignment(), report::kStatusRefusedResult);
    fault.command = 0x06;
    rig.Firmware().InjectFault(fault);
    EXPECT_EQ(rig.protocol->WriteSettings(0, 0), report::kStatusRefusedResult);

    const size_t writes = rig.Sent(0x09).size();
    rig.Firmware().SetDeviceInfoByte(5, 100);
    EXPECT_EQ(rig.protocol->WriteCurrentKeyAssignment(), 0);
    EXPECT_EQ(rig.Sent(0x09).size(), writes);
    EXPECT_EQ(rig.Firmware().BeginCount(), rig.Firmware().EndCount());
}

}  // namespace
