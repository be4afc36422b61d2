#pragma once
// The mouse's protocol half on an emulated mouse served over vhid (over its cable or through
// its receiver), with its own user data folder and profile file, and a page that counts what
// it was asked to do.
#include <json/json.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "channel/VhidRig.h"
#include "device/CDeviceCore.h"
#include "device/ReportBuilders.h"
#include "device/ReportResult.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"
#include "mouse/CMouseDeviceProtocol.h"
#include "profile/CMouseProfiledata.h"
#include "support/TempDir.h"

using Bytes = std::vector<uint8_t>;

struct CountingMousePage : IMousePage {
    void LoadProfile() override {
        ++loads;
        if (protocol) protocol->LoadFromProfile();
    }
    void RefreshPage() override { ++refreshes; }
    void RestartPreview() override { ++restarts; }
    void ScheduleDeviceSync(int delayMs) override {
        ++syncs;
        syncDelay = delayMs;
    }
    void PowerStatus(const PowerRecord&, uint8_t status) override {
        ++powers;
        powerStatus = status;
    }
    void SetDpiRanges(int maxStage, int maxEditDpi) override {
        sliderMax = maxStage;
        editMax = maxEditDpi;
    }
    void TriggerReactive() override { ++reactive; }

    CMouseDeviceProtocol* protocol = nullptr;
    std::atomic<int> loads{0}, refreshes{0}, restarts{0}, syncs{0}, powers{0}, reactive{0};
    std::atomic<int> syncDelay{0}, powerStatus{-1}, sliderMax{-1}, editMax{-1};
};

// Effect index -> code, shifted from the indices so that mixing the two up shows.
inline std::vector<int32_t> MouseEffectCodes() {
    std::vector<int32_t> codes;
    for (int i = 0; i < 12; ++i) codes.push_back(100 + i);
    return codes;
}

// A frame's command, length and offset (bytes 3-6): what a transfer looks like on the wire.
using FrameHead = std::array<uint8_t, 4>;

struct MouseRig {
    // mode 1: over the cable; 2: through the receiver.
    explicit MouseRig(int mode = 1) : vhid(mode == 2 ? "mouse-rx" : "mouse") {
        folder = dir.Path() + "/";
        profile.SetProfilePath(folder + "profile.Json");
        opened = vhid.OpenCommand(core.CommandChannel(), mode);
        protocol = std::make_unique<CMouseDeviceProtocol>(core, profile, folder);
        protocol->SetEffectCodes(MouseEffectCodes());
        protocol->SetPage(&page);
        page.protocol = protocol.get();
    }
    ~MouseRig() { core.StopAllThreads(); }

    CommandSetFirmware& Firmware() { return *vhid.firmware; }
    std::vector<Bytes> Received() const { return vhid.firmware->Log().Received(0x04); }
    std::vector<FrameHead> Heads() const {
        std::vector<FrameHead> heads;
        for (const Bytes& f : Received()) {
            if (f.size() >= 7) heads.push_back({f[3], f[4], f[5], f[6]});
        }
        return heads;
    }
    // Everything sent so far is forgotten: the next Heads() shows one operation.
    void ClearLog() { vhid.firmware->Log().Clear(); }
    Bytes Block(int profile) const {
        const Bytes settings = vhid.firmware->Settings();
        return Bytes(settings.begin() + 128 * profile, settings.begin() + 128 * (profile + 1));
    }
    // Puts bytes into the mouse's settings space the way another program would.
    bool PutSettings(uint16_t address, const Bytes& bytes) {
        return report::WriteBlock(core.CommandChannel(), address, bytes.data(), bytes.size()) ==
               report::kOk;
    }
    // Macros named m0, m1, ... with the given event counts (alternating down and up of key
    // 0x04 + the macro's number).
    void WriteMacros(const std::vector<int>& eventCounts) {
        std::vector<MacroListEntry> list;
        for (size_t i = 0; i < eventCounts.size(); ++i) {
            const std::string guid = "guid" + std::to_string(i);
            list.push_back({"m" + std::to_string(i), guid});
            Json::Value events(Json::arrayValue);
            for (int e = 0; e < eventCounts[i]; ++e) {
                events.append(
                    MakeMacroEvent(e % 2 == 0, 0x04 + static_cast<int>(i), 10, kMacroEventKey));
            }
            EXPECT_TRUE(WriteMacroFile(folder, guid, list.back().name, events));
        }
        EXPECT_TRUE(WriteMacroList(folder, list));
    }
    // Loads a profile whose device element is `section` into the protocol.
    void UseProfile(const Json::Value& section) {
        profile.SetDeviceSection(section);
        protocol->LoadFromProfile();
    }

    VhidRig vhid;
    TempDir dir;
    std::string folder;
    CDeviceCore core;
    CMouseProfiledata profile;
    CountingMousePage page;
    std::unique_ptr<CMouseDeviceProtocol> protocol;
    bool opened = false;
};

// The mouse answers every frame of `command` (once) with status 0xFF and stores nothing.
inline FirmwareFault Refused(uint8_t command) {
    FirmwareFault fault;
    fault.kind = FirmwareFaultKind::StatusRefused;
    fault.command = command;
    return fault;
}

// A key list element of a profile: assignment and default as type, p1, p2.
inline Json::Value KeyEntry(uint32_t assignment, uint32_t defaultAssignment) {
    Json::Value e(Json::objectValue);
    e["Assignment"] = assignment;
    e["DefaultAssignment"] = defaultAssignment;
    return e;
}
