#pragma once
// Whole-file writes that never leave a half-written file behind.
#include <string>
#include <string_view>

// Writes bytes to a new temporary file in the target's folder, flushes it to the disk and
// renames it over the target, so the target holds either its old content or the new one,
// whatever happens to the process meanwhile. An existing target keeps its permission bits; a
// target that is a symbolic link stays one (the file it points to is replaced).
// False (with a trace line) when any step fails; the target is then unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Renames an existing file to "<path>.bad-<timestamp>" (with "-N" added when that name is
// taken) so that what the user had is kept before the file is recreated. Returns the new
// path, or an empty text when the file does not exist or cannot be renamed.
std::string MoveFileAside(const std::string& path);

// Copies a file's bytes to another path with WriteFileAtomically. False when the source cannot
// be read whole, is larger than maxBytes, or the write fails.
bool CopyFileAtomically(const std::string& from, const std::string& to, size_t maxBytes);

enum class ReadFileStatus { Ok, Missing, Unreadable, TooLarge, ShortRead };

// Reads a whole regular file. Missing when there is no such file; Unreadable when it exists but
// cannot be opened or is not a regular file (a pipe or device node would block or never end);
// TooLarge above maxBytes; ShortRead when fewer bytes than its size could be read. content is
// empty unless the result is Ok.
ReadFileStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& content);
