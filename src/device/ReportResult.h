#pragma once
// Result codes of transactions and report builders. Callers compare against these numbers,
// and some pass them on to the user (a macro upload reports its own positive overflow), so the
// values are part of the interface.
namespace report {

constexpr int kOk = 1;
constexpr int kNoReply = 0;  // channel not open, time-out, cancel or read failure
constexpr int kWriteFailed = -1;
constexpr int kReceiverUnreachable = -101;   // the receiver answered 0xAA: device out of reach
constexpr int kStatusRefusedResult = -102;   // reply status 0xFF
constexpr int kStatusRejectedResult = -103;  // reply status 0xFE
constexpr int kBadBank = -201;               // key-table write for a bank other than 0

}  // namespace report
