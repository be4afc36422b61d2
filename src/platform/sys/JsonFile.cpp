#include "platform/sys/JsonFile.h"

#include <errno.h>
#include <time.h>

#include <cstdio>
#include <exception>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/Trace.h"

// The file format is defined by these two classes' behaviour, so we keep them although the
// library recommends its builder classes.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// No file or reply of ours nests deeper than a handful of levels; the reader's own limit is
// reached only by throwing out of a deep recursion, which is slow and keeps memory growing.
constexpr int kMaxJsonNesting = 64;

bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json::Value ParseJsonText(std::string_view text, bool* ok) {
    Json::Value root;
    bool parsed = false;
    if (NestsTooDeep(text)) {
        if (ok) *ok = false;
        return root;
    }
    try {
        Json::Reader reader;
        parsed = reader.parse(text.data(), text.data() + text.size(), root, true);
    } catch (const std::exception&) {
        // The reader throws when nesting is too deep; that is just another bad file.
        parsed = false;
    }
    if (!parsed) root = Json::Value();
    if (ok) *ok = parsed;
    return root;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits after "\u" at text[i], or -1.
long EscapedUnit(const std::string& text, size_t i) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    long unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        int h = HexValue(text[k]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

// This jsoncpp escapes every non-ASCII character as \uXXXX; our files keep text as plain
// UTF-8, as they always have, so names stay readable and the bytes stay the same. Escapes of
// control characters, quotes and backslashes are kept.
std::string UnescapeNonAscii(const std::string& text) {
    if (text.find("\\u") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        long unit = EscapedUnit(text, i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            long low = EscapedUnit(text, i + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 12;
                continue;
            }
        } else if (unit >= 0x80 && (unit < 0xDC00 || unit > 0xDFFF)) {
            AppendUtf8(out, static_cast<unsigned long>(unit));
            i += 6;
            continue;
        }
        out.append(text, i, 2);  // any other escape, "\\" included, stays as it is
        i += 2;
    }
    return out;
}

}  // namespace

std::string StyledJsonText(const Json::Value& value) {
    Json::StyledWriter writer;
    std::string text = UnescapeNonAscii(writer.write(value));
    text += '\n';
    return text;
}

JsonFileResult ReadJsonFileWithStatus(const std::string& path) {
    JsonFileResult result;
    std::string content;
    errno = 0;
    ReadFileStatus read = ReadWholeFile(path, kMaxJsonFileSize, content);
    TraceF("readjsonFile 错误吗：：%d", errno);
    switch (read) {
        case ReadFileStatus::Ok:
            break;
        case ReadFileStatus::Missing:
            result.status = JsonFileStatus::Missing;
            Trace(path);
            return result;
        case ReadFileStatus::Unreadable:
            result.status = JsonFileStatus::Unreadable;
            Trace(path);
            return result;
        case ReadFileStatus::TooLarge:
            result.status = JsonFileStatus::TooLarge;
            TraceF("%s is larger than %zu bytes; not read", path.c_str(), kMaxJsonFileSize);
            return result;
        case ReadFileStatus::ShortRead:
            result.status = JsonFileStatus::ShortRead;
            Trace(path);
            return result;
    }
    if (content.empty()) {
        result.status = JsonFileStatus::Empty;
        Trace(path);
        return result;
    }
    bool ok = false;
    result.value = ParseJsonText(content, &ok);
    result.status = ok ? JsonFileStatus::Ok : JsonFileStatus::Unparsable;
    return result;
}

Json::Value ReadJsonFile(const std::string& path) {
    return ReadJsonFileWithStatus(path).value;
}

Json::Value ReadJsonFileKeepingBad(const std::string& path) {
    JsonFileResult result = ReadJsonFileWithStatus(path);
    switch (result.status) {
        case JsonFileStatus::Unreadable:
        case JsonFileStatus::TooLarge:
        case JsonFileStatus::ShortRead:
        case JsonFileStatus::Unparsable:
            MoveFileAside(path);
            break;
        default:
            break;
    }
    return result.value;
}

bool WriteJsonFile(const std::string& path, const Json::Value& value) {
    std::string text = StyledJsonText(value);
    if (text.size() > kMaxJsonFileSize) {
        TraceF("write %s refused: %zu bytes", path.c_str(), text.size());
        return false;
    }
    return WriteFileAtomically(path, text);
}

std::string MakeTimestampId() {
    return FormatTimestampId(std::chrono::system_clock::now());
}

std::string FormatTimestampId(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // Rounded down (also before 1970), so the millisecond part is always 0..999.
    const auto sinceEpoch = floor<milliseconds>(when.time_since_epoch());
    const auto secs = floor<seconds>(sinceEpoch);
    const int millis = static_cast<int>((sinceEpoch - secs).count());
    const time_t t = static_cast<time_t>(secs.count());
    tm local{};
    localtime_r(&t, &local);
    char text[200];
    std::snprintf(text, sizeof(text), "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  millis);
    return text;
}
