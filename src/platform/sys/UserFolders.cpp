/*
 * Builds the folder paths the program uses. Shipped data comes from a test override, else from the
 * executable's folder, else from a shared folder next to it. Per-user data comes from
 * XDG_DATA_HOME, HOME or the password database. The override is a mutex-guarded global, so tests
 * can replace it while other threads read it. The user-data functions create any missing levels
 * each time they build a path.
 */
#include "platform/sys/UserFolders.h"

#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/sys/Trace.h"

namespace {

std::mutex g_overrideLock;
std::string g_programFolderOverride;

std::string WithSlash(std::string folder) {
    // Adds "/" only when it is missing, so "/a" and "/a/" both give "/a/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length. A failure
    // falls back to "./".
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // For example, "/usr/bin/tarvix" gives "/usr/bin/".
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

void SetProgramFolderOverride(std::string folder) {
    std::lock_guard<std::mutex> lock(g_overrideLock);
    g_programFolderOverride = folder.empty() ? std::string() : WithSlash(std::move(folder));
}

std::string ProgramFolder() {
    {
        std::lock_guard<std::mutex> lock(g_overrideLock);
        if (!g_programFolderOverride.empty()) return g_programFolderOverride;
    }
    std::string folder = ExecutableFolder();
    // Example: the executable is in /usr/bin/, which has no DefaultData, but
    // /usr/bin/../share/tarvix/DefaultData exists; the result is then "/usr/bin/../share/tarvix/",
    // left unnormalised.
    if (!IsFolder(folder + "DefaultData")) {
        std::string shared = folder + "../share/tarvix/";
        if (IsFolder(shared + "DefaultData")) return shared;
    }
    return folder;
}

std::string DefaultDataFolder() {
    return ProgramFolder() + "DefaultData/";
}

std::string DefaultProfilePath(std::string_view deviceName) {
    return DefaultDataFolder() + std::string(deviceName) + ".Json";
}

std::string UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the code falls through to HOME, then to the password
    // entry, then to "/tmp".
    if (xdg && xdg[0] == '/') return WithSlash(xdg);
    const char* home = std::getenv("HOME");
    std::string homeFolder;
    if (home && home[0] == '/') {
        homeFolder = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        homeFolder = pw->pw_dir;
    } else {
        homeFolder = "/tmp";
    }
    return WithSlash(homeFolder) + ".local/share/";
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    std::string partial;
    size_t pos = 0;
    // Tries each prefix that ends before a slash, then the whole text. For "/a/b/" that is "",
    // "/a", "/a/b" and "/a/b/", and the empty prefix is skipped.
    while (pos <= folder.size()) {
        size_t next = folder.find('/', pos);
        if (next == std::string::npos) next = folder.size();
        partial = folder.substr(0, next);
        if (!partial.empty() && !IsFolder(partial) && mkdir(partial.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            TraceF("mkdir %s failed: %s", partial.c_str(), std::strerror(errno));
            return false;
        }
        pos = next + 1;
    }
    return IsFolder(folder);
}

std::string ProductDataFolder() {
    std::string folder = UserDataHome() + std::string(kUserDataFolderName) + "/";
    // The result of MakeFolders is ignored, so the path is returned even when creation failed.
    MakeFolders(folder);
    return folder;
}

std::string UserDataFolder(std::string_view deviceName) {
    // The name becomes a path component. "." or ".." or a "/" would point outside the product
    // folder, and an embedded NUL would cut the path short at c_str.
    if (deviceName.empty() || deviceName == "." || deviceName == ".." ||
        deviceName.find('/') != std::string_view::npos ||
        deviceName.find('\0') != std::string_view::npos) {
        TraceF("refused device folder name '%.*s'", static_cast<int>(deviceName.size()),
               deviceName.data());
        return {};
    }
    std::string folder = ProductDataFolder() + std::string(deviceName) + "/";
    MakeFolders(folder);
    return folder;
}
