// The mouse page's lighting tab: the shared light control filled with the mouse's effects, and
// a change made on it stored in the profile and sent in the mouse's settings block.
#include "app/LightNotify.h"
#include "app/mousepage/CTarvixMouseDevice.h"
#include "controls/CLightControlUI.h"
#include "keyboard/CLightThread.h"
#include "mouse/MouseLightSource.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "profile/LightConfigLists.h"
#include "ui/CPaintManagerUI.h"

namespace {

// Row of the mice in "default_light.json".
constexpr int kMouseLightKind = 1;
constexpr int kBrightnessMax = 4;
constexpr int kSpeedMax = 4;

}  // namespace

void CTarvixMouseDevice::InitLightControl() {
    if (m_protocol) {
        m_lightSource = std::make_unique<CMouseLightSource>(*m_protocol);
        m_light = std::make_unique<CLightThread>(m_core, *m_lightSource, "MS灯光线程设定退出");
    }
    CControlUI* c = m_pManager ? m_pManager->FindSubControlByClass(this, "LightControl") : nullptr;
    m_pLight = c ? static_cast<CLightControlUI*>(c->GetInterface(QStringLiteral("LightControl")))
                 : nullptr;
    if (!m_pLight || !m_protocol) return;
    LightConfigLists lists;
    ReadBuiltinLightModes(ReadJsonFile(DefaultDataFolder() + kDefaultLightFileName),
                          kMouseLightKind, lists);
    if (lists.effectNames.empty()) Trace("mouse: no light effects in the default light file");
    if (!lists.effectCodes.empty()) m_protocol->SetEffectCodes(lists.effectCodes);
    m_pLight->SetDeviceType(DeviceType());
    m_pLight->Init(lists.effectNames, lists.effectVisible, kBrightnessMax, kSpeedMax);
}

void CTarvixMouseDevice::ShowLight() {
    if (m_pLight && m_protocol) m_pLight->SetLightInfo(RecordOfLight(m_protocol->CurrentLight()));
}

bool CTarvixMouseDevice::HandleLightNotify(TNotifyUI& msg, const QString& name) {
    if (!m_pLight || !m_protocol) return false;
    const LightNotifyKind kind = ClassifyLightNotify(msg, name);
    if (kind == LightNotifyKind::None) return false;
    // The control's own notifier runs after the window's: let it update the record first.
    m_pLight->HandleNotify(msg);
    if (kind != LightNotifyKind::Apply) return true;
    ReportSettingsWrite(StoreAndSendLight(LightOfRecord(m_pLight->GetLightInfo())));
    return true;
}

int CTarvixMouseDevice::StoreAndSendLight(const LightInfo& light) {
    m_protocol->SetCurrentLight(light);
    m_profile.SetLightInfo(light);
    const bool saved = m_profile.SaveCurrent();
    const int written = m_protocol->WriteCurrentSettings();
    TraceF("mouse: light change saved %d written %d", saved ? 1 : 0, written);
    if (m_light) m_light->Restart();
    return written;
}

bool CTarvixMouseDevice::GetLightRecord(LightInfo* out) const {
    if (!m_protocol || !out) return false;
    *out = m_protocol->CurrentLight();
    return true;
}

bool CTarvixMouseDevice::ApplyLightRecord(const LightInfo& light) {
    // Driven by the main window (a game, synchronised lighting): nothing is told on the page.
    if (!m_protocol) return false;
    StoreAndSendLight(light);
    return true;
}

void CTarvixMouseDevice::RestartPreview() {
    if (m_light) m_light->Restart();
    OnInterfaceThread([this] { ShowLight(); });
}

void CTarvixMouseDevice::SetPreviewShown(bool shown) {
    if (m_light) m_light->SetPreviewShown(shown);
}
