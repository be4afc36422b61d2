// The emulated firmware on its own: what it answers, what it refuses, its events, its faults
// and its console commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "vdev/FirmwareCommands.h"
#include "vdev/FirmwareFactory.h"
#include "vdev/firmware/CommandSetFirmware.h"
#include "vdev/firmware/KeyboardKeyCodes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Installs an emitter on the firmware for as long as the Capture lives and removes it in the
// destructor. Reports are stored under the mutex, and Take moves them out under the same lock.
struct Capture {
    explicit Capture(CommandSetFirmware& fw) : fw(fw) {
        fw.SetEmitter([this](const uint8_t* d, size_t n) {
            std::lock_guard<std::mutex> lock(m);
            reports.emplace_back(d, d + n);
        });
    }
    ~Capture() { fw.SetEmitter({}); }
    std::vector<Bytes> Take() {
        std::lock_guard<std::mutex> lock(m);
        return std::move(reports);
    }
    CommandSetFirmware& fw;
    std::mutex m;
    std::vector<Bytes> reports;
};

// Byte 0 is 4, bytes 1 and 2 hold a little-endian checksum, byte 3 the command, byte 4 the length,
// bytes 5 and 6 the little-endian offset, and bytes 8 onward up to 56 payload bytes. The checksum
// sums bytes 3 to 63 after the payload is placed. For example, Frame(0x05, 4, 0) sums to 9, giving
// f[1] = 9 and f[2] = 0.
Bytes Frame(uint8_t command, uint8_t length, uint16_t offset, const Bytes& payload = {}) {
    Bytes f(64, 0);
    f[0] = 4;
    f[3] = command;
    f[4] = length;
    f[5] = offset & 0xFF;
    f[6] = offset >> 8;
    for (size_t i = 0; i < payload.size() && i < 56; ++i) f[8 + i] = payload[i];
    unsigned sum = 0;
    for (int i = 3; i < 64; ++i) sum += f[i];
    f[1] = sum & 0xFF;
    f[2] = (sum >> 8) & 0xFF;
    return f;
}

// Captures only during this one call and returns the last report, or an empty vector when the
// firmware sends nothing.
Bytes Ask(CommandSetFirmware& fw, const Bytes& frame) {
    Capture capture(fw);
    fw.OnOutputReport(frame.data(), frame.size());
    auto replies = capture.Take();
    return replies.empty() ? Bytes{} : replies.back();
}

TEST(Firmware, FactoryGivesEachProductItsModel) {
    struct Case {
        uint16_t vid, pid;
        uint8_t iface;
        const char* model;  // nullptr: no command set
    };
    // Interface 0, or an unknown vendor id, must give no command-set firmware.
    for (const Case& c :
         {Case{0x320F, 0x50C0, 1, "keyboard"}, Case{0x320F, 0x50C1, 1, "keyboard-receiver"},
          Case{0x320F, 0x7070, 1, "mouse"}, Case{0x320F, 0x221D, 1, "mouse-receiver"},
          Case{0x320F, 0x1004, 1, "mousepad"}, Case{0x0C76, 0x1630, 3, "headset"},
          Case{0x320F, 0x50C0, 0, nullptr}, Case{0x1234, 0x50C0, 1, nullptr}}) {
        auto fw = MakeFirmware(c.vid, c.pid, c.iface);
        auto* cs = dynamic_cast<CommandSetFirmware*>(fw.get());
        if (!c.model) {
            EXPECT_EQ(cs, nullptr);
        } else {
            ASSERT_NE(cs, nullptr) << c.model;
            EXPECT_EQ(cs->Model().name, c.model);
        }
    }
}

TEST(Firmware, KeyboardKeyTableHoldsEveryKeyOnceInItsOwnOrder) {
    CommandSetFirmware fw(KeyboardModel(false));
    const auto& keys = EmulatedKeyboardKeys();
    // n comes from deviceInfo[5], and the table holds 3 bytes per key; 3n must fit in one 512-byte
    // bank.
    const size_t n = fw.Model().deviceInfo[5];
    ASSERT_EQ(n, keys.size());
    ASSERT_LE(3 * n, 512u);
    const Bytes table = fw.KeyTable();
    std::set<Bytes> codes;
    size_t inUiOrder = 0;
    for (size_t k = 0; k < n; ++k) {
        codes.insert(Bytes(table.begin() + 3 * k, table.begin() + 3 * k + 3));
        if (Bytes(keys[k].code.begin(), keys[k].code.end()) ==
            Bytes(table.begin() + 3 * k, table.begin() + 3 * k + 3)) {
            ++inUiOrder;
        }
    }
    EXPECT_EQ(codes.size(), n);   // distinct codes
    EXPECT_LT(inUiOrder, n / 4);  // really shuffled
    // LED positions are a permutation of 0..n-1.
    std::set<uint8_t> leds(fw.Model().ledTable.begin(), fw.Model().ledTable.begin() + n);
    EXPECT_EQ(leds.size(), n);
    EXPECT_EQ(*leds.rbegin(), n - 1);
}

TEST(Firmware, RefusesWhatItCannotDo) {
    CommandSetFirmware fw(KeyboardModel(false));
    struct Case {
        Bytes frame;
        uint8_t status;
    };
    Bytes badSum = Frame(0x05, 4, 0);
    // Flipping bits in the checksum's low byte makes it mismatch, and the expected status is 0xFE.
    // In the cases below, 226 + 30 = 256 is accepted while 240 + 30 = 270 is refused, and a length
    // of 57 exceeds the 56 payload bytes.
    badSum[1] ^= 0x55;
    for (const Case& c : {Case{Frame(0x05, 30, 240), 0xFF},  // past the settings space
                          Case{Frame(0x06, 57, 0), 0xFF},    // longer than a report carries
                          Case{Frame(0x09, 56, 512), 0xFF},  // a second key-table bank
                          Case{Frame(0x42, 0, 0), 0xFF},     // unknown command
                          Case{badSum, 0xFE}, Case{Frame(0x05, 30, 226), 0x00}}) {
        const Bytes reply = Ask(fw, c.frame);
        ASSERT_EQ(reply.size(), 64u);
        EXPECT_EQ(reply[7], c.status)
            << int(c.frame[3]) << " @" << int(c.frame[5] | c.frame[6] << 8);
    }
    // Nothing a refused write carried was stored.
    EXPECT_EQ(fw.Settings()[0], 0);
}

TEST(Firmware, ReceiverAnswersOnlineOrSaysItsDeviceIsAway) {
    CommandSetFirmware fw(MouseModel(true));
    // A receiver answers 0xAA with byte 8 set to 0xFF while its device is online and 0x00 once it
    // is offline. While offline, even command 0x05 is answered as 0xAA.
    Bytes reply = Ask(fw, Frame(0xAA, 0, 0));
    EXPECT_EQ(reply[3], 0xAA);
    EXPECT_EQ(reply[8], 0xFF);
    fw.SetWirelessOnline(false);
    reply = Ask(fw, Frame(0xAA, 0, 0));
    EXPECT_EQ(reply[3], 0xAA);
    EXPECT_EQ(reply[8], 0x00);
    reply = Ask(fw, Frame(0x05, 1, 0));
    EXPECT_EQ(reply[3], 0xAA);
    Capture capture(fw);
    EXPECT_FALSE(fw.RaiseEvent(0x401));  // a switched-off device sends nothing
    EXPECT_TRUE(capture.Take().empty());
}

TEST(Firmware, EventsGoOutOnTheConsumerReportAndChangeItsState) {
    CommandSetFirmware keyboard(KeyboardModel(false));
    Capture capture(keyboard);
    // 0x1102 | 0x50 is 0x1152. The report is id 3 followed by the event's low byte and then its
    // high byte. The profile bytes are 29 apart, so profile 2's byte 17 sits at index 75.
    ASSERT_TRUE(keyboard.RaiseEvent(0x1102 | 0x50));  // profile 2, stage 5
    auto reports = capture.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Bytes{0x03, 0x52, 0x11}));
    EXPECT_EQ(keyboard.Settings()[0], 2);
    EXPECT_EQ(keyboard.Settings()[2 * 29 + 17], 5);

    CommandSetFirmware mouse(MouseModel(false));
    // In these cases the active profile equals the event's low four bits: 0x1125 gives 5 and
    // 0x1021 gives 1.
    mouse.RaiseEvent(0x1125);
    EXPECT_EQ(mouse.Settings()[0], 5);
    mouse.RaiseEvent(0x1021);
    EXPECT_EQ(mouse.Settings()[0], 1);

    CommandSetFirmware headset(HeadsetModel());
    Capture hs(headset);
    headset.RaiseEvent(0x401);
    // The headset's event report starts with id 1, where the keyboard's starts with 3.
    EXPECT_EQ(hs.Take(), (std::vector<Bytes>{{0x01, 0x01, 0x04}}));
}

// One LED frame as the headset expects it: (ear, selector) in order, each 17 bytes with byte 3
// zero; LED k of colour c on the left cup carries 10 * c + k, on the right 100 + 10 * c + k.
std::vector<Bytes> LedFrame() {
    std::vector<Bytes> frame;
    // 3 colours × 2 ears × 2 halves gives 12 reports. The selector is 0xAA + colour + 3 × half, so
    // colour 0's halves are 0xAA and 0xAD. Half 0 carries LEDs 0 to 6 and half 1 carries LEDs 7 to
    // 12; for example, right cup, colour 2, LED 8 is 100 + 20 + 8 = 128.
    for (int colour = 0; colour < 3; ++colour)
        for (uint8_t ear : {0x22, 0x44})
            for (int half = 0; half < 2; ++half) {
                Bytes r(17, 0);
                r[0] = 0xFF;
                r[1] = ear;
                r[2] = static_cast<uint8_t>(0xAA + colour + 3 * half);
                const int first = half ? 7 : 0, count = half ? 6 : 7;
                for (int i = 0; i < count; ++i)
                    r[4 + i] = static_cast<uint8_t>((ear == 0x44 ? 100 : 0) + 10 * colour + first + i);
                frame.push_back(r);
            }
    return frame;
}

TEST(Firmware, HeadsetTakesItsLedFramesAndCountsWhatBreaksTheRules) {
    using Check = CommandSetFirmware::LedStreamCheck;
    struct Case {
        const char* what;
        std::function<void(std::vector<Bytes>&)> spoil;
        Check expected;
    };
    // The second field is 12 in every case, and the first is 1 only when the frame is whole or
    // only a value is over the limit.
    const std::vector<Case> cases = {
        {"a whole frame", [](std::vector<Bytes>&) {}, {1, 12, 0, 0, 0, 0}},
        {"two reports swapped", [](std::vector<Bytes>& f) { std::swap(f[4], f[5]); },
         {0, 12, 1, 0, 0, 0}},
        {"a short report", [](std::vector<Bytes>& f) { f[3].resize(16); }, {0, 12, 1, 1, 0, 0}},
        {"byte 3 set", [](std::vector<Bytes>& f) { f[0][3] = 1; }, {0, 12, 1, 0, 1, 0}},
        {"a value past the limit", [](std::vector<Bytes>& f) { f[11][9] = 248; },
         {1, 12, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandSetFirmware fw(HeadsetModel());
        std::vector<Bytes> frame = LedFrame();
        c.spoil(frame);
        for (const Bytes& r : frame) fw.OnOutputReport(r.data(), r.size());
        EXPECT_EQ(fw.LedCheck(), c.expected);
        // Every spoiled frame still logs all 12 0xFF reports as received.
        EXPECT_EQ(fw.Log().Received(0xFF).size(), 12u);
    }
    CommandSetFirmware fw(HeadsetModel());
    auto frame = LedFrame();
    // frame[11] is colour 2, right cup, half 1, and byte 9 is i = 5, which is LED 7 + 5 = 12. Its
    // normal value is 132.
    frame[11][9] = 250;  // blue of LED 12, right cup
    for (const Bytes& r : frame) fw.OnOutputReport(r.data(), r.size());
    EXPECT_EQ(fw.HeadsetLed(0, 0), (std::array<uint8_t, 3>{0, 10, 20}));
    EXPECT_EQ(fw.HeadsetLed(1, 7), (std::array<uint8_t, 3>{107, 117, 127}));
    EXPECT_EQ(fw.HeadsetLed(1, 12)[2], 247);  // the drivers go no higher
}

// Checks that byte 4 is 0x40, byte 33 (stride 29) is 0x41, and byte 84 (stride 64) is 0x90 + 0x10
// + 20 = 180.
TEST(Firmware, LightBlockDevicesKeepMarkedBytesAtBothStrides) {
    for (auto model : {MousepadModel(), HeadsetModel()}) {
        SCOPED_TRACE(model.name);
        CommandSetFirmware fw(model);
        const Bytes s = fw.Settings();
        ASSERT_GE(s.size(), 4u * 64);
        EXPECT_EQ(s[0], 0);  // active profile
        EXPECT_EQ(s[4], 0x40);
        EXPECT_EQ(s[29 + 4], 0x41);  // profile 1 where the program reads it
        EXPECT_EQ(s[64 + 20], 0x90 + 0x10 + 20);  // and where it writes it
        // A profile switch on the device moves only the active profile.
        fw.RaiseEvent(0x1101);
        EXPECT_EQ(fw.Settings()[0], 1);
        // With byte 0 set back to 0, the whole settings block must equal the snapshot taken before
        // the event.
        Bytes after = fw.Settings();
        after[0] = 0;
        EXPECT_EQ(after, s);
    }
}

TEST(Firmware, FaultsStrikeTheChosenFramesAndWearOff) {
    CommandSetFirmware fw(KeyboardModel(false));
    // The first 0x06 frame is skipped and the next two get 0xFE; after that the fault is used up
    // and disarmed. A frame with another command does not use up the skip.
    FirmwareFault fault{FirmwareFaultKind::StatusRejected};
    fault.command = 0x06;
    fault.skipFrames = 1;
    fault.count = 2;
    fw.InjectFault(fault);
    EXPECT_EQ(Ask(fw, Frame(0x05, 1, 0))[7], 0);  // other command
    EXPECT_EQ(Ask(fw, Frame(0x06, 1, 0))[7], 0);  // skipped
    EXPECT_EQ(Ask(fw, Frame(0x06, 1, 0))[7], 0xFE);
    EXPECT_EQ(Ask(fw, Frame(0x06, 1, 0))[7], 0xFE);
    EXPECT_EQ(Ask(fw, Frame(0x06, 1, 0))[7], 0);  // worn off
    EXPECT_EQ(fw.ArmedFault().kind, FirmwareFaultKind::None);

    // NoReply sends nothing and leaves BeginCount at 0. WrongCommand answers command 0x01 with
    // 0x02 in byte 3.
    fw.InjectFault({FirmwareFaultKind::NoReply});
    EXPECT_TRUE(Ask(fw, Frame(0x01, 0, 0)).empty());
    EXPECT_EQ(fw.BeginCount(), 0);  // swallowed, not processed
    fw.InjectFault({FirmwareFaultKind::WrongCommand});
    EXPECT_EQ(Ask(fw, Frame(0x01, 0, 0))[3], 0x02);
}

TEST(FirmwareConsole, CommandsReachTheFirmware) {
    auto made = MakeFirmware(0x320F, 0x221D, 1);
    // The static_cast relies on this vendor and product id giving a CommandSetFirmware, as the
    // factory test checks.
    auto& fw = static_cast<CommandSetFirmware&>(*made);
    std::string reply;
    // plug is not a firmware command, so the handler returns false.
    EXPECT_FALSE(HandleFirmwareCommand(fw, {"plug", "mouse"}, &reply));

    EXPECT_TRUE(HandleFirmwareCommand(fw, {"wireless", "mouse", "off"}, &reply));
    EXPECT_FALSE(fw.WirelessOnline());
    EXPECT_TRUE(HandleFirmwareCommand(fw, {"wireless", "mouse", "on"}, &reply));
    EXPECT_TRUE(fw.WirelessOnline());

    // The level and the charging flag are read back through command 0x1A at bytes 8 and 9. A level
    // of 142 is still handled, giving true, but the reply is a usage message.
    EXPECT_TRUE(HandleFirmwareCommand(fw, {"battery", "mouse", "42", "1"}, &reply));
    EXPECT_EQ(Ask(fw, Frame(0x1A, 6, 0))[8], 42);
    EXPECT_EQ(Ask(fw, Frame(0x1A, 6, 0))[9], 1);
    EXPECT_TRUE(HandleFirmwareCommand(fw, {"battery", "mouse", "142"}, &reply));
    EXPECT_NE(reply.find("usage"), std::string::npos);

    // Setting 2 shows at byte 14 of the 0x03 reply, and the macro memory is 256 bytes.
    EXPECT_TRUE(HandleFirmwareCommand(fw, {"macromem", "mouse", "2"}, &reply));
    EXPECT_EQ(Ask(fw, Frame(0x03, 34, 0))[8 + 6], 2);
    EXPECT_EQ(fw.MacroMemory().size(), 256u);

    // count=always is stored as -1, cmd is parsed as hex, and delay is in milliseconds. The
    // unknown kind sometimes leaves the armed fault unchanged.
    EXPECT_TRUE(HandleFirmwareCommand(
        fw, {"fault", "mouse", "late", "count=always", "cmd=0x05", "delay=20"}, &reply));
    const FirmwareFault armed = fw.ArmedFault();
    EXPECT_EQ(armed.kind, FirmwareFaultKind::LateReply);
    EXPECT_EQ(armed.count, -1);
    EXPECT_EQ(armed.command, 0x05);
    EXPECT_EQ(armed.delayMs, 20);
    EXPECT_TRUE(HandleFirmwareCommand(fw, {"fault", "mouse", "sometimes"}, &reply));
    EXPECT_EQ(fw.ArmedFault().kind, FirmwareFaultKind::LateReply);  // a bad line changes nothing

    Capture capture(fw);
    EXPECT_TRUE(HandleFirmwareCommand(fw, {"event", "mouse", "0x403"}, &reply));
    EXPECT_EQ(capture.Take(), (std::vector<Bytes>{{0x03, 0x03, 0x04}}));

    // The console also accepts an event for firmware without a command set.
    SilentFirmware silent;
    EXPECT_TRUE(HandleFirmwareCommand(silent, {"event", "x", "0x401"}, &reply));
    EXPECT_FALSE(FirmwareCommandHelp().empty());
}

TEST(FirmwareConsole, ColourPageIsWrittenOutOneLedPositionALine) {
    CommandSetFirmware keyboard(KeyboardModel(false));
    // Page 1, LED positions 1 and 2 (offset 512 + 3).
    Ask(keyboard, Frame(0x0B, 6, 515, {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80}));
    ASSERT_EQ(keyboard.ColourPages()[515], 0x12);
    const std::string path = ::testing::TempDir() + "colourpage.txt";
    std::remove(path.c_str());
    std::string reply;

    ASSERT_TRUE(HandleFirmwareCommand(keyboard, {"colourpage", "keyboard", "1", path}, &reply));
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // 512 / 3 gives 170 whole positions, and the 2 bytes left over are not written.
    ASSERT_EQ(lines.size(), 170u) << "whole positions of a 512-byte page";
    EXPECT_EQ(lines[0], "00 00 00");
    EXPECT_EQ(lines[1], "12 34 56");
    EXPECT_EQ(lines[2], "FF 00 80");
    EXPECT_EQ(lines[169], "00 00 00");

    // Pages the keyboard does not have, and lines that are not numbers, write nothing.
    std::remove(path.c_str());
    // Page 8 and -1 are rejected, 1x is not a number, and the last line has no path; each is still
    // handled, with a usage reply and no file written.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"colourpage", "keyboard", "8", path},
          {"colourpage", "keyboard", "-1", path},
          {"colourpage", "keyboard", "1x", path},
          {"colourpage", "keyboard", "1"}}) {
        EXPECT_TRUE(HandleFirmwareCommand(keyboard, words, &reply));
        EXPECT_NE(reply.find("usage"), std::string::npos) << words[2];
        EXPECT_FALSE(std::ifstream(path).good()) << words[2];
    }
}

}  // namespace
