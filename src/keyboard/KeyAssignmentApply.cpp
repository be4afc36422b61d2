#include "keyboard/KeyAssignmentApply.h"

#include "keyboard/CKeyboardDeviceProtocol.h"
#include "keyboard/MacroImage.h"

ApplyOutcome ApplyKeyAssignments(CKeyboardDeviceProtocol& protocol) {
    ApplyOutcome out;
    const std::vector<int> macros = protocol.GetMacroList();
    out.macroResult = protocol.WriteMacros(macros);
    if (out.macroResult > 0) {
        out.message = "message_text_16";
        out.messageArgument = out.macroResult;
        return out;
    }
    if (out.macroResult == -1) out.message = "message_text_7";
    // Keys would point at slots whose macros the keyboard never received.
    if (out.macroResult == CKeyboardDeviceProtocol::kMacroTransferFailed) return out;
    const auto& pairs = protocol.MacroPairCounts();
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i] > kMaxMacroEventPairs) {
            out.message = "message_text_26";
            out.messageArgument = static_cast<int>(i) + 1;
            return out;
        }
    }
    out.keyResult = protocol.WriteCurrentKeyAssignment();
    out.keysWritten = out.keyResult == 1 && protocol.SaveProfileData();
    return out;
}
