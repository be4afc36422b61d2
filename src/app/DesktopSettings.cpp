/*
 * Picks the first settings program from a fixed list that is found on the executable path, and
 * starts it detached, with an argument choosing its keyboard or mouse page where that program
 * takes one.
 */
#include "app/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

std::optional<DesktopSettingsCommand> FindDesktopSettings(int which) {
    // Any number but 0 or 1 gives nothing before any search.
    if (which != 0 && which != 1) return std::nullopt;
    const bool mouse = which == 1;
    // The desktops' own settings programs, most common first.
    const std::vector<DesktopSettingsCommand> known = {
        {"gnome-control-center", {mouse ? "mouse" : "keyboard"}},
        {"systemsettings", {mouse ? "kcm_mouse" : "kcm_keyboard"}},
        {"systemsettings5", {mouse ? "kcm_mouse" : "kcm_keyboard"}},
        {mouse ? "xfce4-mouse-settings" : "xfce4-keyboard-settings", {}},
        {mouse ? "mate-mouse-properties" : "mate-keyboard-properties", {}},
        {"cinnamon-settings", {mouse ? "mouse" : "keyboard"}},
        {"lxqt-config-input", {}},
    };
    // The first program found wins, so a system with both the GNOME and KDE programs gets GNOME's.
    for (const DesktopSettingsCommand& c : known)
        if (!QStandardPaths::findExecutable(QString::fromStdString(c.program)).isEmpty()) return c;
    return std::nullopt;
}

bool OpenDesktopSettings(int which) {
    const auto command = FindDesktopSettings(which);
    if (!command) return false;
    QStringList arguments;
    for (const std::string& a : command->arguments) arguments << QString::fromStdString(a);
    // Does not wait for the program; false only when it could not be started.
    return QProcess::startDetached(QString::fromStdString(command->program), arguments);
}
