/*
 * Carries out each exchange with the keyboard and keeps the state those exchanges depend on.
 * InitialRead reads the device info, key table and LED table and builds the position maps;
 * m_positions and m_maps stay zero and empty until it succeeds, and each key-table, colour-page or
 * stream write refuses to run without them. The settings block is read and written per profile and
 * kept under m_blockLock, because HandleDeviceUsage patches it from an input thread. Device events
 * only set flags, store the profile index and ask the page to schedule a sync; the sync then runs
 * OnDeviceSync, which reads the settings again.
 */
#include "keyboard/CKeyboardDeviceProtocol.h"

#include <chrono>
#include <functional>
#include <thread>

#include "device/ReportBuilders.h"
#include "device/ReportCommands.h"
#include "device/ReportResult.h"
#include "keyboard/KeyTableUpload.h"
#include "keyboard/MacroImage.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"
#include "device/DeviceRecordFields.h"
#include "keyboard/CoreLight.h"
#include "device/PowerRecord.h"
#include "platform/sys/Trace.h"

namespace {

using deviceinfo::kMacroMemoryByte;
using deviceinfo::kMacroMemoryUnit;
using deviceinfo::kPositionCountByte;
// Byte of the kept settings block that a stage-switch event overwrites with bits 4–7 of its usage.
constexpr size_t kDeviceValueByte = 17;
// Byte cleared in the stored block copy after each decode.
constexpr size_t kZeroedByte = 16;

constexpr uint16_t kEventSettingsChanged = deviceevent::kSettingsChanged;
// Sets m_profilesChanged, so the next sync reloads the profile list and the profile as well.
constexpr uint16_t kEventProfilesChanged = 0x402;
constexpr uint16_t kEventProfileSwitched = deviceevent::kProfileSwitched;
constexpr uint16_t kEventStageSwitched = deviceevent::kStageSwitched;

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The component scaled by an LED's brightness, as the keyboard shows it.
uint8_t Scaled(uint32_t component, uint32_t brightness) {
    // Product shifted right by 8, so full brightness slightly dims: component 255 at brightness
    // 255 gives 65025 >> 8 = 254; component 200 at brightness 128 gives 100.
    return static_cast<uint8_t>((component * brightness) >> 8);
}

}  // namespace

CKeyboardDeviceProtocol::CKeyboardDeviceProtocol(CDeviceCore& core, CKeyboardProfiledata& profile,
                                                 std::string userFolder)
    : m_core(core),
      m_channel(core.CommandChannel()),
      m_profile(profile),
      m_userFolder(std::move(userFolder)) {
    // Only grows the core's counts, so every UI key index has an LED record to read and write.
    if (m_core.LedCount() < keytables::kUiKeyCount) {
        m_core.SetCounts(keytables::kUiKeyCount, keytables::kUiKeyCount);
    }
    // Each key starts with its UI default as both current and factory entry, and the saved list is
    // copied from it, so UnsavedKeys starts empty.
    m_keyList.resize(keytables::kUiKeyCount);
    for (size_t i = 0; i < m_keyList.size(); ++i) {
        m_keyList[i].current.keyIndex = m_keyList[i].factory.keyIndex = static_cast<uint16_t>(i);
        keytables::UiKeyDefault(i).StoreIn(m_keyList[i].current);
        keytables::UiKeyDefault(i).StoreIn(m_keyList[i].factory);
    }
    m_savedKeyList = m_keyList;
}

// ---- connection ----

bool CKeyboardDeviceProtocol::OnConnected() {
    // The profile load and settings read run even when the initial read fails; only the return
    // value reports that failure.
    const bool read = InitialRead();
    if (m_page) {
        m_page->LoadProfile();
    } else {
        LoadFromProfile();
    }
    ReadSettings();
    if (m_page) m_page->RefreshPage();
    return read;
}

void CKeyboardDeviceProtocol::OnDeviceSync() {
    // exchange clears the flag in the same step it is tested, so an event arriving during this
    // sync sets it again for the next sync.
    if (m_profilesChanged.exchange(false)) {
        if (m_page) {
            m_page->ReloadProfileList();
            m_page->LoadProfile();
        } else {
            LoadFromProfile();
        }
    }
    ReadSettings();
    if (m_page) m_page->RefreshPage();
}

bool CKeyboardDeviceProtocol::InitialRead() {
    if (!m_channel.IsOpen()) return false;
    // Maps from an earlier keyboard, or from a table half read, would put keys at the wrong
    // positions: until this read succeeds nothing is mapped.
    m_maps = KeyMaps{};
    m_positions = 0;
    // The reads are chained with &&, so after the first failure the later reads are skipped, while
    // SendEnd still closes the bracket.
    report::SendBegin(m_channel);
    std::array<uint8_t, 34> info{};
    bool ok = report::ReadDeviceInfo(m_channel, info.data(), info.size()) == report::kOk;
    const size_t n = info[kPositionCountByte];
    // Three colour bytes per key position: with n = 100 positions the blob is 300 bytes, the same
    // length as a custom colour page.
    ok = ok && m_channel.SetBlobSize(static_cast<uint32_t>(3 * n));
    std::array<uint8_t, 512> keyTable{};
    std::array<uint8_t, 512> ledTable{};
    ok = ok && report::ReadKeyTable(m_channel, keyTable.data(), keyTable.size()) == report::kOk;
    ok = ok && report::ReadKeyMap(m_channel, ledTable.data(), ledTable.size()) == report::kOk;
    report::SendEnd(m_channel);
    if (!ok) {
        Trace("键盘初始读取失败");
        return false;
    }
    // Members change only when every read succeeded; a failed read leaves the maps empty and
    // m_positions zero.
    m_deviceInfo = info;
    m_keyTable = keyTable;
    m_ledTable = ledTable;
    m_positions = n;
    m_maps = BuildKeyMaps(m_keyTable, m_ledTable, n);
    return true;
}

bool CKeyboardDeviceProtocol::ReadSettings() {
    {
        std::lock_guard<std::mutex> lock(m_blockLock);
        // Taken before any read, so the previous block is recorded even when this read fails.
        m_previousBlock = m_block;
    }
    // Cleared before the open check, so a closed channel also leaves synchronised mode.
    m_channel.SetSynchronised(false);
    if (!m_channel.IsOpen()) return false;

    uint8_t index = 0;
    SettingsBlock block{};
    // One byte at address 0 is the keyboard's current profile index; that profile's block starts
    // at index times the stride.
    if (report::ReadBlock(m_channel, 0, &index, 1) != report::kOk) return false;
    m_deviceProfileIndex.store(index);
    // A failed read must not be decoded: its zeros would become the profile's light settings.
    if (report::ReadBlock(m_channel, static_cast<uint16_t>(index * kSettingsBlockStride),
                          block.data(), block.size()) != report::kOk) {
        return false;
    }
    LightInfo light = CurrentLight();
    const uint8_t previousEffect = light.mode;
    DecodeSettingsBlock(block, m_effectCodes, light, m_stages);
    block[kZeroedByte] = 0;
    {
        std::lock_guard<std::mutex> lock(m_blockLock);
        m_block = block;
        m_blockRead = true;
    }
    SetCurrentLight(light);
    // Custom effect restarts every time, because the keyboard's own colours may have changed even
    // when the effect has not.
    if (light.mode != previousEffect || light.mode == kCustomEffect) {
        // The page first: the restarted preview loads its key colours from the profile, which
        // must already hold what the keyboard has.
        if (light.mode == kCustomEffect) ReadCustomPage();
        if (m_page) m_page->RestartPreview();
    }
    // The result is whether the profile file was saved.
    return SaveLightAndStages(light);
}

void CKeyboardDeviceProtocol::LoadFromProfile(bool onDevice) {
    std::vector<KeyListEntry> list = m_profile.GetKeyList();
    // A profile with fewer keys than the page (or none) gets the factory codes for the rest.
    for (size_t i = list.size(); i < keytables::kUiKeyCount; ++i) {
        KeyListEntry e;
        e.current.keyIndex = e.factory.keyIndex = static_cast<uint16_t>(i);
        keytables::UiKeyDefault(i).StoreIn(e.current);
        keytables::UiKeyDefault(i).StoreIn(e.factory);
        list.push_back(e);
    }
    // Also cuts a profile list longer than the page down to kUiKeyCount.
    list.resize(keytables::kUiKeyCount);
    m_keyList = std::move(list);
    // With onDevice false the saved list stays as it was, so UnsavedKeys reports the loaded keys
    // until they are written.
    if (onDevice) m_savedKeyList = m_keyList;
    SetCurrentLight(m_profile.GetLightInfo());
    m_stages = KeyboardSystemStages::FromProfile(m_profile.GetSystemStages());
}

bool CKeyboardDeviceProtocol::SaveLightAndStages(const LightInfo& light) {
    m_profile.SetLightInfo(light);
    m_profile.SetSystemStages(m_stages.ToProfile());
    return m_profile.SaveCurrent();
}

LightInfo CKeyboardDeviceProtocol::CurrentLight() const {
    return CoreLight(m_core);
}

void CKeyboardDeviceProtocol::SetCurrentLight(const LightInfo& light) {
    SetCoreLight(m_core, light);
}

// ---- key assignment ----

void CKeyboardDeviceProtocol::SetKeyAssignment(size_t uiKey, const KeyListEntry& entry) {
    // The profile copy is refreshed only when StoreKeyAssignment reports that it stored the entry.
    if (StoreKeyAssignment(m_keyList, uiKey, entry)) m_profile.SetKeyList(m_keyList);
}

bool CKeyboardDeviceProtocol::SaveProfileData() {
    m_profile.SetKeyList(m_keyList);
    return m_profile.SaveCurrent();
}

std::vector<size_t> CKeyboardDeviceProtocol::UnsavedKeys() const {
    return ChangedKeys(m_keyList, m_savedKeyList);
}

void CKeyboardDeviceProtocol::DiscardUnsavedKeys() {
    m_keyList = m_savedKeyList;
    m_profile.SetKeyList(m_keyList);
}

std::vector<int> CKeyboardDeviceProtocol::GetMacroList() const {
    return MacroSlotList(m_keyList, m_maps, ReadMacroList(m_userFolder).size());
}

int CKeyboardDeviceProtocol::WriteKeyAssignment(const std::vector<KeyListEntry>& keyList) {
    if (!m_channel.IsOpen()) return 0;
    std::array<uint8_t, 34> info{};
    // Info is read again on every write, so a keyboard swapped behind the channel is noticed; a
    // failed info read returns that transfer code.
    const int infoResult = report::ReadDeviceInfo(m_channel, info.data(), info.size());
    if (infoResult != report::kOk) return infoResult;
    // Another keyboard (or another layout) behind the same channel: the maps no longer say
    // where its keys are, and writing by them would scramble its key table.
    if (info[kPositionCountByte] != m_positions || m_positions == 0) {
        Trace("键位数量已改变, 不写入按键");
        return 0;
    }
    m_deviceInfo = info;
    const auto buffer = BuildKeyTableUpload(m_keyTable, m_positions, keyList, m_maps,
                                            ReadMacroList(m_userFolder).size());
    report::SendBegin(m_channel);
    const int result = report::WriteKeyTable(m_channel, buffer.data(), buffer.size(), 0);
    report::SendEnd(m_channel);
    // The saved list advances only when the keyboard took the table, so UnsavedKeys keeps the keys
    // of a failed write.
    if (result == report::kOk) m_savedKeyList = keyList;
    return result;
}

int CKeyboardDeviceProtocol::WriteMacros(const std::vector<int>& macroNumbers) {
    // Cleared first, so MacroPairCounts never shows counts left over from an earlier call.
    m_pairCounts.clear();
    if (m_channel.IsOpen()) {
        std::array<uint8_t, 34> info{};
        // A failed info read keeps the previous info, and the memory limit below then comes from
        // it.
        if (report::ReadDeviceInfo(m_channel, info.data(), info.size()) == report::kOk) {
            m_deviceInfo = info;
        }
    }
    const std::vector<MacroListEntry> list = ReadMacroList(m_userFolder);
    if (list.empty() || macroNumbers.empty()) return 0;

    std::vector<std::vector<MacroDeviceEvent>> macros;
    for (int number : macroNumbers) {
        std::vector<MacroDeviceEvent> events;
        // A number without a macro keeps its slot, empty, so later slots stay where the key
        // table expects them.
        if (number >= 0 && static_cast<size_t>(number) < list.size()) {
            const Json::Value stored = ReadMacroEvents(m_userFolder, list[number].guid);
            for (const Json::Value& e : stored) events.push_back(MacroEventToDevice(e));
        }
        // Two device events make one pair: 7 events count as 3 pairs.
        m_pairCounts.push_back(events.size() / 2);
        macros.push_back(std::move(events));
    }
    const size_t length = MacroImageLength(macros);
    const size_t memory = size_t{m_deviceInfo[kMacroMemoryByte]} * kMacroMemoryUnit;
    // A positive overflow is returned as it is; the image is neither built nor sent.
    if (const int overflow = MacroOverflow(length, memory); overflow > 0) return overflow;
    for (size_t pairs : m_pairCounts) {
        // Too many pairs returns 0 like success; callers find the long macro through
        // MacroPairCounts.
        if (pairs > kMaxMacroEventPairs) return 0;
    }
    const std::vector<uint8_t> image = BuildMacroImage(macros);
    if (image.empty()) return -1;

    if (!m_channel.IsOpen()) return 0;
    report::SendBegin(m_channel);
    const int written = report::WriteMacroData(m_channel, image.data(), image.size());
    report::SendEnd(m_channel);
    // kOk becomes 0; any other transfer result becomes kMacroTransferFailed.
    return written == report::kOk ? 0 : kMacroTransferFailed;
}

// ---- settings block ----

SettingsBlock CKeyboardDeviceProtocol::SettingsCopy() const {
    std::lock_guard<std::mutex> lock(m_blockLock);
    return m_block;
}

int CKeyboardDeviceProtocol::WriteSettings(int profileIndex, uint8_t value) {
    if (!m_channel.IsOpen() || profileIndex < 0) return 0;
    SettingsBlock block;
    {
        std::lock_guard<std::mutex> lock(m_blockLock);
        // Without a block read from this keyboard its kept bytes are unknown; zeros would
        // overwrite what the keyboard keeps there.
        if (!m_blockRead) return 0;
        // Encoded under the lock from the kept block, so bytes the encoder leaves alone keep what
        // the keyboard reported, including the input thread's byte 17.
        block = EncodeSettingsBlock(m_block, value, CurrentLight(), m_stages, m_effectCodes);
    }
    const uint32_t address = static_cast<uint32_t>(profileIndex) * kSettingsBlockStride;
    // WriteBlock takes a 16-bit address; a profile index whose block would start past 0xFFFF is
    // not written.
    if (address > 0xFFFF) return 0;
    report::SendBegin(m_channel);
    const int result =
        report::WriteBlock(m_channel, static_cast<uint16_t>(address), block.data(), block.size());
    report::SendEnd(m_channel);
    return result;
}

// ---- system settings ----

void CKeyboardDeviceProtocol::SetSystemStages(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    m_stages = KeyboardSystemStages::FromWords(w0, w1, w2, w3);
    m_profile.SetSystemStages(m_stages.ToProfile());
}

int CKeyboardDeviceProtocol::ChangeAndWrite(uint16_t KeyboardSystemStages::*field, uint16_t value) {
    // The pointer to member picks the field. The profile is saved without checking the result, and
    // block 0 is always written with value 0.
    m_stages.*field = value;
    m_profile.SetSystemStages(m_stages.ToProfile());
    m_profile.SaveCurrent();
    return WriteSettings(0, 0);
}

int CKeyboardDeviceProtocol::SetPollingRate(uint16_t option) {
    return ChangeAndWrite(&KeyboardSystemStages::pollingRate, option);
}
int CKeyboardDeviceProtocol::SetWinLock(bool on) {
    return ChangeAndWrite(&KeyboardSystemStages::winFlag, on ? 1 : 0);
}
int CKeyboardDeviceProtocol::SetWFlag(bool on) {
    return ChangeAndWrite(&KeyboardSystemStages::wFlag, on ? 1 : 0);
}
int CKeyboardDeviceProtocol::SetSixKeyFlag(bool on) {
    return ChangeAndWrite(&KeyboardSystemStages::sixKeyFlag, on ? 1 : 0);
}

// Repeat delay and rate only go into the profile; no settings block is written for them.
bool CKeyboardDeviceProtocol::SetRepeatDelay(uint16_t index) {
    m_stages.repeatDelay = index;
    m_profile.SetSystemStages(m_stages.ToProfile());
    return m_profile.SaveCurrent();
}

bool CKeyboardDeviceProtocol::SetRepeatRate(uint16_t rate) {
    m_stages.repeatRate = rate;
    m_profile.SetSystemStages(m_stages.ToProfile());
    return m_profile.SaveCurrent();
}

// ---- custom colours and LED stream ----

std::vector<uint8_t> CKeyboardDeviceProtocol::LedColourBytes(bool scaled) const {
    return PageBytes([&](size_t i) {
        const uint32_t c = m_core.GetLedColour(static_cast<int>(i));
        // Packed record: red in the low byte, then green and blue, with brightness in the top
        // byte. 0x800000FF is red 255 at brightness 128, scaled to 127.
        const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        const uint32_t brightness = c >> 24;
        if (!scaled) return std::array<uint8_t, 3>{uint8_t(r), uint8_t(g), uint8_t(b)};
        return std::array<uint8_t, 3>{Scaled(r, brightness), Scaled(g, brightness),
                                      Scaled(b, brightness)};
    });
}

std::vector<uint8_t> CKeyboardDeviceProtocol::PageBytes(
    const std::function<std::array<uint8_t, 3>(size_t led)>& colourOf) const {
    // Positions that no LED maps to stay zero in the page.
    std::vector<uint8_t> buffer(kColourPageSize, 0);
    // LED records past kUiKeyCount have no map entry and are left out.
    const size_t leds = std::min(m_core.LedCount(), keytables::kUiKeyCount);
    for (size_t i = 0; i < leds; ++i) {
        const uint8_t q = m_maps.ledPosition[i];
        // Positions come from the keyboard: only those inside its own 3n bytes are used.
        if (!ValidLedPosition(q) || 3u * q + 3 > buffer.size()) continue;
        const std::array<uint8_t, 3> rgb = colourOf(i);
        buffer[3u * q] = rgb[0];
        buffer[3u * q + 1] = rgb[1];
        buffer[3u * q + 2] = rgb[2];
    }
    // Trimmed to 3n: n = 100 gives 300 bytes, while larger n stays capped at kColourPageSize.
    buffer.resize(std::min(3 * m_positions, buffer.size()));
    return buffer;
}

bool CKeyboardDeviceProtocol::ReadCustomPage() {
    if (!m_channel.IsOpen() || m_positions == 0) return false;
    const LightInfo light = CurrentLight();
    std::vector<uint8_t> page(kColourPageSize, 0);
    // A failed read keeps the colours we have rather than turning every key black.
    if (report::ReadPage(m_channel, light.customGroup, kColourPageSize, page.data(),
                         3 * m_positions) != report::kOk) {
        return false;
    }
    const size_t leds = std::min(m_core.LedCount(), keytables::kUiKeyCount);
    std::vector<RgbaColour> colours(m_core.LedCount());
    // Every LED gets an entry; mapped ones take the page's RGB and keep their own brightness byte,
    // and unmapped ones keep their current record colour.
    for (size_t i = 0; i < m_core.LedCount(); ++i) {
        uint32_t c = m_core.GetLedColour(static_cast<int>(i));
        const uint8_t q = i < leds ? m_maps.ledPosition[i] : kNoPosition;
        if (ValidLedPosition(q)) {
            c = PackLedColour(page[3u * q], page[3u * q + 1], page[3u * q + 2],
                              static_cast<uint8_t>(c >> 24));
            m_core.SetLedColour(static_cast<int>(i), c);
        }
        colours[i] = RgbaColour{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)};
    }
    // Stored under the light record's custom group, the same group the page was read from.
    m_profile.SetCustomColours(light.customGroup, colours);
    // From the colours just read, not from the LED records: the light thread may have
    // repainted those from the previous colours meanwhile, and the keyboard would get them.
    UploadCustomColours(colours);
    return true;
}

int CKeyboardDeviceProtocol::UploadCustomPage(bool scaled) {
    const LightInfo light = CurrentLight();
    // Returns 0 without touching the channel when another effect is active, so callers cannot tell
    // this from a closed channel.
    if (light.mode != kCustomEffect || !m_channel.IsOpen() || m_positions == 0) return 0;
    const std::vector<uint8_t> bytes = LedColourBytes(scaled);
    const int result = report::WritePage(m_channel, light.customGroup, kColourPageSize,
                                         bytes.data(), bytes.size());
    // On failure the caller is held back before it can send again.
    if (result != report::kOk) SleepMs(kLightRetrySleepMs);
    return result;
}

int CKeyboardDeviceProtocol::UploadCustomColours(const std::vector<RgbaColour>& colours) {
    const LightInfo light = CurrentLight();
    if (light.mode != kCustomEffect || !m_channel.IsOpen() || m_positions == 0) return 0;
    const std::vector<uint8_t> bytes = PageBytes([&](size_t i) {
        // LEDs beyond the given colours are sent black.
        if (i >= colours.size()) return std::array<uint8_t, 3>{0, 0, 0};
        return std::array<uint8_t, 3>{colours[i].red, colours[i].green, colours[i].blue};
    });
    const int result = report::WritePage(m_channel, light.customGroup, kColourPageSize,
                                         bytes.data(), bytes.size());
    if (result != report::kOk) SleepMs(kLightRetrySleepMs);
    return result;
}

int CKeyboardDeviceProtocol::SetKeyColour(int ledIndex) {
    // An out-of-range index changes no LED, but the page is still uploaded.
    if (ledIndex >= 0 && static_cast<size_t>(ledIndex) < m_core.LedCount()) {
        const LightInfo light = CurrentLight();
        const uint32_t old = m_core.GetLedColour(ledIndex);
        // Only the RGB takes the light record's colour; the LED's brightness byte is kept.
        m_core.SetLedColour(ledIndex, PackLedColour(light.red, light.green, light.blue,
                                                    static_cast<uint8_t>(old >> 24)));
    }
    // Unscaled, so the keyboard receives the raw colour and not the brightness-dimmed one.
    return UploadCustomPage(false);
}

int CKeyboardDeviceProtocol::StreamLeds() {
    // Streams only with lighting control and a successful initial read, and only for effects 29
    // and 30, with brightness-scaled bytes.
    if (!m_core.LightingControl() || m_positions == 0) return 0;
    const int effect = CurrentLight().mode;
    if (effect != kHostEffectFirst && effect != kHostEffectSecond) return 0;
    const std::vector<uint8_t> bytes = LedColourBytes(true);
    const int result = report::StreamLeds(m_channel, bytes.data(), bytes.size());
    if (result != report::kOk) SleepMs(kLightRetrySleepMs);
    return result;
}

// ---- power and online state ----

std::optional<PowerRecord> CKeyboardDeviceProtocol::ReadPowerStatus(bool windowHidden) {
    const std::optional<PowerRecord> record = ReadPowerRecord(m_channel, windowHidden);
    // The page gets the record and its status byte as a separate value.
    if (record && m_page) m_page->PowerStatus(*record, (*record)[power::kStatusByte]);
    return record;
}

int CKeyboardDeviceProtocol::UiKeyAtPosition(int position) const {
    // Linear search of keyPosition: the first UI key at that position wins, and an unmapped
    // position gives -1.
    if (position < 0 || position >= kNoPosition) return -1;
    for (size_t j = 0; j < m_maps.keyPosition.size(); ++j)
        if (m_maps.keyPosition[j] == position) return static_cast<int>(j);
    return -1;
}

bool CKeyboardDeviceProtocol::IsConnected() {
    // Open alone is not enough: the channel must also be in receiver mode and online.
    return m_channel.IsOpen() && m_channel.InReceiverMode() && m_channel.IsOnline();
}

// ---- device events ----

void CKeyboardDeviceProtocol::HandleDeviceUsage(uint16_t usage) {
    // Neither event reads the keyboard here; the scheduled sync does that later, through
    // OnDeviceSync.
    if (usage == kEventSettingsChanged || usage == kEventProfilesChanged) {
        if (usage == kEventProfilesChanged) m_profilesChanged.store(true);
        Trace("接收到自动添加设备的同步信息要求");
        if (m_page) m_page->ScheduleDeviceSync(kDeviceSyncDelayMs);
        return;
    }
    // High byte selects the event; for a low byte of 0x25 the profile index becomes 5 and, for a
    // stage switch, byte 17 becomes 2.
    const uint16_t high = usage >> 8;
    if (high != kEventProfileSwitched && high != kEventStageSwitched) return;
    if (!m_channel.IsOpen()) return;
    m_deviceProfileIndex.store(static_cast<uint8_t>(usage & 0x0F));
    if (high == kEventStageSwitched) {
        // Locked because the interface thread copies and encodes the same block.
        std::lock_guard<std::mutex> lock(m_blockLock);
        m_block[kDeviceValueByte] = static_cast<uint8_t>((usage >> 4) & 0x0F);
    }
    if (m_page) m_page->RefreshPage();
}
