#pragma once
// The mouse's four pattern files in the user's folder, with their factory copies in the
// default data folder beside them. Every write is atomic; a file the user had is moved aside,
// never overwritten, when it has to be recreated.
#include <json/json.h>

#include <string>

#include "mouse/shoot/ShootPattern.h"

enum class ShootFileResult {
    Ok,
    BadGun,          // gun outside 0-3
    Unreadable,      // the source could not be read whole (missing, not a file, too large)
    NotAPattern,     // the source is not a pattern file (see CheckShootPattern)
    WriteFailed,     // the target could not be written; it is unchanged
};

class CShootFiles {
public:
    // Both folders end in "/" (as UserDataFolder and DefaultDataFolder give them).
    CShootFiles(std::string userFolder, std::string defaultFolder);

    std::string UserPath(int gun) const;
    std::string DefaultPath(int gun) const;

    // Each gun's file that is missing or is not a pattern is put aside (when it exists) and
    // replaced by its factory copy. Returns how many guns have a usable file afterwards.
    int RestoreMissing() const;

    // The gun's pattern; a null value when it cannot be read or is not a pattern.
    Json::Value Load(int gun) const;
    // Reads the gun's file, writes bullet k into it and writes it back.
    ShootFileResult StoreBullet(int gun, int bullet, const ShootBullet& value) const;

    // The factory copy over the user's file, byte for byte. The user's file stays when the
    // factory copy is not a usable pattern.
    ShootFileResult Reset(int gun) const;
    // A file chosen by the user over the gun's file, byte for byte, once it proved to be a
    // pattern the mouse can take; anything else leaves the gun's file as it was.
    ShootFileResult Import(int gun, const std::string& source) const;
    // The gun's file, byte for byte, to the chosen target.
    ShootFileResult Export(int gun, const std::string& target) const;

private:
    // Reads a whole file and checks it is a pattern; `bytes` gets its content when it is.
    static ShootFileResult ReadPattern(const std::string& path, std::string& bytes);

    std::string m_userFolder;
    std::string m_defaultFolder;
};
