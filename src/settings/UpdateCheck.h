#pragma once
// The update check without windows: what is asked of the update server for one product, what
// its answer means, and the page's overall state. The settings window runs it on its update
// thread and shows the results.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceCatalogue.h"

// One product to ask about: a product table row whose third number is the current version.
struct UpdateEntry {
    int number1 = 0;  // non-zero: a device (versions in hexadecimal); zero: the application
    int number2 = 0;
    int version = 0;
    std::string vendorWord, modelCode, productName, displayName, versionText;

    static UpdateEntry FromProduct(const ProductEntry& product, int version);
    bool Hexadecimal() const { return number1 != 0; }
};

// Row states of the update list, and the page states.
enum UpdateRowState : int {
    kRowLess = 0,
    kRowNeedUpdate = 1,
    kRowDownloadWait = 3,
    kRowUpToDate = 7,
    kRowFailed = 8,
};
enum UpdatePageState : int {
    kPageChecking = 0,
    kPageHaveUpdate = 1,
    kPageNoServer = 2,
    kPageUpdating = 3,
    kPageUpToDate = 4,
};

struct UpdateResult {
    int status = kRowUpToDate;
    int deviceId = 0;
    std::string name;  // the reply's "name"; empty when the server was not reached
    std::string currentVersionText;
    std::string versionName;
    std::string serverVersionText;
    std::string path;
    int row = 0;
    bool reached = false;  // a usable reply came
};

// "BRIVO_1_RX07P30C_ZEKO  Q90_1": vendor, first number, model, product, second number.
std::string ApplicationKey(const UpdateEntry& entry);
// "app_key=<key>&version=<%x or %d>", without the terminating zero the request adds.
std::string UpdateRequestText(const UpdateEntry& entry);
// "V%04x" for devices, "V%d" for the application.
std::string CurrentVersionText(const UpdateEntry& entry);
// The text shown before any answer: the device's "V%04x", the application's version text.
std::string ListedVersionText(const UpdateEntry& entry);
// The application's version with the dots removed, read as a decimal number: "1.2.10" → 1210.
// 0 for a text that leaves no digits or does not fit.
int ApplicationVersionNumber(const std::string& text);

// What the server's reply means for the entry. `replyBody` is only looked at when a reply came
// with a 2xx status; anything unusable (empty, not JSON, no "name", not an object) counts as
// not reached and leaves the row up to date without a server version.
UpdateResult InterpretReply(const UpdateEntry& entry, int row, bool replied, long httpStatus,
                            const std::string& replyBody);

// The page state once every entry has its result: 1 when a row may be updated, 2 when no entry
// reached the server, else 4.
int PageStateOf(const std::vector<UpdateResult>& results);

// The update server's address from the settings file ("UpdateServer": http or https, a host
// and an optional port) with "/api/updates" appended; nothing when it is missing or anything
// else. "UpdateCAFile": extra trusted certificates.
inline constexpr const char* kUpdateServerKey = "UpdateServer";
inline constexpr const char* kUpdateCaFileKey = "UpdateCAFile";
std::optional<std::string> UpdateUrlOf(const std::string& server);

struct UpdateServerConfig {
    std::optional<std::string> url;
    std::string caFile;
};
UpdateServerConfig ReadUpdateServerConfig(const std::string& configPath);

// One entry's exchange with the server (a blocking request; `stop` ends it early).
UpdateResult CheckForUpdate(const UpdateEntry& entry, int row, const UpdateServerConfig& server,
                            const std::atomic<bool>* stop);
