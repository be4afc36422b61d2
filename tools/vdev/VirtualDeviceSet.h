#pragma once
// Every emulated product with its interfaces' servers and firmware, plugged and unplugged by
// name. Used by the tarvix-vdev program and by tests that want whole devices.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vdev/VhidServer.h"
#include "vdev/VirtualFirmware.h"
#include "vdev/VirtualProducts.h"

class VirtualDeviceSet {
public:
    explicit VirtualDeviceSet(std::string directory);
    ~VirtualDeviceSet();

    bool Plug(const std::string& name);
    bool Unplug(const std::string& name);
    void UnplugAll();
    bool IsPlugged(const std::string& name) const;

    // The firmware of a product's interface that carries its command collection (or its only
    // HID interface); null for an unknown name.
    VirtualFirmware* Firmware(const std::string& name);
    // Appends every frame any device receives or sends to `path` (empty: stop).
    bool SetFrameLogFile(const std::string& path);
    // The servers of a product, in interface order.
    std::vector<VhidServer*> Servers(const std::string& name);
    const std::string& Directory() const { return m_directory; }

private:
    struct Device {
        const VirtualProduct* product = nullptr;
        std::vector<std::unique_ptr<VirtualFirmware>> firmware;
        std::vector<std::unique_ptr<VhidServer>> servers;
    };
    Device* Get(const std::string& name);

    std::string m_directory;
    std::string m_logPath;
    std::map<std::string, Device> m_devices;
};
