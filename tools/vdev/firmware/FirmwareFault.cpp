/*
 * One table maps each fault kind to its console word, and both lookups search it. An unknown word
 * gives nullopt and an unlisted kind gives "?".
 */
#include "vdev/firmware/FirmwareFault.h"

namespace {
struct KindName {
    FirmwareFaultKind kind;
    const char* name;
};
constexpr KindName kNames[] = {
    {FirmwareFaultKind::None, "none"},
    {FirmwareFaultKind::NoReply, "noreply"},
    {FirmwareFaultKind::LateReply, "late"},
    {FirmwareFaultKind::WrongCommand, "wrongcmd"},
    {FirmwareFaultKind::StatusRefused, "status-ff"},
    {FirmwareFaultKind::StatusRejected, "status-fe"},
    {FirmwareFaultKind::UnplugMidTransfer, "unplug"},
};
}  // namespace

std::optional<FirmwareFaultKind> ParseFaultKind(const std::string& word) {
    for (const auto& entry : kNames) {
        if (word == entry.name) return entry.kind;
    }
    return std::nullopt;
}

const char* FaultKindName(FirmwareFaultKind kind) {
    for (const auto& entry : kNames) {
        if (entry.kind == kind) return entry.name;
    }
    return "?";
}
