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

Json::Value ParseJsonText(std::string_view text, bool* ok) {
    Json::Value root;
    bool parsed = false;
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

std::string StyledJsonText(const Json::Value& value) {
    Json::StyledWriter writer;
    std::string text = writer.write(value);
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
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[200];
    std::snprintf(text, sizeof(text), "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(now.tv_nsec / 1000000));
    return text;
}
