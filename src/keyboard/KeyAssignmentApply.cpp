/*
 * Sends a device its key assignments in three steps: the macro image, the key table, then the
 * profile save. Each failure ends the run early with a message text key and its number for the
 * page. An image that is too big or is refused stops the run before the keys are sent, and so does
 * a macro with too many down/up pairs. The protocol overload binds each step to a protocol method
 * by reference, so it may only be used within that call.
 */
#include "keyboard/KeyAssignmentApply.h"

#include "keyboard/CKeyboardDeviceProtocol.h"
#include "keyboard/MacroImage.h"

ApplyOutcome ApplyKeyAssignments(const KeyApplySteps& steps, LongMacroFigure figure) {
    ApplyOutcome out;
    out.macroResult = steps.writeMacros(steps.macroList());
    if (out.macroResult > 0) {
        out.message = "message_text_16";
        out.messageArgument = out.macroResult;
        return out;
    }
    // A -1 result sets a message but does not stop the sequence: the length check and the key
    // table still follow.
    if (out.macroResult == -1) out.message = "message_text_7";
    // Keys would point at slots whose macros the device never received.
    if (out.macroResult == steps.transferFailed) {
        out.macrosRefused = true;
        return out;
    }
    const std::vector<size_t> pairs = steps.pairCounts ? steps.pairCounts() : std::vector<size_t>{};
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i] > kMaxMacroEventPairs) {
            out.message = "message_text_26";
            // With ExcessEvents, a macro 5 pairs past kMaxMacroEventPairs gives 2*5 = 10 extra
            // events. With Position, the second macro gives 2, because the number counts from one.
            out.messageArgument =
                figure == LongMacroFigure::Position
                    ? static_cast<int>(i) + 1
                    : static_cast<int>(2 * pairs[i]) - static_cast<int>(2 * kMaxMacroEventPairs);
            return out;
        }
    }
    out.keyResult = steps.writeKeys();
    // Because of the short-circuit, the profile is saved only when the key table reports 1.
    out.keysWritten = out.keyResult == 1 && steps.saveProfile();
    return out;
}

ApplyOutcome ApplyKeyAssignments(CKeyboardDeviceProtocol& protocol, LongMacroFigure figure) {
    KeyApplySteps steps;
    steps.macroList = [&] { return protocol.GetMacroList(); };
    steps.writeMacros = [&](const std::vector<int>& macros) { return protocol.WriteMacros(macros); };
    steps.pairCounts = [&] { return protocol.MacroPairCounts(); };
    steps.writeKeys = [&] { return protocol.WriteCurrentKeyAssignment(); };
    steps.saveProfile = [&] { return protocol.SaveProfileData(); };
    steps.transferFailed = CKeyboardDeviceProtocol::kMacroTransferFailed;
    return ApplyKeyAssignments(steps, figure);
}
