/*
 * Builds the update-server request for one product, sends it, and turns the reply into a row
 * result and a page state. ReadUpdateServerConfig checks the configured address once.
 * CheckForUpdate posts UpdateRequestText to that address and passes the outcome to InterpretReply,
 * and PageStateOf sums up the results. Devices (non-zero number1) exchange versions in hexadecimal
 * and the application in decimal, and each formatting and parsing step branches on that.
 */
#include "settings/UpdateCheck.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/net/HttpClient.h"
#include "platform/sys/ConfigFile.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"

namespace {

// 32 bytes hold any int in the "%x", "%d", "V%04x" and "V%d" forms used here.
std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A whole text read as a number in `base`; nothing for empty text, other characters or
// numbers that do not fit in 32 bits.
std::optional<int> ParseNumber(const std::string& text, int base) {
    // The 16-character cap keeps strtoull within 64 bits, so only the 31-bit test below is needed.
    // Signs, spaces and a "0x" prefix fail the digit check: base 16 "1a2" gives 418, while "0x1a"
    // gives nothing.
    if (text.empty() || text.size() > 16) return std::nullopt;
    for (char c : text)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c))
                         : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, base);
    if (v > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<int>(v);
}

std::string StringMember(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    if (v.isString()) return v.asString();
    // Numeric members become their decimal text, so "version": 103 reads as "103".
    if (v.isIntegral()) return v.asString();
    return {};
}

bool ValidHostPort(const std::string& hostPort) {
    if (hostPort.empty()) return false;
    std::string host = hostPort;
    size_t colon = hostPort.rfind(':');
    // Trace "[::1]:8080": the host is "::1" and the colon after ']' starts port "8080". "[::1]"
    // has no port, and "[::1]x" is refused because ']' is followed by something other than ':'.
    if (hostPort.front() == '[') {  // an IPv6 address in brackets
        const size_t close = hostPort.find(']');
        if (close == std::string::npos) return false;
        host = hostPort.substr(1, close - 1);
        colon = close + 1 < hostPort.size() ? close + 1 : std::string::npos;
        if (colon != std::string::npos && hostPort[colon] != ':') return false;
        for (char c : host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    } else if (colon != std::string::npos) {
        host = hostPort.substr(0, colon);
    }
    if (colon != std::string::npos) {
        const std::string port = hostPort.substr(colon + 1);
        const auto n = ParseNumber(port, 10);
        if (!n || *n < 1 || *n > 65535) return false;
    }
    if (host.empty()) return false;
    // A name may hold only letters, digits, '-' and '.', which also refuses any path or query
    // after the host.
    if (hostPort.front() != '[')
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

UpdateEntry UpdateEntry::FromProduct(const ProductEntry& product, int version) {
    UpdateEntry e;
    e.number1 = product.number1;
    e.number2 = product.number2;
    e.version = version;
    e.vendorWord = product.vendorWord;
    e.modelCode = product.modelCode;
    e.productName = product.productName;
    e.displayName = product.displayName;
    e.versionText = product.version;
    return e;
}

std::string ApplicationKey(const UpdateEntry& entry) {
    return entry.vendorWord + "_" + std::to_string(entry.number1) + "_" + entry.modelCode + "_" +
           entry.productName + "_" + std::to_string(entry.number2);
}

std::string UpdateRequestText(const UpdateEntry& entry) {
    // Example: a device at version 0x1A3 sends "version=1a3" with no padding, and the application
    // at 1210 sends "version=1210".
    return "app_key=" + ApplicationKey(entry) + "&version=" +
           Format(entry.Hexadecimal() ? "%x" : "%d", entry.version);
}

std::string CurrentVersionText(const UpdateEntry& entry) {
    return Format(entry.Hexadecimal() ? "V%04x" : "V%d", entry.version);
}

std::string ListedVersionText(const UpdateEntry& entry) {
    return entry.Hexadecimal() ? CurrentVersionText(entry) : entry.versionText;
}

int ApplicationVersionNumber(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != '.') digits += c;
    // Any character left besides digits gives 0: "1.2-beta" gives 0.
    return ParseNumber(digits, 10).value_or(0);
}

UpdateResult InterpretReply(const UpdateEntry& entry, int row, bool replied, long httpStatus,
                            const std::string& replyBody) {
    UpdateResult r;
    r.row = row;
    r.status = kRowUpToDate;
    r.currentVersionText = ListedVersionText(entry);
    // Each early return keeps reached false and the listed version text, which PageStateOf counts
    // as no server.
    if (!replied || httpStatus < 200 || httpStatus > 299 || replyBody.empty()) return r;
    bool parsed = false;
    const Json::Value reply = ParseJsonText(replyBody, &parsed);
    if (!parsed || !reply.isObject() || !reply["name"].isString() ||
        reply["name"].asString().empty())
        return r;
    r.reached = true;
    r.name = reply["name"].asString();
    r.path = StringMember(reply, "path");
    r.versionName = StringMember(reply, "version_name");
    const std::string version = StringMember(reply, "version");
    r.serverVersionText = "V" + version;
    if (reply["device_id"].isInt()) r.deviceId = reply["device_id"].asInt();
    std::optional<int> server;
    if (entry.Hexadecimal()) {
        // Example: a device at 0x0102 whose reply has "version": "0103" reads 259, which is above
        // 258, so the row needs an update and shows "V0103".
        server = ParseNumber(version, 16);
    } else {
        server = ParseNumber(version, 10);
        // For the application, the server's version is shown as its "version_name" instead of "V"
        // plus the number.
        r.serverVersionText = r.versionName;
    }
    // Once the server is reached, the current text switches to the formatted number, so the
    // application shows "V1210" rather than its version text.
    r.currentVersionText = CurrentVersionText(entry);
    // A version that is no number offers nothing newer.
    r.status = server && *server > entry.version ? kRowNeedUpdate : kRowUpToDate;
    if (r.status == kRowUpToDate) r.serverVersionText.clear();
    return r;
}

int PageStateOf(const std::vector<UpdateResult>& results) {
    bool anyReached = false;
    for (const UpdateResult& r : results) {
        // The first row with status 1 or 2 decides the page at once, and later rows are not looked
        // at.
        if (r.status == 1 || r.status == 2) return kPageHaveUpdate;
        anyReached = anyReached || r.reached;
    }
    return anyReached ? kPageUpToDate : kPageNoServer;
}

std::optional<std::string> UpdateUrlOf(const std::string& server) {
    std::string s = server;
    while (!s.empty() && s.back() == '/') s.pop_back();
    size_t schemeEnd = 0;
    if (s.rfind("http://", 0) == 0) {
        schemeEnd = 7;
    } else if (s.rfind("https://", 0) == 0) {
        schemeEnd = 8;
    } else {
        return std::nullopt;
    }
    if (!ValidHostPort(s.substr(schemeEnd))) return std::nullopt;
    return s + "/api/updates";
}

UpdateServerConfig ReadUpdateServerConfig(const std::string& configPath) {
    UpdateServerConfig config;
    // An invalid address leaves url empty, just as a missing one does, so every check then skips
    // the request.
    if (auto server = ReadConfigValue(configPath, kUpdateServerKey)) config.url = UpdateUrlOf(*server);
    if (auto ca = ReadConfigValue(configPath, kUpdateCaFileKey)) config.caFile = *ca;
    return config;
}

UpdateResult CheckForUpdate(const UpdateEntry& entry, int row, const UpdateServerConfig& server,
                            const std::atomic<bool>* stop) {
    // With no server the result is not reached and up to date, so a page made only of such rows
    // ends as kPageNoServer.
    if (!server.url) return InterpretReply(entry, row, false, 0, {});
    HttpRequest request;
    request.method = "POST";
    request.url = *server.url;
    // The text goes with its terminating zero byte, which Content-Length counts.
    const std::string text = UpdateRequestText(entry);
    request.body.assign(text.c_str(), text.size() + 1);
    request.headers = {"Content-Type: application/x-www-form-urlencoded",
                       "Accept:application/prs.Brivo.v1+json"};
    request.userAgent = "WinHTTP Client/1.0";
    request.extraCaFile = server.caFile;
    const HttpResponse response = PerformHttpRequest(request, stop);
    // A failure is only traced; InterpretReply still builds the result and treats it as not
    // reached.
    if (!response.Ok())
        TraceF("update check %s: %s", ApplicationKey(entry).c_str(), response.detail.c_str());
    return InterpretReply(entry, row, response.Ok(), response.status, response.body);
}
