/*
 * Keeps the emulated devices by name, creating each lazily. On first use, Get looks the name up in
 * the product table and builds, for each interface, a firmware from MakeFirmware and a VhidServer
 * named <name>-if<N> that feeds it. Plug, Firmware and Servers go through Get and so create the
 * device, while Unplug and IsPlugged only look at devices already made. An unplug fault from any
 * command-set firmware unplugs every server of its device. A frame-log path set earlier is applied
 * to devices made later.
 */
#include "vdev/VirtualDeviceSet.h"

#include "vdev/FirmwareFactory.h"
#include "vdev/firmware/CommandSetFirmware.h"

VirtualDeviceSet::VirtualDeviceSet(std::string directory) : m_directory(std::move(directory)) {}

VirtualDeviceSet::~VirtualDeviceSet() { UnplugAll(); }

VirtualDeviceSet::Device* VirtualDeviceSet::Get(const std::string& name) {
    const VirtualProduct* product = FindVirtualProduct(name);
    if (!product) return nullptr;
    // operator[] default-constructs an entry, and a null product marks it as not yet built.
    Device& device = m_devices[name];
    if (!device.product) {
        device.product = product;
        for (const auto& iface : product->interfaces) {
            // The firmware is pushed first because the server takes firmware.back(). unique_ptr
            // keeps each object's address fixed when the vector grows.
            device.firmware.push_back(MakeFirmware(product->vendorId, product->productId, iface.number));
            VhidInterfaceInfo info;
            info.vendorId = product->vendorId;
            info.productId = product->productId;
            info.version = product->version;
            info.interfaceNumber = iface.number;
            info.manufacturer = "Tarvix emulator";
            info.product = product->productString;
            // The product name doubles as the serial.
            info.serial = name;
            info.descriptor = iface.descriptor;
            // The socket and sidecar base name is, for example, "mouse-if1".
            device.servers.push_back(std::make_unique<VhidServer>(
                m_directory, name + "-if" + std::to_string(iface.number), std::move(info),
                device.firmware.back().get()));
        }
        // An unplug fault pulls the whole device out, as a cable pulled mid-transfer does.
        std::vector<VhidServer*> servers;
        // The handler copies raw pointers. The servers live in the Device inside the map, whose
        // nodes do not move.
        for (auto& server : device.servers) servers.push_back(server.get());
        for (auto& firmware : device.firmware) {
            auto* commandSet = dynamic_cast<CommandSetFirmware*>(firmware.get());
            if (!commandSet) continue;
            commandSet->SetUnplugHandler([servers] {
                for (VhidServer* server : servers) server->Unplug();
            });
            if (!m_logPath.empty()) commandSet->Log().SetFile(m_logPath);
        }
    }
    return &device;
}

bool VirtualDeviceSet::Plug(const std::string& name) {
    Device* device = Get(name);
    if (!device) return false;
    bool ok = true;
    // Every server is plugged even after one fails, and the result is false if any failed.
    for (auto& server : device->servers) ok = server->Plug() && ok;
    return ok;
}

bool VirtualDeviceSet::Unplug(const std::string& name) {
    auto it = m_devices.find(name);
    // A known product that was never created has nothing plugged, so unplugging it succeeds. Only
    // unknown names return false.
    if (it == m_devices.end()) return FindVirtualProduct(name) != nullptr;
    for (auto& server : it->second.servers) server->Unplug();
    return true;
}

void VirtualDeviceSet::UnplugAll() {
    for (auto& [name, device] : m_devices)
        for (auto& server : device.servers) server->Unplug();
}

bool VirtualDeviceSet::IsPlugged(const std::string& name) const {
    auto it = m_devices.find(name);
    if (it == m_devices.end()) return false;
    for (const auto& server : it->second.servers)
        if (server->IsPlugged()) return true;
    return false;
}

VirtualFirmware* VirtualDeviceSet::Firmware(const std::string& name) {
    Device* device = Get(name);
    if (!device || device->firmware.empty()) return nullptr;
    return device->firmware.back().get();  // the command interface comes last
}

bool VirtualDeviceSet::SetFrameLogFile(const std::string& path) {
    // Stored so that devices created afterwards by Get open the same log.
    m_logPath = path;
    bool ok = true;
    for (auto& [name, device] : m_devices)
        for (auto& firmware : device.firmware)
            if (auto* commandSet = dynamic_cast<CommandSetFirmware*>(firmware.get()))
                ok = commandSet->Log().SetFile(path) && ok;
    return ok;
}

std::vector<VhidServer*> VirtualDeviceSet::Servers(const std::string& name) {
    std::vector<VhidServer*> servers;
    if (Device* device = Get(name))
        for (auto& s : device->servers) servers.push_back(s.get());
    return servers;
}
