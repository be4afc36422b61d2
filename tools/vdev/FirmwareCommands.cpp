/*
 * Turns console words into calls on a command-set firmware. HandleFirmwareCommand first checks
 * words[0] against its fixed command list, then requires the firmware to be a CommandSetFirmware.
 * Each branch checks its arguments with ParseNumber before touching the device. State commands
 * (event, wireless, battery, fault, macromem, framelog) call the device's setters, while dump
 * commands read one of its memories, format it with HexRows and write it with WriteFileAtomically.
 * Every outcome, usage errors included, goes into the reply text, and FirmwareCommandHelp lists
 * the same commands for the console.
 */
#include "vdev/FirmwareCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/sys/AtomicFile.h"
#include "vdev/firmware/CommandSetFirmware.h"
#include "vdev/firmware/ProductModel.h"

namespace {

// Bytes as upper-case hex for the dump files tests read: `perRow` to a line, spaces between.
std::string HexRows(const uint8_t* data, size_t length, size_t perRow) {
    // Indexed by a nibble, 0 to 15, so each byte becomes two upper-case digits.
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Each byte takes two digits plus one separator, so three characters per byte fills the string
    // exactly.
    text.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 0x0F];
        // A newline ends each full row and the last byte, otherwise a space follows: five bytes
        // with perRow 3 give "AA BB CC\nDD EE\n". Zero bytes give an empty string.
        text += (i + 1) % perRow == 0 || i + 1 == length ? '\n' : ' ';
    }
    return text;
}

// Decimal or 0x-prefixed hexadecimal; false on anything else or out of range.
bool ParseNumber(const std::string& text, long maxValue, long* value) {
    // Checked first because strtol on an empty string returns 0 with `end` at the terminator,
    // which the test below would accept as zero.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 also reads a leading 0 as octal, so "010" yields 8.
    const long v = std::strtol(text.c_str(), &end, 0);
    // Trailing characters ("12x"), overflow (errno set), negatives and values above maxValue all
    // fail, and `*value` is left untouched.
    if (errno != 0 || *end != '\0' || v < 0 || v > maxValue) return false;
    *value = v;
    return true;
}

// "key=value" options after the fault kind.
bool ParseFaultOption(const std::string& word, FirmwareFault* fault) {
    // A word without '=' is not an option, and the caller then rejects the whole command.
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = word.substr(0, eq);
    long v = 0;
    if (key == "count") {
        // "always" is stored as count -1 rather than parsed as a number.
        if (word.substr(eq + 1) == "always") {
            fault->count = -1;
            return true;
        }
        // Repeat counts, and skip below, are limited to 0..100000.
        if (!ParseNumber(word.substr(eq + 1), 100000, &v)) return false;
        fault->count = static_cast<int>(v);
    } else if (key == "cmd") {
        // The command selector is a single byte, 0 to 0xFF.
        if (!ParseNumber(word.substr(eq + 1), 0xFF, &v)) return false;
        fault->command = static_cast<uint8_t>(v);
    } else if (key == "skip") {
        if (!ParseNumber(word.substr(eq + 1), 100000, &v)) return false;
        fault->skipFrames = static_cast<int>(v);
    } else if (key == "delay") {
        // Delays are limited to 0..60000 ms.
        if (!ParseNumber(word.substr(eq + 1), 60000, &v)) return false;
        fault->delayMs = static_cast<int>(v);
    } else {
        // Any other key fails the option, and with it the command.
        return false;
    }
    return true;
}

}  // namespace

bool HandleFirmwareCommand(VirtualFirmware& firmware, const std::vector<std::string>& words,
                           std::string* reply) {
    // Only these words are claimed. Anything else returns false so the caller can treat it as one
    // of its own commands.
    static const char* const kCommands[] = {"event",    "wireless", "battery",
                                            "fault",    "framelog", "macromem",
                                            "keytable", "settings", "colourpage",
                                            "shoot",    "macros"};
    if (words.empty()) return false;
    bool known = false;
    // Once one entry matches, `known` stays true for the rest of the scan.
    for (const char* c : kCommands) known = known || words[0] == c;
    if (!known) return false;

    std::string scratch;
    // `reply` may be null, and the text then lands in `scratch` and is discarded.
    std::string& out = reply ? *reply : scratch;
    // Interfaces built as SilentFirmware fail this cast. The command still counts as handled and
    // returns true with an explanatory reply.
    auto* device = dynamic_cast<CommandSetFirmware*>(&firmware);
    if (!device) {
        out = "this interface has no command set";
        return true;
    }
    const std::string& command = words[0];
    long v = 0;
    if (command == "event") {
        // words[1] is the device name, so the usage code is words[2], limited to 16 bits.
        if (words.size() < 3 || !ParseNumber(words[2], 0xFFFF, &v)) {
            out = "usage: event DEVICE USAGE";
        } else {
            // A false return from RaiseEvent is reported as the device being off.
            out = device->RaiseEvent(static_cast<uint16_t>(v)) ? "event sent"
                                                               : "dropped: device is off";
        }
    } else if (command == "wireless") {
        if (words.size() < 3 || (words[2] != "on" && words[2] != "off")) {
            out = "usage: wireless DEVICE on|off";
        } else if (!device->Model().receiver) {
            out = "not a receiver";
        } else {
            device->SetWirelessOnline(words[2] == "on");
            out = std::string("wireless device ") + words[2];
        }
    } else if (command == "battery") {
        long charge = 0;
        // The charge state is optional and defaults to 0. If given it must be 0, 1 or 2, and words
        // beyond the fourth are ignored.
        if (words.size() < 3 || !ParseNumber(words[2], 100, &v) ||
            (words.size() > 3 && !ParseNumber(words[3], 2, &charge))) {
            out = "usage: battery DEVICE PERCENT [CHARGE 0|1|2]";
        } else {
            device->SetBattery(static_cast<uint8_t>(v), static_cast<uint8_t>(charge));
            // For example "battery keyboard 75" replies "battery 75%".
            out = "battery " + std::to_string(v) + "%";
        }
    } else if (command == "fault") {
        FirmwareFault fault;
        // A missing or unknown kind leaves `kind` empty, which fails the command before any option
        // is read.
        const auto kind = words.size() > 2 ? ParseFaultKind(words[2]) : std::nullopt;
        bool ok = kind.has_value();
        if (ok) fault.kind = *kind;
        // Options are applied in order and the first bad one stops parsing. A repeated key keeps
        // its last value, so "count=3 count=always" arms with -1.
        for (size_t i = 3; ok && i < words.size(); ++i) ok = ParseFaultOption(words[i], &fault);
        if (!ok) {
            out =
                "usage: fault DEVICE none|noreply|late|wrongcmd|status-ff|status-fe|unplug "
                "[count=N|always] [cmd=0xNN] [skip=N] [delay=MS]";
        } else {
            device->InjectFault(fault);
            out = std::string("fault ") + FaultKindName(fault.kind) + " armed";
        }
    } else if (command == "macromem") {
        if (words.size() < 3 || !ParseNumber(words[2], 0xFF, &v)) {
            out = "usage: macromem DEVICE UNITS";
        } else {
            device->SetMacroMemoryUnits(static_cast<uint8_t>(v));
            // The reply states the size in bytes: 4 units give "macro memory 512 bytes".
            out = "macro memory " + std::to_string(v * 128) + " bytes";
        }
    } else if (command == "keytable") {
        // The key table as the keyboard holds it, for tests to compare with what was sent.
        if (words.size() < 3) {
            out = "usage: keytable DEVICE FILE";
        } else {
            const std::vector<uint8_t> table = device->KeyTable();
            // Three bytes to a line.
            const std::string text = HexRows(table.data(), table.size(), 3);
            out = WriteFileAtomically(words[2], text) ? "key table written to " + words[2]
                                                      : "cannot write " + words[2];
        }
    } else if (command == "settings") {
        // The settings memory as the keyboard holds it (block 0 first), for tests to see what
        // the program wrote: one line of hex bytes.
        // With PROFILE: only that profile's block (the device's profile stride of bytes).
        const std::vector<uint8_t> settings = device->Settings();
        const size_t stride = device->Model().profileStride;
        // Index of the last profile that has at least one byte: 600 bytes with a stride of 256
        // give 2. Without a stride or settings it is 0.
        const long lastProfile =
            stride == 0 || settings.empty() ? 0 : static_cast<long>((settings.size() - 1) / stride);
        if (words.size() < 3 || words.size() > 4 ||
            (words.size() == 4 && (stride == 0 || !ParseNumber(words[3], lastProfile, &v)))) {
            out = "usage: settings DEVICE FILE [PROFILE 0-" + std::to_string(lastProfile) + "]";
        } else {
            size_t first = 0;
            size_t length = settings.size();
            if (words.size() == 4) {
                first = static_cast<size_t>(v) * stride;
                // The last block may be short: profile 2 of 600 bytes with stride 256 starts at
                // 512 and is clipped to 88 bytes.
                length = std::min(stride, settings.size() - first);
            }
            // Passing the length as the row width puts the whole dump on one line.
            const std::string text = HexRows(settings.data() + first, length, length);
            out = WriteFileAtomically(words[2], text) ? "settings written to " + words[2]
                                                      : "cannot write " + words[2];
        }
    } else if (command == "colourpage") {
        // One custom colour page as the keyboard holds it: "RR GG BB" for each LED position,
        // a line each, for tests to see which keys took which colour.
        const std::vector<uint8_t> pages = device->ColourPages();
        // Trailing bytes that do not fill a whole page are not counted as a page.
        const size_t count = pages.size() / kColourPageBytes;
        if (words.size() < 4 || count == 0 ||
            !ParseNumber(words[2], static_cast<long>(count - 1), &v)) {
            out = count == 0 ? "this device has no colour pages"
                             : "usage: colourpage DEVICE PAGE FILE (PAGE 0-" +
                                   std::to_string(count - 1) + ")";
        } else {
            const size_t base = static_cast<size_t>(v) * kColourPageBytes;
            // Whole positions only: the page's last bytes hold no LED.
            const std::string text = HexRows(pages.data() + base, kColourPageBytes / 3 * 3, 3);
            out = WriteFileAtomically(words[3], text) ? "colour page written to " + words[3]
                                                      : "cannot write " + words[3];
        }
    } else if (command == "shoot") {
        // The fire-key region as the mouse holds it, one 56-byte chunk of the upload a line,
        // for tests to compare with the image the program built.
        const std::vector<uint8_t> region = device->FixedChunks();
        if (words.size() < 3) {
            out = "usage: shoot DEVICE FILE";
        } else if (region.empty()) {
            out = "this device has no fire-key region";
        } else {
            const std::string text = HexRows(region.data(), region.size(), 56);
            out = WriteFileAtomically(words[2], text) ? "fire-key region written to " + words[2]
                                                      : "cannot write " + words[2];
        }
    } else if (command == "macros") {
        // The macro memory as the device holds it, 16 hex bytes a line, for tests to compare
        // with the image built from the macro files.
        if (words.size() < 3) {
            out = "usage: macros DEVICE FILE";
        } else {
            const std::vector<uint8_t> memory = device->MacroMemory();
            const std::string text = HexRows(memory.data(), memory.size(), 16);
            out = WriteFileAtomically(words[2], text) ? "macro memory written to " + words[2]
                                                      : "cannot write " + words[2];
        }
    } else if (command == "framelog") {
        // With no FILE the path is empty, which SetFile takes as closing the log.
        const std::string path = words.size() > 2 ? words[2] : std::string();
        out = device->Log().SetFile(path)
                  ? (path.empty() ? "frame log file closed" : "logging frames to " + path)
                  : "cannot open " + path;
    }
    // Every recognised command returns true, including usage errors and failed writes, so the
    // caller does not try it as a console command.
    return true;
}

// Each string is one display line. Continuation lines are indented so they align under the
// description column.
std::vector<std::string> FirmwareCommandHelp() {
    return {
        "event DEVICE USAGE          send a device event (0x401, 0x402, 0x403, 0x10xy, 0x11xy)",
        "wireless DEVICE on|off      switch a receiver's wireless device on or off",
        "battery DEVICE PERCENT [C]  set the battery level and charge state (0, 1, 2)",
        "fault DEVICE KIND [count=N|always] [cmd=0xNN] [skip=N] [delay=MS]",
        "                            KIND: none noreply late wrongcmd status-ff status-fe unplug",
        "framelog DEVICE [FILE]      append every frame to FILE (no FILE: stop)",
        "macromem DEVICE UNITS       macro memory of UNITS x 128 bytes (device info byte 6)",
        "keytable DEVICE FILE        write the key table (3 hex bytes a line) to FILE",
        "macros DEVICE FILE          write the macro memory (16 hex bytes a line) to FILE",
        "settings DEVICE FILE [P]    write the settings memory, or profile P's block, (hex bytes,",
        "                            one line) to FILE",
        "colourpage DEVICE PAGE FILE write custom colour page PAGE (RR GG BB a line) to FILE",
        "shoot DEVICE FILE           write the fire-key region (56 hex bytes a line) to FILE",
    };
}
