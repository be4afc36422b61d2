#pragma once
// Where HID interfaces come from: hidraw nodes described by sysfs, and virtual interfaces
// (a JSON sidecar plus a SOCK_SEQPACKET socket) in the vhid directory.
#include <cstdint>
#include <string>
#include <vector>

struct HidNodeInfo {
    std::string node;  // "/dev/hidraw3", or "vhid:<directory>/<base>"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    uint8_t interfaceNumber = 0;
    std::vector<uint8_t> descriptor;
};

constexpr const char* kVhidPrefix = "vhid:";

// The vhid directory: $TARVIX_VHID_DIR, else $XDG_RUNTIME_DIR/tarvix/vhid,
// else /tmp/tarvix-vhid-<uid>.
std::string VhidDirectory();

// Roots of the hidraw backend ("/sys" and "/dev" unless a test points them elsewhere).
void SetHidrawRoots(const std::string& sysfsRoot, const std::string& devRoot);

// Every hidraw node and every plugged virtual interface. Unreadable entries are skipped;
// a missing hidraw class or vhid directory just contributes nothing.
std::vector<HidNodeInfo> EnumerateHidNodes();
// One node by its name (the part of a path before '#'). `identityOnly` reads just what a
// presence check compares (vendor, product, interface): no descriptor, no version.
bool ReadHidNode(const std::string& node, HidNodeInfo* info, bool identityOnly = false);

// One path per top-level collection: "<node>#vid_vvvv&pid_pppp&mi_ii[&colcc]".
// A descriptor that does not parse gives no path.
std::vector<std::string> HidPathsOf(const HidNodeInfo& info);
// The node part of a path.
std::string HidNodeOfPath(const std::string& path);

// Parses a vhid sidecar; false when a member is missing, of the wrong type or out of range.
bool ParseVhidSidecar(const std::string& json, HidNodeInfo* info);
// Connects to a virtual interface's socket; -1 when it does not accept.
int ConnectVhid(const std::string& node);
