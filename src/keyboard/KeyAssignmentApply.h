#pragma once
// Sending the key assignments to a device: the macros the keys use first, then the key table,
// then the profile saved. The outcome says which message the page shows. The keyboard's and
// the mouse's save buttons and the switch to another profile all run this one sequence.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CKeyboardDeviceProtocol;

struct ApplyOutcome {
    int macroResult = 0;       // WriteMacros' result
    int keyResult = 0;         // WriteCurrentKeyAssignment's result (0 when not reached)
    bool macrosRefused = false;  // the device did not take the macro image; keys not sent
    bool keysWritten = false;  // the key table went out and the profile was saved
    std::string message;       // language text key to show, empty for none
    int messageArgument = 0;   // the number the message is formatted with
};

// The device's half of the sequence.
struct KeyApplySteps {
    std::function<std::vector<int>()> macroList;
    // 0 written or nothing to write; > 0 the image is that many words too big; -1 the macros
    // could not be sent (the rest goes on); transferFailed: the device refused the image.
    std::function<int(const std::vector<int>&)> writeMacros;
    // Down/up pairs of each macro sent, in slot order; empty where the device has no limit.
    std::function<std::vector<size_t>()> pairCounts;
    std::function<int()> writeKeys;  // 1 written
    std::function<bool()> saveProfile;
    int transferFailed = -2;
};

// How "message_text_26" names the macro that is too long: by its position (the save button)
// or by how many events it has beyond the player's limit (a profile being applied).
enum class LongMacroFigure { Position, ExcessEvents };

ApplyOutcome ApplyKeyAssignments(const KeyApplySteps& steps,
                                 LongMacroFigure figure = LongMacroFigure::Position);
ApplyOutcome ApplyKeyAssignments(CKeyboardDeviceProtocol& protocol,
                                 LongMacroFigure figure = LongMacroFigure::Position);
