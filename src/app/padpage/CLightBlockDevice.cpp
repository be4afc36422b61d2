/*
 * Builds a light-block device page on its base USB device. InitPage makes the protocol over the
 * shared device core, then the light source and light thread over that protocol, and loads the
 * stored profile so the page shows before any device answers. On connection the light thread is
 * stopped, the block is read, the profile is reloaded and the thread runs again. OnDeviceSync
 * copies a light change made on the device into the profile and saves it. Light changes from the
 * light control or the main window go into the profile, are saved, are mirrored into the protocol
 * and are written as the block with WriteSettings(0).
 */
#include "app/padpage/CLightBlockDevice.h"

#include "app/LightNotify.h"
#include "app/MainMessages.h"
#include "controls/CLightControlUI.h"
#include "device/ReportResult.h"
#include "keyboard/CLightThread.h"
#include "mousepad/PadLightSource.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "profile/LightConfigLists.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"

namespace {
// Top steps of the brightness and speed scales handed to the light control's Init.
constexpr int kBrightnessMax = 4;
constexpr int kSpeedMax = 4;
}  // namespace

CLightBlockDevice::CLightBlockDevice(int lightKind, bool streamsEverything, const char* traceName)
    : m_lightKind(lightKind), m_streamsEverything(streamsEverything), m_traceName(traceName) {}

CLightBlockDevice::~CLightBlockDevice() {
    // The input and light threads call into the protocol: stop them before it goes.
    if (m_light) m_light->Stop();
    // Runs after the light thread has stopped, so no core thread is still running when the members
    // are destroyed.
    m_core.StopAllThreads();
}

void* CLightBlockDevice::GetInterface(const QString& name) {
    if (name == QLatin1String("LightBlockDevice")) return this;
    // Any other interface name is passed on to the base class.
    return CTarvixUSBDevice::GetInterface(name);
}

void CLightBlockDevice::InitPage() {
    CTarvixUSBDevice::InitPage();
    // The folder and the default profile path must be set before LoadProfile below, which picks
    // its file from m_userFolder.
    m_userFolder = UserDataFolder(DeviceName());
    Profile().SetDefaultProfilePath(DefaultProfilePath(DeviceName()));
    // The protocol is made here and not in the constructor. InitLightControl dereferences it, so
    // this line must come before that call.
    m_protocol = std::make_unique<CPadDeviceProtocol>(m_core);
    // The protocol asks the page for a sync after delayMs. The callback captures this, and the
    // page owns the protocol through m_protocol.
    m_protocol->SetSyncScheduler([this](int delayMs) { ScheduleSync(delayMs); });
    InitLightControl();
    // The page shows the stored profile before any device answers.
    LoadProfile();
    RefreshPage();
}

void CLightBlockDevice::InitLightControl() {
    // The source wraps the protocol and the thread wraps the source, so each is built after the
    // one it holds.
    m_lightSource = std::make_unique<CPadLightSource>(*m_protocol, m_streamsEverything);
    m_light = std::make_unique<CLightThread>(m_core, *m_lightSource, "MS灯光线程设定退出");
    // With no paint manager or no LightControl child, m_pLight stays null. Only the protocol's
    // effect codes are then set.
    CControlUI* c = m_pManager ? m_pManager->FindSubControlByClass(this, "LightControl") : nullptr;
    m_pLight = c ? static_cast<CLightControlUI*>(c->GetInterface(QStringLiteral("LightControl")))
                 : nullptr;
    LightConfigLists lists;
    // Fills lists with the built-in modes of row m_lightKind from the default light file in the
    // default data folder.
    ReadBuiltinLightModes(ReadJsonFile(DefaultDataFolder() + kDefaultLightFileName), m_lightKind,
                          lists);
    // An empty effect list is only traced. The control is still initialised with it.
    if (lists.effectNames.empty()) TraceF("%s: no light effects in the default light file", m_traceName);
    // The protocol's effect codes are replaced only when the file gave some. Otherwise the
    // protocol keeps its own.
    if (!lists.effectCodes.empty()) m_protocol->SetEffectCodes(lists.effectCodes);
    if (!m_pLight) return;
    m_pLight->SetDeviceType(DeviceType());
    m_pLight->Init(lists.effectNames, lists.effectVisible, kBrightnessMax, kSpeedMax);
}

void CLightBlockDevice::LoadProfile() {
    const std::string path = CurrentProfilePath(m_userFolder);
    // With no path the profile data keeps what it already held, and the light state is still
    // loaded from it.
    if (path.empty()) {
        TraceF("%s: no profile file could be chosen", m_traceName);
    } else {
        Profile().SetProfilePath(path);
        Profile().LoadDeviceSection(path);
    }
    LoadLightState();
}

void CLightBlockDevice::LoadLightState() {
    if (!m_protocol) return;
    // Puts the profile's light record into the protocol's mirror, which ShowLight and the block
    // write read from.
    m_protocol->LoadLightState(Profile().GetLightInfo());
    if (m_light) {
        m_light->SetSequence(Profile().LoadCustomLightSteps());
        // Restart after SetSequence, so the preview begins the new sequence from its start.
        m_light->Restart();
    }
}

void CLightBlockDevice::RefreshPage() {
    // Posted to the interface thread, so callers on other threads can ask for a refresh.
    OnInterfaceThread([this] {
        ShowLight();
        ShowLinkMode();
        Invalidate();
    });
}

void CLightBlockDevice::ShowLight() {
    // Shows the protocol's mirror, converted to the control's record, so the control shows what a
    // write would send.
    if (m_pLight && m_protocol) m_pLight->SetLightInfo(RecordOfLight(m_protocol->CurrentLight()));
}

void CLightBlockDevice::OnConnected() {
    CTarvixUSBDevice::OnConnected();
    if (!m_protocol) return;
    // The read rebuilds what the light thread reads: keep it still meanwhile.
    if (m_light) m_light->Stop();
    // The block is read before anything can be written: its bytes 4 and 9-20 are the
    // device's and go back as read.
    if (!m_protocol->ConnectionRead()) TraceF("%s: the connection read failed", m_traceName);
    // The profile is loaded even when the read failed, so the page and the thread still follow the
    // stored light.
    LoadProfile();
    RefreshPage();
    if (m_light) {
        // Restart resets the sequence. Start then runs the thread that was stopped before the
        // read.
        m_light->Restart();
        m_light->Start();
    }
}

void CLightBlockDevice::OnDeviceSync() {
    if (!m_protocol) return;
    // A failed read leaves the profile, the thread and the page untouched.
    if (!m_protocol->ReadSettings()) {
        TraceF("%s: the settings read failed", m_traceName);
        return;
    }
    // The device's own change is the profile's now.
    LightInfo light = Profile().GetLightInfo();
    const LightInfo read = m_protocol->CurrentLight();
    light.mode = read.mode;
    light.brightness = read.brightness;
    light.speed = read.speed;
    light.multiColor = read.multiColor;
    light.red = read.red;
    light.green = read.green;
    light.blue = read.blue;
    Profile().SetLightInfo(light);
    // A failed save is only traced. The profile in memory already holds the change.
    if (!Profile().SaveCurrent()) TraceF("%s: the profile could not be saved", m_traceName);
    if (m_light) m_light->Restart();
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(kMsgPadSettingsRead, m_protocol->DeviceProfileIndex(), 0);
    RefreshPage();
}

CDeviceCore::UsageHandler CLightBlockDevice::InputHandler(ChannelSide side) {
    // Until InitPage has made the protocol, input goes to the base class's handler.
    if (!m_protocol) return CTarvixUSBDevice::InputHandler(side);
    return m_protocol->UsageHandler();
}

int CLightBlockDevice::WriteLightBlock() {
    // Returns 0 without a protocol, and nothing is sent.
    const int written = m_protocol ? m_protocol->WriteSettings(0) : 0;
    // The device said no: the change is in the profile but not on the device.
    if (written == report::kStatusRefusedResult || written == report::kStatusRejectedResult)
        ShowPageMessage(QStringLiteral("message_settings_refused_text"));
    return written;
}

bool CLightBlockDevice::OnPageNotify(TNotifyUI& msg) {
    // Notifications with no sender are left to the caller.
    if (!msg.pSender) return false;
    return HandleLightNotify(msg, msg.pSender->GetName());
}

bool CLightBlockDevice::HandleLightNotify(TNotifyUI& msg, const QString& name) {
    if (!m_pLight || !m_protocol) return false;
    const LightNotifyKind kind = ClassifyLightNotify(msg, name);
    if (kind == LightNotifyKind::None) return false;
    // The control's own notifier runs after the window's: let it update the record first.
    m_pLight->HandleNotify(msg);
    // Notifications that only change the control return true without a write. Only Apply stores
    // and sends.
    if (kind != LightNotifyKind::Apply) return true;
    // The control's record is converted back to a LightInfo and sent with tell set, so a refusal
    // shows a page message.
    StoreAndSendLight(LightOfRecord(m_pLight->GetLightInfo()), true);
    return true;
}

int CLightBlockDevice::StoreAndSendLight(const LightInfo& light, bool tell) {
    // The order matters. The profile is set and saved, LoadLightState copies it into the
    // protocol's mirror, and only then is the block written from that mirror.
    Profile().SetLightInfo(light);
    const bool saved = Profile().SaveCurrent();
    LoadLightState();
    // With tell false a refusal shows nothing on the page. The result is still traced and
    // returned.
    const int written = tell ? WriteLightBlock() : (m_protocol ? m_protocol->WriteSettings(0) : 0);
    TraceF("%s: light change saved %d written %d", m_traceName, saved ? 1 : 0, written);
    return written;
}

bool CLightBlockDevice::GetLightRecord(LightInfo* out) const {
    // A null out is refused rather than written through.
    if (!m_protocol || !out) return false;
    *out = m_protocol->CurrentLight();
    return true;
}

bool CLightBlockDevice::ApplyLightRecord(const LightInfo& light) {
    if (!m_protocol) return false;
    // The write's result is dropped. True means only that a protocol exists.
    StoreAndSendLight(light, false);
    return true;
}

void CLightBlockDevice::ApplySelectedProfile() {
    LoadProfile();
    RefreshPage();
    // Any result other than kOk is traced, including a refusal that WriteLightBlock has already
    // shown.
    if (WriteLightBlock() != report::kOk)
        TraceF("%s: the profile's light block was not written", m_traceName);
}

void CLightBlockDevice::SetPreviewShown(bool shown) {
    if (m_light) m_light->SetPreviewShown(shown);
}
