#include "platform/hid/HidEnumeration.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include <json/json.h>

#include "platform/hid/HidDescriptor.h"

namespace {

std::mutex g_rootsLock;
std::string g_sysfsRoot = "/sys";
std::string g_devRoot = "/dev";

constexpr size_t kMaxSidecarBytes = 64 * 1024;
constexpr size_t kMaxSysfsFileBytes = 64 * 1024;

bool ReadSmallFile(const std::string& path, size_t limit, std::string* out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out->clear();
    char buffer[4096];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        if (out->size() + static_cast<size_t>(n) > limit) {
            ok = false;
            break;
        }
        out->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

std::pair<std::string, std::string> Roots() {
    std::lock_guard<std::mutex> lock(g_rootsLock);
    return {g_sysfsRoot, g_devRoot};
}

// "HID_ID=0003:0000320F:000050C0" and "HID_PHYS=usb-0000:00:14.0-1/input1" from a uevent file.
bool ParseUevent(const std::string& text, HidNodeInfo* info) {
    std::istringstream lines(text);
    std::string line;
    bool haveId = false;
    while (std::getline(lines, line)) {
        if (line.rfind("HID_ID=", 0) == 0) {
            unsigned bus = 0, vendor = 0, product = 0;
            if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vendor, &product) != 3)
                return false;
            if (vendor > 0xFFFF || product > 0xFFFF) return false;
            info->vendorId = static_cast<uint16_t>(vendor);
            info->productId = static_cast<uint16_t>(product);
            haveId = true;
        } else if (line.rfind("HID_PHYS=", 0) == 0) {
            size_t at = line.rfind("/input");
            if (at != std::string::npos) {
                unsigned n = 0;
                if (std::sscanf(line.c_str() + at + 6, "%u", &n) == 1 && n <= 0xFF)
                    info->interfaceNumber = static_cast<uint8_t>(n);
            }
        }
    }
    return haveId;
}

// bcdDevice lives on the USB device, a few folders above the HID device.
uint16_t FindBcdDevice(const std::string& hidDeviceDir) {
    char resolved[PATH_MAX];
    if (!::realpath(hidDeviceDir.c_str(), resolved)) return 0;
    std::string dir = resolved;
    for (int up = 0; up < 4 && dir.size() > 1; ++up) {
        size_t slash = dir.rfind('/');
        if (slash == std::string::npos || slash == 0) break;
        dir.resize(slash);
        std::string text;
        if (ReadSmallFile(dir + "/bcdDevice", 64, &text)) {
            unsigned value = 0;
            if (std::sscanf(text.c_str(), "%x", &value) == 1) return static_cast<uint16_t>(value);
            return 0;
        }
    }
    return 0;
}

bool ReadHidrawNode(const std::string& name, const std::string& sysfsRoot,
                    const std::string& devRoot, HidNodeInfo* info, bool identityOnly = false) {
    std::string deviceDir = sysfsRoot + "/class/hidraw/" + name + "/device";
    std::string uevent, descriptor;
    if (!ReadSmallFile(deviceDir + "/uevent", kMaxSysfsFileBytes, &uevent)) return false;
    *info = HidNodeInfo{};
    if (!ParseUevent(uevent, info)) return false;
    info->node = devRoot + "/" + name;
    if (identityOnly) return true;
    if (!ReadSmallFile(deviceDir + "/report_descriptor", HidDescriptor::kMaxDescriptorBytes,
                       &descriptor))
        return false;
    info->descriptor.assign(descriptor.begin(), descriptor.end());
    info->version = FindBcdDevice(deviceDir);
    return true;
}

bool HexToBytes(const std::string& hex, std::vector<uint8_t>* out) {
    if (hex.size() % 2) return false;
    out->clear();
    out->reserve(hex.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// What identifies one version of a sidecar: servers replace it by a rename, so a new plug
// gives a new inode even when the text is the same length.
struct SidecarStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const SidecarStamp&) const = default;
};

SidecarStamp StampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size,
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Parsed sidecars by file, so the discovery passes (ten a second) read only the stamps of
// interfaces they have seen before.
class SidecarCache {
public:
    bool Find(const std::string& file, const SidecarStamp& stamp, HidNodeInfo* info) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_entries.find(file);
        if (it == m_entries.end() || !(it->second.stamp == stamp)) return false;
        *info = it->second.info;
        return true;
    }
    void Keep(const std::string& file, const SidecarStamp& stamp, const HidNodeInfo& info) {
        std::lock_guard<std::mutex> lock(m_lock);
        // Interfaces come and go; the bound keeps a long session from collecting stale ones.
        if (m_entries.size() >= kMaxEntries) m_entries.clear();
        m_entries[file] = Entry{stamp, info};
    }

private:
    static constexpr size_t kMaxEntries = 256;
    struct Entry {
        SidecarStamp stamp;
        HidNodeInfo info;
    };
    std::mutex m_lock;
    std::map<std::string, Entry> m_entries;
};

SidecarCache& Sidecars() {
    static SidecarCache cache;
    return cache;
}

bool ReadVhidNode(const std::string& node, HidNodeInfo* info) {
    std::string base = node.substr(std::strlen(kVhidPrefix));
    struct stat st;
    if (::stat((base + ".sock").c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    const std::string file = base + ".json";
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const SidecarStamp stamp = StampOf(st);
    if (Sidecars().Find(file, stamp, info)) return true;
    std::string json;
    if (!ReadSmallFile(file, kMaxSidecarBytes, &json)) return false;
    if (!ParseVhidSidecar(json, info)) return false;
    info->node = node;
    Sidecars().Keep(file, stamp, *info);
    return true;
}

}  // namespace

std::string VhidDirectory() {
    if (const char* dir = std::getenv("TARVIX_VHID_DIR"); dir && *dir) return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/tarvix/vhid";
    return "/tmp/tarvix-vhid-" + std::to_string(::getuid());
}

void SetHidrawRoots(const std::string& sysfsRoot, const std::string& devRoot) {
    std::lock_guard<std::mutex> lock(g_rootsLock);
    g_sysfsRoot = sysfsRoot;
    g_devRoot = devRoot;
}

bool ParseVhidSidecar(const std::string& json, HidNodeInfo* info) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 32;  // a sidecar is flat; deep nesting is an attack, not data
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The JSON library reports some malformed input (nesting too deep) by throwing.
    try {
        if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors)) return false;
    } catch (const std::exception&) {
        return false;
    }
    if (!root.isObject()) return false;
    auto number = [&](const char* key, uint32_t max, uint32_t* out) {
        const Json::Value& v = root[key];
        if (!v.isInt64() || v.asInt64() < 0 || v.asInt64() > max) return false;
        *out = static_cast<uint32_t>(v.asInt64());
        return true;
    };
    uint32_t vendor, product, interface, version;
    if (!number("vendor_id", 0xFFFF, &vendor) || !number("product_id", 0xFFFF, &product) ||
        !number("interface", 0xFF, &interface) || !number("version", 0xFFFF, &version))
        return false;
    const Json::Value& descriptor = root["report_descriptor"];
    if (!descriptor.isString()) return false;
    std::string hex = descriptor.asString();
    if (hex.empty() || hex.size() > 2 * HidDescriptor::kMaxDescriptorBytes) return false;
    HidNodeInfo parsed;
    if (!HexToBytes(hex, &parsed.descriptor)) return false;
    for (const char* key : {"manufacturer", "product", "serial"}) {
        if (root.isMember(key) && !root[key].isString()) return false;
    }
    parsed.vendorId = static_cast<uint16_t>(vendor);
    parsed.productId = static_cast<uint16_t>(product);
    parsed.interfaceNumber = static_cast<uint8_t>(interface);
    parsed.version = static_cast<uint16_t>(version);
    *info = std::move(parsed);
    return true;
}

int ConnectVhid(const std::string& node) {
    if (node.rfind(kVhidPrefix, 0) != 0) return -1;
    std::string socketPath = node.substr(std::strlen(kVhidPrefix)) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<HidNodeInfo> EnumerateHidNodes() {
    std::vector<HidNodeInfo> nodes;
    auto [sysfsRoot, devRoot] = Roots();

    std::vector<std::string> names;
    if (DIR* dir = ::opendir((sysfsRoot + "/class/hidraw").c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, "hidraw", 6) == 0) names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        HidNodeInfo info;
        if (ReadHidrawNode(name, sysfsRoot, devRoot, &info)) nodes.push_back(std::move(info));
    }

    std::string vhidDir = VhidDirectory();
    std::vector<std::string> bases;
    if (DIR* dir = ::opendir(vhidDir.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string file = entry->d_name;
            if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0 && file[0] != '.')
                bases.push_back(file.substr(0, file.size() - 5));
        }
        ::closedir(dir);
    }
    std::sort(bases.begin(), bases.end());
    for (const auto& base : bases) {
        HidNodeInfo info;
        if (ReadVhidNode(kVhidPrefix + vhidDir + "/" + base, &info))
            nodes.push_back(std::move(info));
    }
    return nodes;
}

bool ReadHidNode(const std::string& node, HidNodeInfo* info, bool identityOnly) {
    if (node.rfind(kVhidPrefix, 0) == 0) return ReadVhidNode(node, info);
    auto [sysfsRoot, devRoot] = Roots();
    std::string prefix = devRoot + "/";
    if (node.rfind(prefix, 0) != 0) return false;
    std::string name = node.substr(prefix.size());
    if (name.rfind("hidraw", 0) != 0 || name.find('/') != std::string::npos) return false;
    return ReadHidrawNode(name, sysfsRoot, devRoot, info, identityOnly);
}

std::vector<std::string> HidPathsOf(const HidNodeInfo& info) {
    std::vector<std::string> paths;
    auto descriptor = HidDescriptor::Parse(info.descriptor.data(), info.descriptor.size());
    if (!descriptor) return paths;
    char ids[64];
    std::snprintf(ids, sizeof ids, "#vid_%04x&pid_%04x&mi_%02x", info.vendorId, info.productId,
                  info.interfaceNumber);
    size_t count = descriptor->CollectionCount();
    if (count == 1) {
        paths.push_back(info.node + ids);
        return paths;
    }
    for (size_t c = 1; c <= count && c <= 0xFF; ++c) {
        char col[16];
        std::snprintf(col, sizeof col, "&col%02zx", c);
        paths.push_back(info.node + ids + col);
    }
    return paths;
}

std::string HidNodeOfPath(const std::string& path) {
    size_t hash = path.find('#');
    return hash == std::string::npos ? path : path.substr(0, hash);
}
