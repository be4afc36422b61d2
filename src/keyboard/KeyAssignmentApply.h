#pragma once
// Sending the edited key assignments to the keyboard: the macros the keys use first, then the
// key table, then the profile saved. The outcome says which message the page shows.
#include <string>

class CKeyboardDeviceProtocol;

struct ApplyOutcome {
    int macroResult = 0;       // WriteMacros' result
    int keyResult = 0;         // WriteCurrentKeyAssignment's result (0 when not reached)
    bool keysWritten = false;  // the key table went out and the profile was saved
    std::string message;       // language text key to show, empty for none
    int messageArgument = 0;   // the number the message is formatted with
};

ApplyOutcome ApplyKeyAssignments(CKeyboardDeviceProtocol& protocol);
