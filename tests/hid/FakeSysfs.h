/*
 * Builds a fake sysfs and /dev tree of hidraw nodes in a temporary folder and points the hidraw
 * enumeration at it through SetHidrawRoots. The destructor points it back at /sys and /dev rather
 * than at whatever roots were set before. AddNode lays out a USB device folder with bcdDevice, an
 * interface folder holding a HID folder with report_descriptor and uevent, a
 * class/hidraw/hidrawN/device symlink to it, and an empty dev/hidrawN file. Reassign and
 * RemoveNode change that tree afterwards, for one node number at a time.
 */
#pragma once
// A sysfs and /dev tree of hidraw nodes, built in a temporary folder, for the hidraw backend.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hid/HidEnumeration.h"
#include "support/TempDir.h"

class FakeSysfs {
public:
    FakeSysfs() { SetHidrawRoots(m_dir / "sys", m_dir / "dev"); }
    ~FakeSysfs() { SetHidrawRoots("/sys", "/dev"); }

    // Adds /dev/hidrawN for one USB interface of a device.
    void AddNode(int number, uint16_t vid, uint16_t pid, int usbInterface, uint16_t bcdDevice,
                 const std::vector<uint8_t>& descriptor) {
        namespace fs = std::filesystem;
        char hidName[64], usb[32];
        // Node numbers are shifted by one in the folder names, e.g. AddNode(0, 0x1234, 0xABCD, 2,
        // …) gives the USB folder "1-1" and the HID folder "1-1:1.2/0003:1234:ABCD.0001".
        std::snprintf(usb, sizeof usb, "1-%d", number + 1);
        std::snprintf(hidName, sizeof hidName, "0003:%04X:%04X.%04X", vid, pid, number + 1);
        const std::string usbDevice = m_dir / ("sys/devices/pci0000:00/usb1/" + std::string(usb));
        const std::string hidDevice = usbDevice + "/" + usb + ":1." + std::to_string(usbInterface) +
                                      "/" + hidName;
        fs::create_directories(hidDevice);
        char bcd[8];
        // Four lowercase hex digits plus a newline, e.g. 0x0102 gives "0102\n", which fits the
        // 8-byte buffer with its terminator.
        std::snprintf(bcd, sizeof bcd, "%04x\n", bcdDevice);
        Write(usbDevice + "/bcdDevice", bcd);
        std::ofstream(hidDevice + "/report_descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(descriptor.data()),
                   static_cast<std::streamsize>(descriptor.size()));
        SetIdentity(hidDevice, vid, pid, usbInterface);
        const std::string classDir = m_dir / ("sys/class/hidraw/hidraw" + std::to_string(number));
        fs::create_directories(classDir);
        // create_directory_symlink throws if the link already exists, so a number can only be
        // added again after RemoveNode.
        fs::create_directory_symlink(hidDevice, classDir + "/device");
        fs::create_directories(m_dir / "dev");
        // An empty regular file stands in for the device node.
        Write(DevNode(number), "");
    }

    // The kernel gave the node's number to another device.
    void Reassign(int number, uint16_t vid, uint16_t pid, int usbInterface) {
        // Only uevent is rewritten, through the device link, so the HID folder's name, descriptor
        // and bcdDevice keep the old device's values.
        SetIdentity(m_dir / ("sys/class/hidraw/hidraw" + std::to_string(number) + "/device"), vid,
                    pid, usbInterface);
    }

    // The devices folder is left behind; a later AddNode with the same number reuses it, since
    // create_directories accepts existing folders.
    void RemoveNode(int number) {
        std::filesystem::remove_all(m_dir / ("sys/class/hidraw/hidraw" + std::to_string(number)));
        std::filesystem::remove(DevNode(number));
    }

    std::string DevNode(int number) const { return m_dir / ("dev/hidraw" + std::to_string(number)); }

private:
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static void SetIdentity(const std::string& hidDevice, uint16_t vid, uint16_t pid, int usbInterface) {
        char uevent[256];
        // HID_ID pads each id to eight hex digits, e.g. 0x1234 becomes 00001234, and HID_PHYS ends
        // with "input" and the interface number.
        std::snprintf(uevent, sizeof uevent,
                      "DRIVER=hid-generic\nHID_ID=0003:%08X:%08X\nHID_NAME=Test Device\n"
                      "HID_PHYS=usb-0000:00:14.0-1/input%d\nMODALIAS=hid:b0003g0001\n",
                      vid, pid, usbInterface);
        Write(hidDevice + "/uevent", uevent);
    }

    TempDir m_dir;
};
