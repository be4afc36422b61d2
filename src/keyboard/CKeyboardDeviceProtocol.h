#pragma once
// The keyboard device object's protocol half: every exchange with the keyboard (initial read
// and key/LED maps, settings block, key table, macro image, custom colour page, LED stream,
// power record, device events) and the state it keeps for them. No widgets: the keyboard page
// composes it with the device core and the profile data object.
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
#include "keyboard/IKeyboardPage.h"
#include "keyboard/ILightedDevice.h"
#include "keyboard/KeyMaps.h"
#include "keyboard/KeyboardSettingsBlock.h"
#include "keyboard/KeyboardSystemStages.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/KeyListEntry.h"
#include "profile/LightInfo.h"

class CKeyboardDeviceProtocol : public ILightedDevice {
public:
    static constexpr int kCustomEffect = 19;
    static constexpr int kHostEffectFirst = 29;
    static constexpr int kHostEffectSecond = 30;
    static constexpr int kDeviceSyncDelayMs = 50;
    static constexpr int kLightRetrySleepMs = 200;
    static constexpr uint16_t kColourPageSize = 512;
    // WriteMacros: the image fitted but could not be written to the keyboard.
    static constexpr int kMacroTransferFailed = -2;

    // `userFolder`: the device's user data folder ("macro.config" and the ".mac" files).
    CKeyboardDeviceProtocol(CDeviceCore& core, CKeyboardProfiledata& profile,
                            std::string userFolder);
    CKeyboardDeviceProtocol(const CKeyboardDeviceProtocol&) = delete;
    CKeyboardDeviceProtocol& operator=(const CKeyboardDeviceProtocol&) = delete;

    // Set before the input threads start.
    void SetPage(IKeyboardPage* page) { m_page = page; }
    // Effect index -> the keyboard's effect code ("value" of the default light file).
    void SetEffectCodes(std::vector<int32_t> codes) { m_effectCodes = std::move(codes); }

    // Connection. OnConnected: initial read, LoadProfile, read the settings, RefreshPage (the
    // page then starts its light thread). False when the initial read failed.
    bool OnConnected();
    // After a device event: reload the profile list and the profile when a device has said its
    // profiles changed; read the settings; RefreshPage.
    void OnDeviceSync();
    bool InitialRead();
    // Reads the device profile index and its settings block, decodes it into the light record
    // and system settings and saves them in the profile. False (nothing changed) when the
    // channel is closed or a read failed.
    bool ReadSettings();
    // The device part of loading a profile: key list, light record and system settings.
    // `onDevice`: the profile's key list is what the device has (a profile loaded as the
    // device uses it); false for one that is not on the device yet (restored defaults), whose
    // keys then wait for a save.
    void LoadFromProfile(bool onDevice = true);

    // Key assignment.
    const KeyMaps& Maps() const { return m_maps; }
    size_t KeyPositions() const { return m_positions; }
    const std::vector<KeyListEntry>& KeyList() const { return m_keyList; }
    // Stores a key's entry and copies the key list into the profile data (not yet saved).
    void SetKeyAssignment(size_t uiKey, const KeyListEntry& entry);
    // The macro numbers the mapped keys use, each once, in first-use order.
    std::vector<int> GetMacroList() const;
    // Uploads the key table. 1 when written; 0 when the channel is closed, the keyboard no
    // longer reports the key positions the maps were built from, or a transfer result.
    int WriteKeyAssignment(const std::vector<KeyListEntry>& keyList);
    int WriteCurrentKeyAssignment() { return WriteKeyAssignment(m_keyList); }
    // Uploads the macro image of `macroNumbers` (slot order). 0 written or nothing to write
    // (or a macro too long: see MacroPairCounts); > 0 the image is that many words (plus one)
    // too big; -1 no memory; kMacroTransferFailed when the keyboard did not take it.
    int WriteMacros(const std::vector<int>& macroNumbers);
    const std::vector<size_t>& MacroPairCounts() const { return m_pairCounts; }
    // Copies the key list into the profile data and writes the profile file.
    bool SaveProfileData();
    // UI keys whose assignment differs from what the keyboard last took (or, before any upload,
    // from the profile as loaded): applied in memory, not yet saved to the keyboard.
    std::vector<size_t> UnsavedKeys() const;
    bool HasUnsavedKeys() const { return !UnsavedKeys().empty(); }
    // Back to what the keyboard has (the profile data with it, not yet written).
    void DiscardUnsavedKeys();

    // Settings block. Writes block `profileIndex` with byte 0 = `value`; 0 when the channel is
    // closed or no block has been read yet (its kept bytes are unknown), else the transfer's
    // result.
    int WriteSettings(int profileIndex, uint8_t value);
    SettingsBlock SettingsCopy() const;
    uint8_t DeviceProfileIndex() const { return m_deviceProfileIndex.load(); }
    LightInfo CurrentLight() const override;
    void SetCurrentLight(const LightInfo& light);

    // System settings. The setters store, save the profile and (for the four the keyboard
    // holds) write the settings block; they return WriteSettings' result, or 1.
    void SetSystemStages(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
    KeyboardSystemStages GetSystemStages() const { return m_stages; }
    int SetPollingRate(uint16_t option);
    int SetWinLock(bool on);
    int SetWFlag(bool on);
    int SetSixKeyFlag(bool on);
    bool SetRepeatDelay(uint16_t index);
    bool SetRepeatRate(uint16_t rate);

    // Custom colour page (custom effect only).
    bool ReadCustomPage();
    int UploadCustomPage(bool scaled);
    // The page from per-LED colours (LED i at its LED position) rather than from the LED
    // colour records, which the light thread may be rewriting meanwhile.
    int UploadCustomColours(const std::vector<RgbaColour>& colours);
    // Gives LED `ledIndex` the current colour of the light record and uploads the page.
    int SetKeyColour(int ledIndex);
    // The streaming part of the preview: LED colours of the host-driven effects.
    int StreamLeds() override;
    // ILightedDevice: effects 29 and 30 are streamed; the key maps place a pressed position.
    bool HostStreamed(int effect) const override {
        return effect == kHostEffectFirst || effect == kHostEffectSecond;
    }
    int UiKeyAtPosition(int position) const override;
    bool KeyboardLayout() const override { return true; }

    // Power record, or nothing while the window is hidden or the keyboard is out of reach.
    std::optional<PowerRecord> ReadPowerStatus(bool windowHidden);
    bool IsConnected();

    // Input threads: one usage of a device event.
    void HandleDeviceUsage(uint16_t usage);
    CDeviceCore::UsageHandler UsageHandler() {
        return [this](uint16_t usage) { HandleDeviceUsage(usage); };
    }
    // Set by this keyboard's "profiles changed" event; the next sync takes (and clears) it.
    bool ProfilesChangedPending() const { return m_profilesChanged.load(); }

private:
    bool SaveLightAndStages(const LightInfo& light);
    int ChangeAndWrite(uint16_t KeyboardSystemStages::*field, uint16_t value);
    bool ValidLedPosition(uint8_t position) const {
        return position != kNoPosition && position < m_positions;
    }
    std::vector<uint8_t> LedColourBytes(bool scaled) const;
    // 3n bytes: LED i's red, green, blue at 3 x its LED position; unmapped LEDs are left out.
    std::vector<uint8_t> PageBytes(
        const std::function<std::array<uint8_t, 3>(size_t led)>& colourOf) const;

    CDeviceCore& m_core;
    CReportChannel& m_channel;
    CKeyboardProfiledata& m_profile;
    std::string m_userFolder;
    IKeyboardPage* m_page = nullptr;
    std::vector<int32_t> m_effectCodes;

    std::array<uint8_t, 34> m_deviceInfo{};
    std::array<uint8_t, 512> m_keyTable{};
    std::array<uint8_t, 512> m_ledTable{};
    size_t m_positions = 0;
    KeyMaps m_maps;

    // The block copy is written by the input thread (device value, byte 17) too.
    mutable std::mutex m_blockLock;
    SettingsBlock m_block{};
    SettingsBlock m_previousBlock{};
    bool m_blockRead = false;
    std::atomic<uint8_t> m_deviceProfileIndex{0};

    std::vector<KeyListEntry> m_keyList;
    std::vector<KeyListEntry> m_savedKeyList;  // what the keyboard has, as far as we know
    KeyboardSystemStages m_stages;
    std::vector<size_t> m_pairCounts;
    // Per keyboard: a cable and a receiver keyboard each reload only their own profile list.
    std::atomic<bool> m_profilesChanged{false};
};
