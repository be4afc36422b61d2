#pragma once
// Faults the emulated firmware can be told to show, so tests (and people at the tarvix-vdev
// console) see what the program does when a device misbehaves.
#include <cstdint>
#include <optional>
#include <string>

enum class FirmwareFaultKind {
    None,
    NoReply,            // the request is swallowed: nothing processed, nothing answered
    LateReply,          // processed, answered after delayMs
    WrongCommand,       // answered with another command byte
    StatusRefused,      // answered with status 0xFF, nothing stored
    StatusRejected,     // answered with status 0xFE, nothing stored
    UnplugMidTransfer,  // request swallowed, then the interface is unplugged
};

struct FirmwareFault {
    FirmwareFaultKind kind = FirmwareFaultKind::None;
    int count = 1;        // frames it affects; -1: until cleared
    uint8_t command = 0;  // only frames of this command (0: any)
    int skipFrames = 0;   // matching frames let through before it strikes
    int delayMs = 1500;   // LateReply
};

// "noreply", "late", "wrongcmd", "status-ff", "status-fe", "unplug", "none".
std::optional<FirmwareFaultKind> ParseFaultKind(const std::string& word);
const char* FaultKindName(FirmwareFaultKind kind);
