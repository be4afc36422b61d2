// The main window's dispatch: notifications of its controls and the messages it receives.
#include "app/AuxWindows.h"
#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/CDeviceHook.h"
#include "app/CTarvixUSBDevice.h"
#include "app/ControlNames.h"
#include "app/LightNotify.h"
#include "app/MainMessages.h"
#include "app/profilepanel/CDeviceProfileUI.h"
#include "platform/sys/Trace.h"
#include "ui/CMenuWnd.h"

void CMainWnd::Notify(TNotifyUI& msg) {
    // The library has already traced the notification.
    const QString& type = msg.sType;
    if (type == QLatin1String("windowinit")) {
        OnWindowInit();
    } else if (type == QLatin1String("windowsize")) {
        if (msg.pSender && msg.pSender->GetName() == QLatin1String("root") && m_bDisplayChanged) {
            m_bDisplayChanged = false;
            LayoutPass();
        }
    } else if (type == QLatin1String("click")) {
        OnClick(msg);
    } else if (type == QLatin1String("selectchanged")) {
        OnSelectChanged(msg);
    } else if (type == QLatin1String("valuechanged") && OnRecorderSlider(msg)) {
        return;
    } else if (type == QLatin1String("itemselect") && msg.pSender &&
               NameIs(msg.pSender->GetName(), "device_profile_combo")) {
        // A quick run through the list switches once, to where it stopped.
        SetTimer(kTimerProfileSwitch, 400);
    } else if (type == QLatin1String("click_wpremove") || type == QLatin1String("click_wpedit")) {
        return;  // these never reach the framework's own handling
    }
    if (msg.pSender && msg.sType != QLatin1String("windowinit")) {
        // The current device's page takes its own controls' notifications; a hidden page's
        // controls cannot send any.
        if (CTarvixUSBDevice* device = GetCurrentDevice();
            device && device->IsAncestorOf(msg.pSender)) {
            // A lighting change of the user's own ends the device's synchronised lighting.
            if (ClearsSynchronisation(msg, msg.pSender->GetName()))
                device->CommandChannel().SetSynchronised(false);
            if (!device->HandleProfileNotify(msg)) device->OnPageNotify(msg);
        }
    }
    WindowImplBase::Notify(msg);
    // The framework's default click handling of the caption buttons.
    if (type == QLatin1String("click") && msg.pSender) {
        const QString name = msg.pSender->GetName();
        if (name == QLatin1String("closebtn")) Close(IDOK);
    }
}

void CMainWnd::SwitchCurrentDeviceProfile() {
    CTarvixUSBDevice* device = GetCurrentDevice();
    CDeviceProfileUI* panel = device ? device->ProfilePanel() : nullptr;
    if (!panel) return;
    // Keys edited for the profile being left belong to it: saved there or dropped first.
    AskAboutUnsavedChanges(device);
    panel->SwitchToComboSelection();
}

void CMainWnd::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (!sender) return;
    const QString name = sender->GetName();
    if (NameIs(name, "closebtn")) {
        AskAboutUnsavedChanges(nullptr);
        CloseAuxWindows();
        ShowWindow(false);
        MarkDevicesHidden(true);
        return;
    }
    if (NameIs(name, "music_setting_btn")) {
        OpenMusicWindow();
        return;
    }
    if (NameIs(name, "default_btn")) {
        CTarvixUSBDevice* device = GetCurrentDevice();
        if (device && CMsgWnd::ShowMessage(this, QString(), QStringLiteral("message_text_22"),
                                           m_nScaling, true, 1) == 1)
            device->RestoreDefaults();
        return;
    }
    if (NameIs(name, "nodevice_ok_btn")) {
        // Hidden without a tray icon, the window could not be brought back: minimise it then.
        if (m_tray.HostShown()) {
            ShowWindow(false);
        } else if (QWidget* host = GetHWND()) {
            host->showMinimized();
        }
    } else if (NameIs(name, "control_light_status")) {
        const int flag = m_nLightingControl ? 0 : 1;
        m_nLightingControl = flag;
        BroadcastLightingControl();
        SetLightingControlFlag(flag);
    } else if (sender == m_pCaption[3]) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    } else if (sender == m_pCaption[1]) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return;
    } else if (sender == m_pCaption[2]) {
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        return;
    } else if (sender == m_pCaption[4]) {
        OpenSkinWindow(this, sender);
    } else if (sender == m_pCaption[8]) {
        OpenSettingsWindow(true);
        return;
    }
    if (NameIs(name, "deng_same_mode")) StartSynchronisedLighting();
    if (NameIs(name, "device_select_prev"))
        SelectPrevious();
    else if (NameIs(name, "device_select_next"))
        SelectNext();
}

void CMainWnd::OnSelectChanged(TNotifyUI& msg) {
    if (!msg.pSender) return;
    if (NameIs(msg.pSender->GetName(), "device_select")) OnDeviceSelectChanged();
}

void CMainWnd::OnMenuCommand(const QString& name) {
    if (name == QLatin1String("exit")) {
        AskAboutUnsavedChanges(nullptr);
        CloseAuxWindows();
        Close(IDOK);
        return;
    }
    if (NameIs(name, "about_menu")) {
        OpenAboutWindow();
    } else if (NameIs(name, "setwnd_menu")) {
        OpenSettingsWindow(false);
    } else if (CTarvixUSBDevice* device = GetCurrentDevice()) {
        // The macro editor's menu: recording variants and inserted mouse events.
        device->OnPageMenuCommand(name);
    }
}

void CMainWnd::OpenAboutWindow() {
    if (m_aboutWnd) return;
    auto* about = new CAboutWnd;
    if (!about->Create(this, QStringLiteral("  "), WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 0, 0,
                       800, 572)) {
        delete about;
        return;
    }
    m_aboutWnd = about->GetHWND();
    about->ShowVersion();
    about->CenterWindow();
    about->ShowModal();
    m_aboutWnd = nullptr;
}

LRESULT CMainWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    bHandled = false;
    switch (uMsg) {
        case WM_ACTIVATE:
            m_bActive = m_bHover = wParam != 0;
            SetActive(m_bActive);
            // Restored from the task bar or raised: the page shows again.
            if (m_bActive) WakePreviews();
            break;
        case WM_MOUSEHOVER:
            SetActive(true);
            break;
        case WM_MOUSELEAVE:
            SetActive(false);
            break;
        default:
            break;
    }
    if (uMsg == m_uInstanceMsg && m_uInstanceMsg != 0) {
        BringForward(wParam, lParam);
        bHandled = true;
        return 0;
    }
    if (HandleOpenMessage(uMsg, wParam, lParam)) {
        bHandled = true;
        return 0;
    }
    if (uMsg == WM_CLOSE) {
        // Everything stops before the window and its pages go.
        Shutdown();
        return 0;
    }
    // Arrivals and removals pass even while the machine sleeps: the watcher has claimed or
    // freed the slot already, and a device it reports around the resume would otherwise stay
    // claimed without a page until it is plugged in again.
    if (uMsg == kMsgDeviceArrived || uMsg == kMsgDeviceRemoved) {
        bHandled = true;
        if (m_bStopping.load()) return 0;
        if (uMsg == kMsgDeviceArrived)
            DeviceArrived(static_cast<int>(wParam));
        else
            DeviceRemoved(static_cast<int>(wParam));
        return 0;
    }
    if (uMsg == WM_POWERBROADCAST) {
        if (wParam == PBT_APMRESUMEAUTOMATIC) {
            m_bAwake = true;
            SetLightingHandOver(m_nLightingControl != 0);
        } else if (wParam == PBT_APMSUSPEND) {
            m_bAwake = false;
            SetLightingHandOver(false);
        }
        if (!m_bAwake) return 0;
    }
    if (!m_bAwake) return 0;
    if (LRESULT result = 0; HandleGatedMessage(uMsg, wParam, lParam, &result)) {
        bHandled = true;
        return result;
    }
    if (const int mode = CDeviceHook::ModeOfMessage(uMsg)) {
        bHandled = true;
        const CapturedInput* input = m_hook ? m_hook->Delivering(lParam) : nullptr;
        CTarvixUSBDevice* device = GetCurrentDevice();
        if (input && device && mode != kHookHitKey) device->OnHookInput(mode, *input);
        return 0;
    }
    switch (uMsg) {
        case WM_TIMER:
            KillTimer(static_cast<UINT>(wParam));
            if (wParam == kTimerLayout) {
                LayoutPass();
                m_pm.Invalidate();
                RegisterWithRecorder();
            } else if (wParam == kTimerTrayMenu) {
                OpenTrayMenu();
            } else if (wParam == kTimerProfileSwitch) {
                SwitchCurrentDeviceProfile();
            } else if (wParam == kTimerGameEffect) {
                OnGameEffectEnd();
            }
            return 0;
        case kMsgDpiTrace:
            Trace("interface DPI changed (1224)");
            return 0;
        case WM_DISPLAYCHANGE:
            m_bDisplayChanged = true;
            LayoutPass();
            return 0;
        case UIMSG_TRAYICON:
            OnTrayIcon(lParam);
            return 0;
        case WM_MENUCLICK: {
            auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
            const QString name = cmd ? cmd->szName : QString();
            delete cmd;  // always released, whatever it names
            bHandled = true;
            OnMenuCommand(name);
            return 0;
        }
        case kMsgHook:
            // The key panel's keyboard field: its single-key capture runs through the hook.
            // A recording in progress is not the field's to end.
            if (!m_hook) return 0;
            if (wParam == 1)
                m_hook->StartHook(kHookSingleKey, this, true, true);
            else if (m_hook->Mode() == kHookSingleKey)
                m_hook->StopHook();
            return 0;
        case kMsgShowSettingProgress:
            if (CControlUI* c = m_pm.FindControl(QStringLiteral("setting_progress")))
                c->SetVisible(true);
            return 0;
        case kMsgLanguage:
            if (ApplyLanguage(static_cast<int>(wParam), true)) ReloadPageTexts();
            return 0;
        case kMsgOpenSettings:
            OpenSettingsWindow(false);
            return 0;
        case kMsgClearUpdateBadge:
            if (m_pCaption[8]) m_pCaption[8]->SetForeImage(QString());
            return 0;
        case kMsgPowerStatus:
            // The power panel already shows the record; the status byte is only traced.
            TraceF("power status %u", static_cast<unsigned>(wParam));
            bHandled = true;
            return 0;
        case kMsgDeviceOnline:
            bHandled = true;
            OnDeviceOnline(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        default:
            break;
    }
    return 0;
}

void CMainWnd::OnDeviceArrived(int slot) {
    if (m_bStopping.load()) return;
    SendMessage(kMsgDeviceArrived, static_cast<WPARAM>(slot), 0);
}

void CMainWnd::OnDeviceRemoved(int slot) {
    if (m_bStopping.load()) return;
    SendMessage(kMsgDeviceRemoved, static_cast<WPARAM>(slot), 0);
}

void CMainWnd::OnFirstPassDone() {
    if (m_bStopping.load()) return;
    PostMessage(m_uInstanceMsg, 0, 0);
}
