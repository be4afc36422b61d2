/*
 * Drives a mouse over the core's command channel and keeps its settings in step with the profile.
 * ConnectionRead takes the device info and key table, and a key table must have been read before
 * any key write. OnDeviceSync reads the active settings block into a mirror guarded by
 * m_mirrorLock and into the profile. Key, macro and settings writes each go through Bracketed,
 * which puts one transfer between a begin and an end report and checks that the mouse still
 * answers around it. HandleDeviceUsage answers device events by scheduling a sync, triggering the
 * reactive light or updating the mirror's profile and stage bytes.
 */
#include "mouse/CMouseDeviceProtocol.h"

#include <algorithm>

#include "device/ReportBuilders.h"
#include "device/ReportResult.h"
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
// Index in m_systemStages of the report rate, which SetReportRate stores and WriteSettings sends
// as one byte.
constexpr size_t kReportRateWord = 5;

constexpr uint16_t kEventSync = deviceevent::kSettingsChanged;
// Compared as a whole usage, while profile and stage switches are matched on the high byte only.
constexpr uint16_t kEventKeyPress = 0x0403;
constexpr uint16_t kEventProfileSwitched = deviceevent::kProfileSwitched;
constexpr uint16_t kEventStageSwitched = deviceevent::kStageSwitched;

// A key list with one entry per logical button: the profile's, and the button's identity for
// what the profile lacks.
std::vector<KeyListEntry> ButtonKeyList(std::vector<KeyListEntry> list) {
    // E.g. a profile with 3 entries gets identity entries for buttons 3 onward; the resize below
    // cuts a longer list to kMouseButtonCount.
    for (size_t b = list.size(); b < kMouseButtonCount; ++b) {
        KeyListEntry e;
        e.current.keyIndex = e.factory.keyIndex = static_cast<uint16_t>(b);
        ButtonIdentities()[b].StoreIn(e.current);
        ButtonIdentities()[b].StoreIn(e.factory);
        list.push_back(e);
    }
    list.resize(kMouseButtonCount);
    return list;
}

}  // namespace

CMouseDeviceProtocol::CMouseDeviceProtocol(CDeviceCore& core, CMouseProfiledata& profile,
                                           std::string userFolder)
    : m_core(core),
      m_channel(core.CommandChannel()),
      m_profile(profile),
      m_userFolder(std::move(userFolder)),
      m_keyList(ButtonKeyList({})) {
    // No button is placed until ConnectionRead builds the map from the key table.
    m_map.fill(kNoButton);
}

// ---- connection ----

bool CMouseDeviceProtocol::OnConnected() {
    if (!ConnectionRead()) return false;
    const DpiScale scale = Scale();
    // With a page, the page reloads the profile and refreshes itself; without one, the protocol
    // loads its own copies of the profile's values.
    if (m_page) {
        m_page->SetDpiRanges(scale.maxStage, MaxEditDpi(scale));
        m_page->LoadProfile();
        m_page->RefreshPage();
        m_page->RestartPreview();
    } else {
        LoadFromProfile();
    }
    return true;
}

bool CMouseDeviceProtocol::ConnectionRead() {
    if (!m_channel.IsOpen() || !Reachable()) return false;
    report::SendBegin(m_channel);
    std::array<uint8_t, 34> info{};
    if (report::ReadDeviceInfo(m_channel, info.data(), info.size()) != report::kOk) {
        Trace("鼠标设备信息读取失败");
        return false;
    }
    // positions comes from one byte of the info, so it is at most 255.
    const size_t positions = info[kPositionCountByte];
    // More positions than 512 bytes hold: the key table is never read nor written.
    if (!m_channel.SetBlobSize(static_cast<uint32_t>(3 * positions))) return false;
    std::array<uint8_t, kMouseKeyTableBytes> table{};
    if (report::ReadKeyTable(m_channel, table.data(), table.size()) != report::kOk) {
        Trace("鼠标按键表读取失败");
        return false;
    }
    report::SendEnd(m_channel);
    // Members are set only after both reads succeed, so a failed read keeps the previous info,
    // table and map.
    m_info = info;
    m_infoRead = true;
    m_keyTable = table;
    m_positions = positions;
    m_keyTableRead = true;
    m_map = BuildButtonMap(m_keyTable, m_positions);
    return true;
}

bool CMouseDeviceProtocol::OnDeviceSync() {
    m_channel.SetSynchronised(false);
    // The lambda lets each failure return false while the page refresh below still runs.
    const bool read = [&] {
        if (!m_channel.IsOpen() || !Reachable()) return false;
        uint8_t index = 0;
        // The byte at address 0 holds the active profile's index; its block starts at index *
        // kMouseBlockStride.
        if (report::ReadBlock(m_channel, 0, &index, 1) != report::kOk) return false;
        MouseSettingsMirror block{};
        // A failed read must not be decoded: its zeros would become the profile's light.
        if (report::ReadBlock(m_channel, static_cast<uint16_t>(index * kMouseBlockStride),
                              block.data(), block.size()) != report::kOk) {
            return false;
        }
        // The byte is overwritten with the index, so the mirror names the profile it was read
        // from.
        block[mouseblock::kProfileByte] = index;
        {
            std::lock_guard<std::mutex> lock(m_mirrorLock);
            m_mirror = block;
        }
        m_deviceProfileIndex.store(index);

        LightInfo light = CurrentLight();
        // Kept to compare with the decoded effect, so the preview restarts only when the effect
        // changed.
        const uint8_t previousEffect = light.mode;
        DecodeMouseLight(block, m_effectCodes, light);
        SetCurrentLight(light);
        // A stage the mouse cannot have is not taken into the profile.
        const uint8_t stage = block[mouseblock::kActiveStageByte];
        if (stage < kDpiStageCount) {
            m_activeStage = stage;
            m_profile.SetActiveStage(stage);
        }
        m_profile.SetLightInfo(light);
        if (!m_profile.SaveCurrent()) Trace("鼠标配置保存失败");
        if (light.mode != previousEffect && m_page) m_page->RestartPreview();
        return true;
    }();
    if (m_page) m_page->RefreshPage();
    return read;
}

void CMouseDeviceProtocol::LoadFromProfile(bool onDevice) {
    m_keyList = ButtonKeyList(m_profile.GetKeyList());
    // On device, this list is what the mouse holds, and UnsavedKeys compares against it.
    if (onDevice) m_savedKeyList = m_keyList;
    SetCurrentLight(m_profile.GetLightInfo());
    m_stages = m_profile.GetDpiStages();
    m_activeStage = m_profile.GetActiveStage();
    m_systemStages = m_profile.GetSystemStages();
    m_corrections = m_profile.GetCorrections();
}

// ---- buttons and macros ----

void CMouseDeviceProtocol::SetKeyAssignment(size_t button, const KeyListEntry& entry) {
    if (StoreKeyAssignment(m_keyList, button, entry)) m_profile.SetKeyList(m_keyList);
}

bool CMouseDeviceProtocol::SaveProfileData() {
    m_profile.SetKeyList(m_keyList);
    return m_profile.SaveCurrent();
}

size_t CMouseDeviceProtocol::SyncProfileChoice() {
    // RevertMissingMacros is given the current macro count; the profile is saved only when it
    // reports changes.
    const size_t changed = RevertMissingMacros(m_keyList, ReadMacroList(m_userFolder).size());
    if (changed > 0) SaveProfileData();
    return changed;
}

std::vector<int> CMouseDeviceProtocol::GetMacroList() const {
    return ButtonMacroList(m_keyList, m_map, ReadMacroList(m_userFolder).size());
}

bool CMouseDeviceProtocol::ReadInfo() {
    std::array<uint8_t, 34> info{};
    if (report::ReadDeviceInfo(m_channel, info.data(), info.size()) != report::kOk) return false;
    m_info = info;
    m_infoRead = true;
    return true;
}

std::optional<int> CMouseDeviceProtocol::Bracketed(const std::function<int()>& transfer,
                                                   bool queryBeforeTransfer) {
    // Nothing is sent to an unreachable device; a device that stops answering after begin gives
    // nothing rather than a result.
    if (!Reachable()) return std::nullopt;
    report::SendBegin(m_channel);
    if (queryBeforeTransfer && !Reachable()) return std::nullopt;
    const int result = transfer();
    if (!Reachable()) return std::nullopt;
    const int end = report::SendEnd(m_channel);
    // A failed transfer's code is returned as it is; a successful one returns the end report's
    // result.
    return result == report::kOk ? end : result;
}

int CMouseDeviceProtocol::WriteKeyAssignment(int profile,
                                             const std::vector<KeyListEntry>& keyList) {
    // Before a key table was read every position would be written from zeros: the mouse
    // would lose all its buttons.
    if (!m_channel.IsOpen() || !m_keyTableRead || m_positions == 0) return 0;
    if (!Reachable()) return 0;
    // The info is read again to compare its position count with the one the table was read for.
    std::array<uint8_t, 34> info{};
    const int infoResult = report::ReadDeviceInfo(m_channel, info.data(), info.size());
    if (infoResult != report::kOk) return infoResult;
    // Another mouse behind the same receiver: the map no longer says where its buttons are.
    if (info[kPositionCountByte] != m_positions) {
        Trace("鼠标键位数量已改变, 不写入按键");
        return 0;
    }
    m_info = info;
    // Built from the key table read at connection, the button map and the current macro count.
    const std::vector<uint8_t> table = BuildButtonKeyTable(m_keyTable, m_positions, keyList, m_map,
                                                           ReadMacroList(m_userFolder).size());
    if (!m_channel.SetBlobSize(static_cast<uint32_t>(table.size()))) return 0;
    const auto result = Bracketed(
        [&] { return report::WriteKeyTable(m_channel, table.data(), table.size(), profile); },
        false);
    // Only a fully successful write makes keyList the saved list; an unreachable device gives 0.
    if (result.value_or(0) == report::kOk) m_savedKeyList = keyList;
    return result.value_or(0);
}

std::vector<size_t> CMouseDeviceProtocol::UnsavedKeys() const {
    return ChangedKeys(m_keyList, m_savedKeyList);
}

void CMouseDeviceProtocol::DiscardUnsavedKeys() {
    // Both the protocol's list and the profile's go back to what was last written to or loaded
    // from the mouse.
    m_keyList = m_savedKeyList;
    m_profile.SetKeyList(m_keyList);
}

int CMouseDeviceProtocol::WriteMacros(const std::vector<int>& macroNumbers) {
    // With the channel closed, the image is still built and checked against the last info read,
    // but it is not sent.
    if (m_channel.IsOpen()) {
        if (!Reachable()) return kMacroUnreachable;
        // Without the memory size the image could overrun the mouse's macro memory.
        if (!ReadInfo()) return kMacroUnreachable;
    }
    const std::vector<MacroListEntry> list = ReadMacroList(m_userFolder);
    if (list.empty() || macroNumbers.empty()) return 0;

    std::vector<std::vector<MacroDeviceEvent>> macros;
    // One entry per requested number, in order, so the image follows the order of macroNumbers.
    for (int number : macroNumbers) {
        std::vector<MacroDeviceEvent> events;
        // A number without a macro keeps its place, empty, so later macros stay where the key
        // table expects them.
        if (number >= 0 && static_cast<size_t>(number) < list.size()) {
            const Json::Value stored = ReadMacroEvents(m_userFolder, list[number].guid);
            for (const Json::Value& e : stored) events.push_back(MacroEventToDevice(e));
        }
        macros.push_back(std::move(events));
    }
    // A mouse never read has no known memory: nothing can be checked, nothing is sent.
    if (!m_infoRead) return 0;
    // The info byte counts units of kMacroMemoryUnit bytes; e.g. a byte of 4 gives four units.
    const size_t memory = size_t{m_info[kMacroMemoryByte]} * kMacroMemoryUnit;
    // A positive overflow is returned before any image is built or sent.
    if (const int overflow = MacroOverflow(MacroImageLength(macros), memory); overflow > 0) {
        return overflow;
    }
    const std::vector<uint8_t> image = BuildMacroImage(macros);
    if (image.empty()) return -1;
    if (!m_channel.IsOpen()) return 0;
    const auto result = Bracketed(
        [&] { return report::WriteMacroData(m_channel, image.data(), image.size()); }, true);
    if (!result) return kMacroUnreachable;
    // An unreachable device gives kMacroUnreachable; a failed transfer or end report gives
    // kMacroTransferFailed.
    return *result == report::kOk ? 0 : kMacroTransferFailed;
}

// ---- settings block ----

int CMouseDeviceProtocol::WriteSettings(int profile, uint8_t activeIndex, uint8_t flag,
                                        uint16_t width, uint16_t height) {
    if (!m_channel.IsOpen() || profile < 0) return 0;
    const uint32_t address = static_cast<uint32_t>(profile) * kMouseBlockStride;
    // The block's address is sent as 16 bits, so a block ending past 0x10000 is not written.
    if (address + kMouseBlockWritten > 0x10000) return 0;
    MouseBlockValues values;
    // Only the low byte of the report-rate word is sent.
    values.reportRate = static_cast<uint8_t>(m_systemStages[kReportRateWord]);
    values.activeStage = static_cast<uint8_t>(m_activeStage);
    values.stages = m_stages;
    values.corrections = m_corrections;
    const MouseBlockImage block =
        EncodeMouseBlock(activeIndex, CurrentLight(), values, {flag, width, height}, m_effectCodes);
    const auto result = Bracketed(
        [&] {
            return report::WriteBlock(m_channel, static_cast<uint16_t>(address), block.data(),
                                      block.size());
        },
        true);
    return result.value_or(0);
}

CMouseDeviceProtocol::Commit CMouseDeviceProtocol::SetStages(
    const std::vector<DpiStageRecord>& stages, int activeStage) {
    m_stages = stages;
    // The stage is clamped into range before it reaches the profile; e.g. -1 becomes 0.
    m_activeStage = std::clamp(activeStage, 0, static_cast<int>(kDpiStageCount) - 1);
    m_profile.SetDpiStages(m_stages);
    m_profile.SetActiveStage(m_activeStage);
    Commit commit;
    commit.saved = m_profile.SaveCurrent();
    // The profile is saved first, and the write to the mouse is tried whatever the save gave; each
    // result is reported separately.
    commit.written = WriteCurrentSettings();
    return commit;
}

CMouseDeviceProtocol::Commit CMouseDeviceProtocol::SetReportRate(int option) {
    m_systemStages[kReportRateWord] = static_cast<uint16_t>(ReportRateOption(option));
    StoreSystemStages();
    Commit commit;
    commit.saved = m_profile.SaveCurrent();
    commit.written = WriteCurrentSettings();
    return commit;
}

CMouseDeviceProtocol::PointerSettings CMouseDeviceProtocol::GetPointerSettings() const {
    PointerSettings values{};
    // The pointer settings are the leading words of m_systemStages, as many as PointerSettings
    // holds.
    std::copy_n(m_systemStages.begin(), values.size(), values.begin());
    return values;
}

bool CMouseDeviceProtocol::SetPointerSettings(const PointerSettings& values) {
    std::copy(values.begin(), values.end(), m_systemStages.begin());
    StoreSystemStages();
    // Stored and saved to the profile only; nothing is sent to the mouse here.
    return m_profile.SaveCurrent();
}

void CMouseDeviceProtocol::StoreSystemStages() {
    m_profile.SetSystemStages(m_systemStages);
}

LightInfo CMouseDeviceProtocol::CurrentLight() const {
    return CoreLight(m_core);
}

void CMouseDeviceProtocol::SetCurrentLight(const LightInfo& light) {
    SetCoreLight(m_core, light);
}

MouseSettingsMirror CMouseDeviceProtocol::SettingsMirror() const {
    std::lock_guard<std::mutex> lock(m_mirrorLock);
    // Returns a copy under the lock, since OnDeviceSync and HandleDeviceUsage change the mirror.
    return m_mirror;
}

// ---- power and online state ----

std::optional<PowerRecord> CMouseDeviceProtocol::ReadPowerStatus(bool windowHidden) {
    const std::optional<PowerRecord> record = ReadPowerRecord(m_channel, windowHidden);
    // The page hears of the record only when one was read.
    if (record && m_page) m_page->PowerStatus(*record, (*record)[power::kStatusByte]);
    return record;
}

bool CMouseDeviceProtocol::IsConnected() {
    return m_channel.IsOpen() && m_channel.InReceiverMode() && m_channel.IsOnline();
}

// ---- device events ----

void CMouseDeviceProtocol::HandleDeviceUsage(ChannelSide side, uint16_t usage) {
    // Usages below kEventSync are ignored; the tests below compare numeric values.
    if (usage < kEventSync) return;
    Trace("接收到自动添加设备的同步信息要求  TEST");
    if (usage == kEventSync) {
        Trace("接收到自动添加设备的同步信息要求");
        if (m_page) m_page->ScheduleDeviceSync(kDeviceSyncDelayMs);
        return;
    }
    if (usage == kEventKeyPress) {
        // Key presses light the reactive effect only from the mouse on its cable.
        if (side == ChannelSide::Direct && CurrentLight().mode == kReactiveEffect && m_page) {
            m_page->TriggerReactive();
        }
        return;
    }
    // The high byte picks the event, the low nibble the profile and the next nibble the stage;
    // e.g. a stage switch with low byte 0x21 gives profile 1 and stage 2.
    const uint16_t high = usage >> 8;
    if (high != kEventProfileSwitched && high != kEventStageSwitched) return;
    if (!m_channel.IsOpen()) return;
    const auto profile = static_cast<uint8_t>(usage & 0x0F);
    m_deviceProfileIndex.store(profile);
    {
        std::lock_guard<std::mutex> lock(m_mirrorLock);
        m_mirror[mouseblock::kProfileByte] = profile;
        if (high == kEventStageSwitched) {
            m_mirror[mouseblock::kActiveStageByte] = static_cast<uint8_t>((usage >> 4) & 0x0F);
        }
    }
    // The page is refreshed after the mirror and the profile index are updated.
    if (m_page) m_page->RefreshPage();
}
