#pragma once
// One HTTP(S) request over libcurl, as the update check makes it: no proxy (neither the
// environment's nor a configured one), certificates and host names verified, a bounded reply,
// and a stop that ends the request within a few tens of milliseconds.
#include <atomic>
#include <string>
#include <vector>

struct HttpRequest {
    std::string method = "POST";  // "GET" or "POST", any case
    std::string url;
    std::string body;  // sent as it is (every byte counts in Content-Length)
    std::vector<std::string> headers;
    std::string userAgent;
    // PEM certificates trusted besides the system's (a private server, a test's own
    // authority); empty for the system's alone.
    std::string extraCaFile;
    size_t maxReplyBytes = 102400;
    long connectTimeoutMs = 60000;
    // A transfer that moves no byte for this long ends (the send and receive time-outs).
    long stallTimeoutMs = 30000;
};

enum class HttpError {
    None,
    BadRequest,    // empty URL, unknown method or scheme
    NotSent,       // no connection: refused, unresolved, TLS handshake or certificate refused
    Failed,        // sent, but the exchange broke off (time-out, reset)
    ReplyTooLong,  // more than maxReplyBytes
    Stopped,       // the stop flag was raised
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;  // the HTTP status when a reply came
    std::string body;
    std::string detail;  // libcurl's words on a failure, for the trace
    bool Ok() const { return error == HttpError::None; }
};

// Runs the request on the calling thread. `stop` (may be null) is looked at every 20 ms and
// while data moves.
HttpResponse PerformHttpRequest(const HttpRequest& request, const std::atomic<bool>* stop);
