// The keyboard page's lighting tab: the light control, the light thread that animates the LED
// buttons, and the custom key colours. A change made on the control goes to the keyboard in
// the order ApplyLightChange keeps (device, profile, preview, settings block).
#include <cstring>

#include "app/ControlNames.h"
#include "app/LightNotify.h"
#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/keyboardpage/KeyboardPageControls.h"
#include "controls/CLightControlUI.h"
#include "controls/LedSelection.h"
#include "keyboard/CKeyboardCustomColours.h"
#include "keyboard/CLightThread.h"
#include "keyboard/KeyboardLightApply.h"
#include "keyboard/light/KeyboardEffectStyles.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "profile/LightConfigLists.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"

namespace {

// Row of the keyboards in "default_light.json".
constexpr int kKeyboardLightKind = 0;
// The keyboard's brightness and speed steps.
constexpr int kBrightnessMax = 4;
constexpr int kSpeedMax = 4;

}  // namespace

void CTarvixKeyboardDevice::InitLightControl() {
    m_light = std::make_unique<CLightThread>(m_core, *m_protocol);
    m_customColours = std::make_unique<CKeyboardCustomColours>(m_core, *m_protocol, m_profile);
    CControlUI* c = m_pManager ? m_pManager->FindSubControlByClass(this, "LightControl") : nullptr;
    m_pLight = c ? static_cast<CLightControlUI*>(c->GetInterface(QStringLiteral("LightControl")))
                 : nullptr;
    if (!m_pLight) return;
    LightConfigLists lists;
    ReadBuiltinLightModes(ReadJsonFile(DefaultDataFolder() + kDefaultLightFileName),
                          kKeyboardLightKind, lists);
    if (lists.effectNames.empty()) Trace("keyboard: no light effects in the default light file");
    // Without the codes an effect chosen on the page would never reach the keyboard: the
    // settings block keeps the keyboard's own effect for indices the table lacks.
    if (!lists.effectCodes.empty()) m_protocol->SetEffectCodes(lists.effectCodes);
    m_pLight->SetDeviceType(DeviceType());
    m_pLight->Init(lists.effectNames, lists.effectVisible, kBrightnessMax, kSpeedMax);
}

void CTarvixKeyboardDevice::ShowLight() {
    if (m_pLight && m_protocol) m_pLight->SetLightInfo(RecordOfLight(m_protocol->CurrentLight()));
}

void CTarvixKeyboardDevice::RestartPreview() {
    // Called from the protocol while it reads the keyboard: the custom colours and the profile
    // belong to the interface thread.
    OnInterfaceThread([this] {
        if (m_light && m_customColours) LoadLightState(m_profile, *m_light, *m_customColours);
        ShowLight();
    });
}

void CTarvixKeyboardDevice::PaintPreview() {
    if (!m_light) return;
    m_light->PaintPreview([this](int led, uint32_t record) { PaintLed(led, record); });
}

void CTarvixKeyboardDevice::SetPreviewShown(bool shown) {
    if (m_light) m_light->SetPreviewShown(shown);
    if (!m_protocol) return;
    const KeyboardEffectStyle style = KeyboardStyleOf(m_protocol->CurrentLight().mode);
    FollowKeyPresses(shown && (style == KeyboardEffectStyle::ReactiveKey ||
                               style == KeyboardEffectStyle::Ripple ||
                               style == KeyboardEffectStyle::ReactiveCross));
}

void CTarvixKeyboardDevice::ApplyLight() {
    if (m_pLight) ApplyLightRecord(LightOfRecord(m_pLight->GetLightInfo()));
}

bool CTarvixKeyboardDevice::GetLightRecord(LightInfo* out) const {
    if (!m_protocol || !out) return false;
    *out = m_protocol->CurrentLight();
    return true;
}

bool CTarvixKeyboardDevice::ApplyLightRecord(const LightInfo& light) {
    if (!m_light || !m_customColours || !m_protocol) return false;
    const LightChangeResult r =
        ApplyLightChange(light, *m_protocol, m_profile, *m_light, *m_customColours);
    if (!r.saved) Trace("keyboard: the light change could not be saved in the profile");
    TraceF("keyboard: light change written %d uploaded %d", r.written, r.uploaded);
    return true;
}

void CTarvixKeyboardDevice::SetMarkedKeysColour(bool on) {
    if (!m_customColours) return;
    const int r = m_customColours->SetSelectedColour(MarkedLedIndices(m_buttons), on);
    TraceF("keyboard: marked keys %s, upload %d", on ? "lit" : "dark", r);
}

bool CTarvixKeyboardDevice::HandleLightNotify(TNotifyUI& msg, const QString& name) {
    const QString& type = msg.sType;
    const bool click = type == QLatin1String(UINOTIFY_CLICK);
    if (click && NameIs(name, "custom_bright_color_btn")) {
        SetMarkedKeysColour(true);
        return true;
    }
    if (click && NameIs(name, "custom_off_color_btn")) {
        SetMarkedKeysColour(false);
        return true;
    }
    if (!m_pLight) return false;
    const LightNotifyKind kind = ClassifyLightNotify(msg, name);
    if (kind == LightNotifyKind::None) return false;
    // The control's own notifier runs after the window's: let it update the record first.
    m_pLight->HandleNotify(msg);
    if (kind == LightNotifyKind::Apply) ApplyLight();
    return true;
}
