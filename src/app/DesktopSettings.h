#pragma once
// "windowdeviceset_" N: the desktop's own keyboard (0) or mouse (1) settings, where the desktop
// has a settings program for them.
#include <optional>
#include <string>
#include <vector>

struct DesktopSettingsCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// The first known settings program found on the path for `which` (0 keyboard, 1 mouse);
// nothing for another number or when none is installed.
std::optional<DesktopSettingsCommand> FindDesktopSettings(int which);
// Starts it detached; false when there was none or it could not start.
bool OpenDesktopSettings(int which);
