#pragma once
// Serves one virtual HID interface: the JSON sidecar and the SOCK_SEQPACKET socket of the
// vhid contract. Output reports from every connection go to the firmware in arrival order, on
// the server's own thread; input reports the firmware emits go to every open connection.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vdev/VirtualFirmware.h"

struct VhidInterfaceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    uint8_t interfaceNumber = 0;
    std::string manufacturer, product, serial;
    std::vector<uint8_t> descriptor;
};

class VhidServer {
public:
    // `firmware` may be null (packets are then dropped); it must outlive the server.
    VhidServer(std::string directory, std::string baseName, VhidInterfaceInfo info,
               VirtualFirmware* firmware);
    ~VhidServer();
    VhidServer(const VhidServer&) = delete;
    VhidServer& operator=(const VhidServer&) = delete;

    // Writes the sidecar, then listens. False when the directory or socket cannot be made, or
    // when another server already serves this name in the directory (its files stay).
    bool Plug();
    // Unlinks the socket, closes every connection, then removes the sidecar. Safe to call from
    // the firmware (the server's thread): an unplug in the middle of a transfer.
    void Unplug();
    bool IsPlugged() const { return m_plugged.load(); }

    // One input report to every open connection; a connection whose queue is full misses it,
    // as a host that does not read loses reports.
    void Broadcast(const uint8_t* data, size_t length);
    size_t ConnectionCount() const;

    std::string Node() const;  // "vhid:<directory>/<base>"
    std::string SidecarJson() const;

private:
    void Loop();
    void CloseConnections();
    void ReleaseLoop();
    void RemoveFiles();

    std::string m_directory, m_baseName;
    VhidInterfaceInfo m_info;
    VirtualFirmware* m_firmware;

    std::atomic<bool> m_plugged{false};
    int m_listenFd = -1;
    int m_epollFd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
    mutable std::mutex m_connectionsLock;
    std::vector<int> m_connections;
};

// Creates a directory and its parents (mode 0700 for the ones it makes).
bool MakeDirectories(const std::string& path);
