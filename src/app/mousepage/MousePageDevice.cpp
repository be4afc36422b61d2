// The mouse page around the mouse's protocol half: connection, device sync, power, events, and
// what the protocol asks of the page (IMousePage). Work asked for from an input thread is
// posted to the interface thread first.
#include <QGuiApplication>
#include <QScreen>

#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/keyboardpage/KeyboardProfileFile.h"
#include "app/mousepage/CTarvixMouseDevice.h"
#include "keyboard/CLightThread.h"
#include "mouse/MouseDpi.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"
#include "ui/CWindowWnd.h"

void CTarvixMouseDevice::OnConnected() {
    CTarvixUSBDevice::OnConnected();
    if (!m_protocol) return;
    // The settings block carries the primary screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        m_protocol->SetScreenSize(static_cast<uint16_t>(size.width()),
                                  static_cast<uint16_t>(size.height()));
    }
    // The read rebuilds what the light thread reads: keep it still meanwhile.
    if (m_light) m_light->Stop();
    if (!m_protocol->OnConnected()) Trace("mouse: the connection read failed");
    if (m_light) {
        m_light->Restart();
        m_light->Start();
    }
}

void CTarvixMouseDevice::OnDeviceSync() {
    if (m_protocol) m_protocol->OnDeviceSync();
}

bool CTarvixMouseDevice::IsConnected() {
    return m_protocol ? m_protocol->IsConnected() : CTarvixUSBDevice::IsConnected();
}

void CTarvixMouseDevice::ReadPowerStatus() {
    if (m_protocol) m_protocol->ReadPowerStatus(IsWindowHidden());
}

CDeviceCore::UsageHandler CTarvixMouseDevice::InputHandler(ChannelSide side) {
    if (!m_protocol) return CTarvixUSBDevice::InputHandler(side);
    return m_protocol->UsageHandler(side);
}

void CTarvixMouseDevice::LoadProfile() {
    LoadProfileFile(true);
}

void CTarvixMouseDevice::LoadProfileFile(bool onDevice) {
    const std::string path = CurrentProfilePath(m_userFolder);
    if (path.empty()) {
        Trace("mouse: no profile file could be chosen");
    } else {
        m_profile.SetProfilePath(path);
        m_profile.LoadDeviceSection(path);
    }
    if (m_protocol) m_protocol->LoadFromProfile(onDevice);
}

void CTarvixMouseDevice::ApplySelectedProfile() {
    if (!m_protocol) return;
    // The profile's buttons are not on the mouse until the key table below went out.
    LoadProfileFile(false);
    m_protocol->SyncProfileChoice();
    RefreshPage();
    if (m_protocol->WriteCurrentSettings() != 1) Trace("mouse: the profile's settings were not written");
    ApplyToMouse(LongMacroFigure::ExcessEvents);
}

void CTarvixMouseDevice::RefreshPage() {
    OnInterfaceThread([this] {
        RefreshButtonLabels();
        ShowPerformance();
        ShowLight();
        ShowLinkMode();
        // The panel follows the stored assignment of the button it edits.
        if (m_pKeySet && m_protocol && m_selectedButton >= 0 &&
            static_cast<size_t>(m_selectedButton) < m_protocol->KeyList().size())
            m_pKeySet->ShowAssignment(m_protocol->KeyList()[static_cast<size_t>(m_selectedButton)]);
        Invalidate();
    });
}

void CTarvixMouseDevice::ScheduleDeviceSync(int delayMs) {
    ScheduleSync(delayMs);
}

void CTarvixMouseDevice::PowerStatus(const PowerRecord& record, uint8_t status) {
    ShowPowerRecord(record, status);
}

void CTarvixMouseDevice::SetDpiRanges(int maxStage, int maxEditDpi) {
    OnInterfaceThread([this, maxStage, maxEditDpi] { SetStageRanges(maxStage, maxEditDpi); });
}

void CTarvixMouseDevice::ShowPerformance() {
    if (!m_protocol) return;
    const DpiScale scale = m_protocol->Scale();
    const auto stages = FiveStages(m_protocol->Stages());
    const int active = m_protocol->ActiveStage();
    for (int i = 0; i < kStageCount; ++i) {
        const DpiStageRecord& s = stages[static_cast<size_t>(i)];
        ShowStageEnabled(i, s.enabled != 0, active);
        ShowStage(i, s.DpiX(), i == active, StageToDpi(scale, s.DpiX()));
        ShowStageColour(i, s.red, s.green, s.blue);
    }
    ShowReportRate(m_protocol->ReportRate());
}

void CTarvixMouseDevice::RestoreDefaults() {
    if (!m_protocol) return;
    // The shipped profile's settings become this profile's, stored, and the DPI stages, report
    // rate and lighting sent as every change of them is; the buttons wait for "Save to mouse"
    // as any edit of them does.
    const Json::Value file = ReadJsonFile(m_profile.GetDefaultProfilePath());
    const Json::Value& devices = file.isObject() ? file["Device"] : Json::Value::nullSingleton();
    const Json::ArrayIndex index = static_cast<Json::ArrayIndex>(m_profile.GetDeviceIndex());
    if (!devices.isArray() || index >= devices.size() || !devices[index].isObject()) {
        Trace("mouse: the default profile could not be read");
        ShowPageMessage(QStringLiteral("message_defaults_unreadable_text"));
        return;
    }
    m_profile.SetDeviceSection(devices[index]);
    m_protocol->LoadFromProfile(false);
    if (!m_protocol->SaveProfileData()) Trace("mouse: the profile could not be saved");
    ReportSettingsWrite(m_protocol->WriteCurrentSettings());
    if (m_light) m_light->Restart();
    RefreshPage();
}
