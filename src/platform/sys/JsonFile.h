#pragma once
// The one way every JSON file of the program is read and written.
// Reading: the whole file through Json::Reader (comments allowed); any failure is a null value.
// Writing: Json::StyledWriter's text plus one line break, written atomically.
#include <json/json.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// No file of ours comes near this; anything bigger is not ours and is not read whole.
inline constexpr size_t kMaxJsonFileSize = 16u * 1024u * 1024u;

enum class JsonFileStatus {
    Ok,
    Missing,     // no such file
    Unreadable,  // exists but cannot be opened, or is not a regular file
    TooLarge,    // above kMaxJsonFileSize
    ShortRead,   // fewer bytes than its size could be read
    Empty,       // zero bytes
    Unparsable,  // not JSON
};

struct JsonFileResult {
    Json::Value value;  // null unless status is Ok
    JsonFileStatus status = JsonFileStatus::Missing;
};

// Parses JSON text as the file reader does; null when it does not parse. Never throws.
Json::Value ParseJsonText(std::string_view text, bool* ok = nullptr);
// Json::StyledWriter's text of the value plus one line break: the exact bytes of our files.
std::string StyledJsonText(const Json::Value& value);

JsonFileResult ReadJsonFileWithStatus(const std::string& path);
// The whole file parsed, or a null value on any failure.
Json::Value ReadJsonFile(const std::string& path);
// For code that is about to recreate the file from what it reads: a file that exists but
// cannot be used (unparsable, too large, unreadable, not a regular file) is first moved aside with
// MoveFileAside, so recreating it never destroys what the user had.
Json::Value ReadJsonFileKeepingBad(const std::string& path);
// Writes StyledJsonText(value) atomically. False when the write failed (the old file is then
// intact) or the text would exceed kMaxJsonFileSize (a file we could not read back).
bool WriteJsonFile(const std::string& path, const Json::Value& value);

// Local time as "year_MM_dd_hh_mm_ss_mmm" (year unpadded): the identity of profiles and macros.
std::string MakeTimestampId();
// The same text for a given moment, so that callers with their own clock (tests, the profile
// list's search for a free identity) format it identically.
std::string FormatTimestampId(std::chrono::system_clock::time_point when);
