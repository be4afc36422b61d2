#pragma once
// The keyboard's protocol half on an emulated keyboard served over vhid, with its own user
// data folder and profile file, and a page that counts what it was asked to do.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "channel/VhidRig.h"
#include "device/CDeviceCore.h"
#include "device/ReportBuilders.h"
#include "device/ReportResult.h"
#include "keyboard/CKeyboardDeviceProtocol.h"
#include "profile/CKeyboardProfiledata.h"
#include "support/TempDir.h"

struct CountingPage : IKeyboardPage {
    void LoadProfile() override {
        ++loads;
        if (protocol) protocol->LoadFromProfile();
    }
    void RefreshPage() override { ++refreshes; }
    void RestartPreview() override { ++restarts; }
    void ReloadProfileList() override { ++listReloads; }
    void ScheduleDeviceSync(int delayMs) override {
        ++syncs;
        syncDelay = delayMs;
    }
    void PowerStatus(const PowerRecord&, uint8_t status) override {
        ++powers;
        powerStatus = status;
    }
    CKeyboardDeviceProtocol* protocol = nullptr;
    std::atomic<int> loads{0}, refreshes{0}, restarts{0}, listReloads{0}, syncs{0}, powers{0};
    std::atomic<int> syncDelay{0}, powerStatus{-1};
};

// Effect index -> code, shifted from the indices so that mixing the two up shows; the two
// host-driven effects have the codes the keyboard knows them by.
inline std::vector<int32_t> TestEffectCodes() {
    std::vector<int32_t> codes;
    for (int i = 0; i < 31; ++i) codes.push_back(i == 29 || i == 30 ? i : 100 + i);
    return codes;
}

struct KeyboardRig {
    // mode 1: over the cable; 2: through the receiver.
    explicit KeyboardRig(int mode = 1) : vhid(mode == 2 ? "keyboard-rx" : "keyboard") {
        folder = dir.Path() + "/";
        profile.SetProfilePath(folder + "profile.Json");
        opened = vhid.OpenCommand(core.CommandChannel(), mode);
        protocol = std::make_unique<CKeyboardDeviceProtocol>(core, profile, folder);
        protocol->SetEffectCodes(TestEffectCodes());
        protocol->SetPage(&page);
        page.protocol = protocol.get();
    }
    ~KeyboardRig() { core.StopAllThreads(); }

    CommandSetFirmware& Firmware() { return *vhid.firmware; }
    std::vector<std::vector<uint8_t>> Sent(uint8_t command) const {
        std::vector<std::vector<uint8_t>> frames;
        for (auto& f : vhid.firmware->Log().Received(0x04)) {
            if (f.size() > 3 && f[3] == command) frames.push_back(f);
        }
        return frames;
    }
    // Puts bytes into the keyboard's settings space the way another program would.
    bool PutSettings(uint16_t address, const std::vector<uint8_t>& bytes) {
        return report::WriteBlock(core.CommandChannel(), address, bytes.data(), bytes.size()) ==
               report::kOk;
    }

    VhidRig vhid;
    TempDir dir;
    std::string folder;
    CDeviceCore core;
    CKeyboardProfiledata profile;
    CountingPage page;
    std::unique_ptr<CKeyboardDeviceProtocol> protocol;
    bool opened = false;
};
