/*
 * Manages each gun's pattern file in the user folder and its factory copy in the default folder;
 * each path is the folder string followed by ShootFileName(gun). Reads of a pattern go through
 * ReadPattern, which reads the whole file under the size cap, parses it and runs CheckShootPattern
 * before any bytes are used. Reset and Import write the checked bytes unchanged and atomically,
 * while StoreBullet reparses them, edits one bullet and writes the JSON back. RestoreMissing is
 * the only place a bad user file is moved aside before it is replaced.
 */
#include "mouse/shoot/ShootFiles.h"

#include <sys/stat.h>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"

namespace {

bool ValidGun(int gun) {
    return gun >= 0 && gun < kShootGunCount;
}

bool Exists(const std::string& path) {
    // lstat does not follow links, so a link counts as present even when its target is missing.
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

CShootFiles::CShootFiles(std::string userFolder, std::string defaultFolder)
    : m_userFolder(std::move(userFolder)), m_defaultFolder(std::move(defaultFolder)) {}

std::string CShootFiles::UserPath(int gun) const {
    // Nothing is inserted between folder and name, so the folder must already end in "/".
    return m_userFolder + ShootFileName(gun);
}

std::string CShootFiles::DefaultPath(int gun) const {
    return m_defaultFolder + ShootFileName(gun);
}

ShootFileResult CShootFiles::ReadPattern(const std::string& path, std::string& bytes) {
    std::string content;
    // A file past kMaxShootFileBytes comes back Unreadable without being parsed.
    if (ReadWholeFile(path, kMaxShootFileBytes, content) != ReadFileStatus::Ok)
        return ShootFileResult::Unreadable;
    bool parsed = false;
    const Json::Value value = ParseJsonText(content, &parsed);
    if (!parsed || CheckShootPattern(value) != ShootPatternCheck::Ok)
        return ShootFileResult::NotAPattern;
    // `bytes` is set only on success; on any failure the caller's string is left as it was.
    bytes = std::move(content);
    return ShootFileResult::Ok;
}

int CShootFiles::RestoreMissing() const {
    int usable = 0;
    for (int gun = 0; gun < kShootGunCount; ++gun) {
        std::string bytes;
        const std::string path = UserPath(gun);
        if (ReadPattern(path, bytes) == ShootFileResult::Ok) {
            ++usable;
            continue;
        }
        // A file that exists but failed the read or the check is moved aside first; an empty name
        // back from MoveFileAside counts as failure.
        if (Exists(path) && MoveFileAside(path).empty()) {
            // What the user had could not be kept: leave it rather than lose it.
            Trace("射击文件无法移开: " + path);
            continue;
        }
        // Reached for a missing file or one moved aside; if the factory copy is itself not a
        // pattern, the gun stays uncounted.
        if (Reset(gun) == ShootFileResult::Ok) ++usable;
    }
    return usable;
}

Json::Value CShootFiles::Load(int gun) const {
    if (!ValidGun(gun)) return Json::Value();
    std::string bytes;
    // ReadPattern parsed this text once already; it is parsed again here to return the value.
    if (ReadPattern(UserPath(gun), bytes) != ShootFileResult::Ok) return Json::Value();
    return ParseJsonText(bytes);
}

ShootFileResult CShootFiles::StoreBullet(int gun, int bullet, const ShootBullet& value) const {
    if (!ValidGun(gun) || bullet < 0 || bullet >= kShootBulletCount) return ShootFileResult::BadGun;
    // A file that is not a pattern is not ours to edit over: it would be replaced by one
    // bullet and lose the rest. It is restored (and kept aside) when the page is built.
    std::string bytes;
    const ShootFileResult read = ReadPattern(UserPath(gun), bytes);
    if (read != ShootFileResult::Ok) return read;
    // This text passed the parse and the pattern check in ReadPattern, so it yields a pattern
    // object to edit.
    Json::Value file = ParseJsonText(bytes);
    StoreShootBullet(file, bullet, value);
    // Unlike Reset and Import, this writes the edited value through WriteJsonFile, so the file's
    // layout comes from the JSON writer and not from the bytes read.
    return WriteJsonFile(UserPath(gun), file) ? ShootFileResult::Ok : ShootFileResult::WriteFailed;
}

ShootFileResult CShootFiles::Reset(int gun) const {
    if (!ValidGun(gun)) return ShootFileResult::BadGun;
    std::string bytes;
    const ShootFileResult read = ReadPattern(DefaultPath(gun), bytes);
    if (read != ShootFileResult::Ok) {
        Trace("默认射击文件不可用: " + DefaultPath(gun));
        return read;
    }
    // The factory file's exact bytes are copied, formatting included.
    return WriteFileAtomically(UserPath(gun), bytes) ? ShootFileResult::Ok
                                                     : ShootFileResult::WriteFailed;
}

ShootFileResult CShootFiles::Import(int gun, const std::string& source) const {
    if (!ValidGun(gun)) return ShootFileResult::BadGun;
    // The bytes checked are the bytes written: the source cannot change in between.
    std::string bytes;
    const ShootFileResult read = ReadPattern(source, bytes);
    if (read != ShootFileResult::Ok) return read;
    return WriteFileAtomically(UserPath(gun), bytes) ? ShootFileResult::Ok
                                                     : ShootFileResult::WriteFailed;
}

ShootFileResult CShootFiles::Export(int gun, const std::string& target) const {
    if (!ValidGun(gun)) return ShootFileResult::BadGun;
    std::string bytes;
    // No pattern check here, so even a file that is not a pattern is exported as it is.
    if (ReadWholeFile(UserPath(gun), kMaxShootFileBytes, bytes) != ReadFileStatus::Ok)
        return ShootFileResult::Unreadable;
    return WriteFileAtomically(target, bytes) ? ShootFileResult::Ok : ShootFileResult::WriteFailed;
}
