#pragma once
// What the macro editor needs of the device page it sits on: the device's folder and current
// profile, the keys that refer to macros by position, the questions and notes to the user, and
// the input hook that records.
#include <QString>
#include <string>
#include <vector>

#include "profile/KeyListEntry.h"

class CWindowWnd;

class IMacroHost {
public:
    virtual ~IMacroHost() = default;

    // The device's user data folder (ends in "/"), where "macro.config" and the macros live.
    virtual std::string MacroFolder() const = 0;
    virtual std::string MacroProfilePath() const = 0;
    virtual std::vector<KeyListEntry> MacroKeyList() = 0;
    // The keys after a macro was deleted: taken into the profile, saved, shown and sent to the
    // device.
    virtual void TakeRenumberedKeys(const std::vector<KeyListEntry>& keys) = 0;
    // The macro list changed (added, renamed, deleted, imported): the key panel's macro list
    // and the key labels follow it.
    virtual void MacroListChanged() = 0;
    // A message (language text id); with ask, true when the user confirmed.
    virtual bool MacroMessage(const QString& textId, bool ask) = 0;
    // The input hook in a recording mode (4, 8, 16, 32), and its end.
    virtual bool StartMacroHook(int hookMode) = 0;
    virtual void StopMacroHook() = 0;
    // The window the event list's menu reports its choice to.
    virtual CWindowWnd* MacroMenuOwner() = 0;
};
