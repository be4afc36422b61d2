/*
 * Performs one GET or POST with libcurl, driven through a multi handle so the caller's stop flag
 * is checked between transfer steps. The reply body is collected in memory up to a byte limit.
 * Proxies are turned off, redirects are not followed, and both the peer certificate and the host
 * name are verified. The outcome is sorted into an HttpError: stopped, reply too long,
 * connect-stage failure or other failure. The body is kept only on success.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/sys/AtomicFile.h"

namespace {

// Caps each certificate file read at 8 MiB.
constexpr size_t kMaxCaBundleBytes = 8u * 1024u * 1024u;

void GlobalInit() {
    static std::once_flag once;
    // Global initialisation runs once per process, from whichever thread calls first.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Shared by the write and progress callbacks through their user pointer.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLong = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // With maxBytes 1000 and 900 bytes already held, a 100-byte chunk still fits but a 200-byte
    // one ends the transfer; a maxBytes of 0 refuses any non-empty body.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which is then reported
    // as Stopped.
    return t->stop && t->stop->load() ? 1 : 0;
}

struct CurlHandles {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    // The easy handle is taken off the multi handle before either is cleaned up.
    ~CurlHandles() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (headers) curl_slist_free_all(headers);
    }
};

// Failures to resolve, connect, or agree on TLS and the URL, reported as NotSent; every other
// error becomes Failed.
bool IsConnectError(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return true;
        default:
            return false;
    }
}

}  // namespace

HttpResponse PerformHttpRequest(const HttpRequest& request, const std::atomic<bool>* stop) {
    HttpResponse response;
    // Method and scheme are compared case-insensitively; the lower-cased URL is used only for this
    // check, and the original is what gets sent.
    const std::string method = Lower(request.method);
    const std::string url = Lower(request.url);
    if (request.url.empty() || (method != "get" && method != "post") ||
        (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) {
        response.error = HttpError::BadRequest;
        return response;
    }
    GlobalInit();
    CurlHandles h;
    h.easy = curl_easy_init();
    h.multi = curl_multi_init();
    if (!h.easy || !h.multi) {
        response.error = HttpError::NotSent;
        response.detail = "no libcurl handle";
        return response;
    }
    Transfer transfer;
    transfer.maxBytes = request.maxReplyBytes;
    transfer.stop = stop;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* e = h.easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    // Neither a proxy from the environment nor any other: the request goes to the server.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Milliseconds become whole seconds, at least 1: 2500 ms gives 2 s and 300 ms gives 1 s. Under
    // 1 byte per second for that long aborts the transfer.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, request.stallTimeoutMs / 1000));
    if (!request.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    // Progress reporting must be on for the stop callback to be called at all.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    if (method == "post") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // POSTFIELDS points into request.body, which the caller holds for the whole call.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const std::string& header : request.headers)
        h.headers = curl_slist_append(h.headers, header.c_str());
    // The body goes at once, without waiting for a "100 Continue".
    h.headers = curl_slist_append(h.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);

    // Extra certificates join the system's: one bundle in memory, the system's file first.
    std::string bundle;
    // The system bundle path is read from the handle, and that file and the extra one are joined;
    // a file that fails to read is left out.
    if (!request.extraCaFile.empty()) {
        char* systemFile = nullptr;
        curl_easy_getinfo(e, CURLINFO_CAINFO, &systemFile);
        std::string part;
        if (systemFile && ReadWholeFile(systemFile, kMaxCaBundleBytes, part) == ReadFileStatus::Ok)
            bundle = part + "\n";
        if (ReadWholeFile(request.extraCaFile, kMaxCaBundleBytes, part) == ReadFileStatus::Ok)
            bundle += part;
        // CURL_BLOB_NOCOPY makes libcurl read bundle's own memory, which is why bundle is declared
        // outside this block and lives until the transfer ends.
        curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }

    curl_multi_add_handle(h.multi, e);
    int running = 1;
    CURLcode result = CURLE_OK;
    bool stopped = false;
    // curl_multi_perform advances the transfer without blocking, and running drops to 0 once it
    // finishes.
    while (running) {
        if (curl_multi_perform(h.multi, &running) != CURLM_OK) {
            // A multi-handle error is recorded as CURLE_FAILED_INIT, which is classified below as
            // Failed.
            result = CURLE_FAILED_INIT;
            break;
        }
        // Also checked after each step, so a stop between progress callbacks is noticed within
        // about one poll interval.
        if (stop && stop->load()) {
            stopped = true;
            break;
        }
        if (!running) break;
        // Wakes when the socket is ready, or every 20 ms to look at the stop flag.
        curl_multi_poll(h.multi, nullptr, 0, 20, nullptr);
    }
    // A stopped transfer is not read for a result; the stopped flag alone decides the outcome
    // below.
    if (!stopped) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(h.multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) result = msg->data.result;
    }
    // Read even on failure; libcurl reports 0 when no response arrived.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
    // libcurl's own error text is preferred over the generic text for the code.
    response.detail = errorText[0] ? errorText : curl_easy_strerror(result);
    // Order matters: a stop wins over an oversized reply, and an oversized reply, which ends in a
    // write error, wins over the generic result code.
    if (stopped || result == CURLE_ABORTED_BY_CALLBACK) {
        response.error = HttpError::Stopped;
    } else if (transfer.tooLong) {
        response.error = HttpError::ReplyTooLong;
    } else if (result != CURLE_OK) {
        response.error = IsConnectError(result) ? HttpError::NotSent : HttpError::Failed;
    } else {
        response.body = std::move(transfer.body);
    }
    return response;
}
