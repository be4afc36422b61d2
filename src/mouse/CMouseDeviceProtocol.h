#pragma once
// The mouse device object's protocol half: every exchange with the mouse (connection read and
// button map, settings block, key table, macro image, power record, device events) and the
// profile groups it sends. No widgets: the mouse page composes it with the device core and the
// profile data object.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/CDeviceCore.h"
#include "mouse/IMousePage.h"
#include "mouse/MouseButtons.h"
#include "mouse/MouseDpi.h"
#include "mouse/MouseSettingsBlock.h"
#include "profile/CMouseProfiledata.h"
#include "profile/KeyListEntry.h"
#include "profile/LightInfo.h"

class CMouseDeviceProtocol {
public:
    static constexpr int kDeviceSyncDelayMs = 50;
    static constexpr uint8_t kReactiveEffect = 6;
    // WriteMacros: the mouse could not be reached (receiver query or device info failed).
    static constexpr int kMacroUnreachable = -1;
    // WriteMacros: the image fitted but the mouse did not take it.
    static constexpr int kMacroTransferFailed = -2;

    // "DoubleClickTime", "MouseSpeed", "PointerPrecision", "ScorllPage", "WheelScorlllinse".
    using PointerSettings = std::array<uint16_t, 5>;
    struct Commit {
        bool saved = false;  // the profile file was written
        int written = 0;     // WriteSettings' result (1 written)
    };

    // `userFolder`: the device's user data folder ("macro.config" and the ".mac" files).
    CMouseDeviceProtocol(CDeviceCore& core, CMouseProfiledata& profile, std::string userFolder);
    CMouseDeviceProtocol(const CMouseDeviceProtocol&) = delete;
    CMouseDeviceProtocol& operator=(const CMouseDeviceProtocol&) = delete;

    // Set before the input threads start.
    void SetPage(IMousePage* page) { m_page = page; }
    // Effect index -> the mouse's effect code ("value" of the mouse's light list entries).
    void SetEffectCodes(std::vector<int32_t> codes) { m_effectCodes = std::move(codes); }
    // The primary screen, sent in every settings block the page's commits write.
    void SetScreenSize(uint16_t width, uint16_t height) { m_screen = {1, width, height}; }

    // Connection. OnConnected: ConnectionRead, then the page's DPI ranges, LoadProfile,
    // RefreshPage and RestartPreview. False (the page is left alone) when the read failed.
    bool OnConnected();
    // Device info and key table, the button map from them. A failure keeps what an earlier
    // read found.
    bool ConnectionRead();
    // After a device event: reads the active on-board profile and its block, takes the light
    // record and the active DPI stage from it, saves the profile; then RefreshPage. False
    // (nothing changed) when the mouse is out of reach or a read failed.
    bool OnDeviceSync();
    // The device part of loading a profile: key list, light record, DPI stages, report rate,
    // pointer settings and correction list.
    // `onDevice`: the profile's key list is what the device has (a profile loaded as the
    // device uses it); false for one that is not on the device yet (restored defaults), whose
    // keys then wait for a save.
    void LoadFromProfile(bool onDevice = true);

    // What the connection read found.
    bool DeviceInfoRead() const { return m_infoRead; }
    const std::array<uint8_t, 34>& DeviceInfo() const { return m_info; }
    DpiScale Scale() const { return DpiScaleFromInfo(m_info); }
    bool KeyTableRead() const { return m_keyTableRead; }
    size_t KeyPositions() const { return m_positions; }
    const ButtonMap& Map() const { return m_map; }

    // Buttons.
    const std::vector<KeyListEntry>& KeyList() const { return m_keyList; }
    // Stores a button's entry and copies the key list into the profile data (not yet saved).
    void SetKeyAssignment(size_t button, const KeyListEntry& entry);
    // Copies the key list into the profile data and writes the profile file.
    bool SaveProfileData();
    // Buttons whose assignment differs from what the mouse last took (or, before any upload,
    // from the profile as loaded); Discard goes back to that.
    std::vector<size_t> UnsavedKeys() const;
    void DiscardUnsavedKeys();
    // Buttons whose macro is gone from "macro.config" get their default; when any did, the
    // profile is saved. The number of buttons changed (the page then refreshes their labels).
    size_t SyncProfileChoice();
    // The macro numbers the mapped buttons use, each once, in first-use order.
    std::vector<int> GetMacroList() const;
    // Uploads the key table (bank `profile`; only 0 exists). 1 written; 0 when the channel is
    // closed, the mouse is out of reach, no key table has been read or the mouse reports other
    // key positions than it had; otherwise the failing transfer's result.
    int WriteKeyAssignment(int profile, const std::vector<KeyListEntry>& keyList);
    int WriteCurrentKeyAssignment(int profile) { return WriteKeyAssignment(profile, m_keyList); }
    // Uploads the macro image of `macroNumbers` (in that order). 0 written or nothing to write;
    // > 0 the image is that many 4-byte words (plus one) too big; kMacroUnreachable;
    // kMacroTransferFailed.
    int WriteMacros(const std::vector<int>& macroNumbers);

    // Settings block `profile` (bytes 0-65 at 128 x profile) from the profile groups held
    // here. 1 written; 0 when the channel is closed or the mouse out of reach; otherwise the
    // failing transfer's result.
    int WriteSettings(int profile, uint8_t activeIndex, uint8_t flag, uint16_t width,
                      uint16_t height);
    // What the page's commits send: block 0, active index 0, the screen size set above.
    int WriteCurrentSettings() {
        return WriteSettings(0, 0, m_screen.flag, m_screen.width, m_screen.height);
    }

    // DPI stages and report rate: store, save the profile, upload the settings block.
    const std::vector<DpiStageRecord>& Stages() const { return m_stages; }
    int ActiveStage() const { return m_activeStage; }
    Commit SetStages(const std::vector<DpiStageRecord>& stages, int activeStage);
    int ReportRate() const { return m_systemStages[5]; }
    Commit SetReportRate(int option);
    // Pointer settings live in the profile only: stored and saved, never sent.
    PointerSettings GetPointerSettings() const;
    bool SetPointerSettings(const PointerSettings& values);
    const std::vector<CorrectionEntry>& Corrections() const { return m_corrections; }

    // Light record (the device core's).
    LightInfo CurrentLight() const;
    void SetCurrentLight(const LightInfo& light);

    // Device-state mirror: the block as last read (byte 0 the profile index) with the events'
    // changes since.
    MouseSettingsMirror SettingsMirror() const;
    uint8_t DeviceProfileIndex() const { return m_deviceProfileIndex.load(); }

    // Power record, or nothing while the window is hidden or the mouse is out of reach.
    std::optional<PowerRecord> ReadPowerStatus(bool windowHidden);
    bool IsConnected();

    // Input threads: one usage of a device event from the direct or the receiver side.
    void HandleDeviceUsage(ChannelSide side, uint16_t usage);
    CDeviceCore::UsageHandler UsageHandler(ChannelSide side) {
        return [this, side](uint16_t usage) { HandleDeviceUsage(side, usage); };
    }

private:
    // In receiver mode each step of an exchange first asks whether the mouse is in reach.
    bool Reachable() { return m_channel.IsOnline(); }
    // 0x01, `transfer`, 0x02, each after the online query (the transfer's only when
    // `queryBeforeTransfer`). Nothing when a query fails; else the transfer's result, or the
    // end's when the transfer went through.
    std::optional<int> Bracketed(const std::function<int()>& transfer, bool queryBeforeTransfer);
    bool ReadInfo();
    void StoreSystemStages();

    CDeviceCore& m_core;
    CReportChannel& m_channel;
    CMouseProfiledata& m_profile;
    std::string m_userFolder;
    IMousePage* m_page = nullptr;
    std::vector<int32_t> m_effectCodes;
    ScreenInfo m_screen;

    std::array<uint8_t, 34> m_info{};
    bool m_infoRead = false;
    std::array<uint8_t, kMouseKeyTableBytes> m_keyTable{};
    bool m_keyTableRead = false;
    size_t m_positions = 0;
    ButtonMap m_map;

    // The mirror is written by the input threads too.
    mutable std::mutex m_mirrorLock;
    MouseSettingsMirror m_mirror{};
    std::atomic<uint8_t> m_deviceProfileIndex{0};

    std::vector<KeyListEntry> m_keyList;
    std::vector<KeyListEntry> m_savedKeyList;  // what the mouse has, as far as we know
    std::vector<DpiStageRecord> m_stages;
    int m_activeStage = 0;
    CMouseProfiledata::SystemStages m_systemStages{};
    std::vector<CorrectionEntry> m_corrections;
};
