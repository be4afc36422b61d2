#pragma once
// An emulated product served over vhid in a private directory, with the paths a host opens.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "device/CReportChannel.h"
#include "vdev/VirtualDeviceSet.h"
#include "vdev/VirtualProducts.h"
#include "vdev/firmware/CommandSetFirmware.h"

class VhidRig {
public:
    explicit VhidRig(const std::string& name) : m_name(name), m_devices(MakeDirectory()) {
        m_product = FindVirtualProduct(name);
        firmware = dynamic_cast<CommandSetFirmware*>(m_devices.Firmware(name));
        server = m_devices.Servers(name).back();
        // An unplug fault takes the interface away the way pulling the cable would.
        if (firmware) {
            firmware->SetUnplugHandler([this] {
                server->Unplug();
                faultUnplugged = true;
            });
        }
        plugged = m_devices.Plug(name);
    }
    ~VhidRig() {
        if (firmware) firmware->SetUnplugHandler({});
        m_devices.UnplugAll();
        ::rmdir(m_devices.Directory().c_str());
    }
    // After an unplug fault: waits until the firmware's unplug has finished, then plugs again.
    bool Replug() {
        for (int i = 0; i < 2000 && !faultUnplugged; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return faultUnplugged && server->Plug();
    }

    // Waits (with a bound) until the served interface has `n` open connections.
    bool WaitForConnections(size_t n) {
        for (int i = 0; i < 2000 && server->ConnectionCount() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server->ConnectionCount() >= n;
    }

    // Opens the product's command interface on `channel` as a host does: mode 1 over the
    // cable, 2 through the receiver. Whether it opened.
    bool OpenCommand(CReportChannel& channel, int mode) const {
        const bool opened = channel.OpenInterface(
            mode == 2 ? ChannelSide::Receiver : ChannelSide::Direct, CommandPath());
        channel.SetMode(mode);
        channel.SetOpen(opened);
        return opened;
    }

    // collection 0: the single-collection headset path (no "&col").
    std::string Path(int collection) const {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "#vid_%04x&pid_%04x&mi_%02x", m_product->vendorId,
                      m_product->productId, m_product->interfaces.back().number);
        std::string path = server->Node() + suffix;
        if (collection > 0) {
            char col[16];
            std::snprintf(col, sizeof col, "&col%02x", collection);
            path += col;
        }
        return path;
    }
    std::string CommandPath() const {
        return Path(m_product->interfaces.back().number == 3 ? 0 : 4);
    }
    std::string ConsumerPath() const {
        return Path(m_product->interfaces.back().number == 3 ? 0 : 3);
    }

    CommandSetFirmware* firmware = nullptr;
    VhidServer* server = nullptr;
    bool plugged = false;
    std::atomic<bool> faultUnplugged{false};

private:
    static std::string MakeDirectory() {
        char pattern[] = "/tmp/tarvix-channel-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        return dir ? dir : "/tmp";
    }
    std::string m_name;
    VirtualDeviceSet m_devices;
    const VirtualProduct* m_product = nullptr;
};
