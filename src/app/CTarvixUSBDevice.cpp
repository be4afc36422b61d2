/*
 * The base device page joins a layout control with a CDeviceCore. It sizes the core and the button
 * tables together, binds the skin's buttons and profile panel in InitPage, and shows the link mode
 * and LED colours. Work from other threads goes through OnInterfaceThread, which runs it at once
 * on m_postTarget's thread or queues it to that object; ScheduleSync and ShowPowerRecord both use
 * it. Counts, identity, device name and skin file must be set before InitPage, since it binds as
 * many buttons as the core counts and names the profile folders after the device.
 */
#include "app/CTarvixUSBDevice.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>

#include "app/AuxWindows.h"
#include "app/CDeviceOptionUI.h"
#include "app/MainMessages.h"
#include "app/keyboardpage/KeyboardProfileFile.h"
#include "app/profilepanel/CDeviceProfileUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "keyboard/KeyAssignmentApply.h"
#include "platform/sys/UserFolders.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CWindowWnd.h"

CTarvixUSBDevice::CTarvixUSBDevice() = default;

CTarvixUSBDevice::~CTarvixUSBDevice() {
    // The threads read the core; stop them while every member still exists.
    m_core.StopAllThreads();
}

// Only "TarvixUSBDevice" returns this page; other names go to the layout.
void* CTarvixUSBDevice::GetInterface(const QString& name) {
    if (name == QLatin1String("TarvixUSBDevice")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// Negative counts become 0, and both button tables start as nulls of the core's sizes until
// BindPageButtons fills them; SetCounts(-3, 16) gives no keys and 16 empty LED slots.
void CTarvixUSBDevice::SetCounts(int keyCount, int ledCount) {
    keyCount = std::max(0, keyCount);
    ledCount = std::max(0, ledCount);
    m_core.SetCounts(static_cast<size_t>(keyCount), static_cast<size_t>(ledCount));
    m_buttons.keys.assign(static_cast<size_t>(keyCount), nullptr);
    m_buttons.leds.assign(static_cast<size_t>(ledCount), nullptr);
}

void CTarvixUSBDevice::SetDeviceInfo(int identityRow, const DeviceInterfaceEntry& slot) {
    m_identityRow = identityRow;
    m_info = slot;
    m_core.SetIdentity(slot.deviceType, slot.role);
}

void CTarvixUSBDevice::InitPage() {
    // A page without a skin file has no buttons: counts drop to 0, so PaintLed, PaintPreview and
    // HasPreview find nothing.
    if (m_pageSkinFile.empty()) {
        SetCounts(0, 0);
        return;
    }
    BindPageButtons(m_pManager, this, static_cast<int>(m_core.KeyCount()),
                    static_cast<int>(m_core.LedCount()), m_buttons);
    BindProfilePanel();
    ShowLinkMode();
}

void CTarvixUSBDevice::BindProfilePanel() {
    // With no manager or no "DeviceProfile" control, the panel stays null and ProfilePanel,
    // HandleProfileNotify and CurrentProfilePath take their fallbacks.
    CControlUI* c = m_pManager ? m_pManager->FindSubControlByClass(this, "DeviceProfile") : nullptr;
    m_pProfilePanel =
        c ? static_cast<CDeviceProfileUI*>(c->GetInterface(QStringLiteral("DeviceProfile")))
          : nullptr;
    if (!m_pProfilePanel) return;
    m_pProfilePanel->SetDeviceKind(DeviceType());
    m_pProfilePanel->SetFolders(UserDataFolder(DeviceName()), DefaultProfilePath(DeviceName()));
    m_pProfilePanel->AttachMenu(this);
    // The panel's messages come back through this page at its scale, and its apply requests reach
    // the derived class through the virtual ApplySelectedProfile.
    m_pProfilePanel->SetMessenger([this](const QString& textId, int argument, bool ask) {
        return ShowPageMessage(textId, argument, ask);
    });
    m_pProfilePanel->SetApplyHandler([this] { ApplySelectedProfile(); });
    // The list is initialised last, after kind, folders and handlers are in place.
    m_pProfilePanel->InitProfileList();
}

bool CTarvixUSBDevice::HandleProfileNotify(TNotifyUI& msg) {
    return m_pProfilePanel && m_pProfilePanel->HandleNotify(msg);
}

// An empty path from the panel falls back to the list's selection.
std::string CTarvixUSBDevice::CurrentProfilePath(const std::string& userFolder) const {
    if (m_pProfilePanel) {
        const std::string path = m_pProfilePanel->CurrentProfilePath();
        if (!path.empty()) return path;
    }
    return SelectedProfilePath(userFolder);
}

bool CTarvixUSBDevice::ShowPageMessage(const QString& textId, int argument, bool ask) {
    QString text = CResourceManager::GetInstance()->GetText(textId);
    // Every "%d" in the text becomes the argument; a text with "%d" and argument 3 reads "3"
    // there. True only when the message window returns 1.
    text.replace(QStringLiteral("%d"), QString::number(argument));
    // The message opens at the scale of the window the page is in.
    return CMsgWnd::ShowMessage(m_pMainWnd, QString(), text,
                                m_pManager ? m_pManager->GetDPI() : CPaintManagerUI::GetAllDPI(),
                                false, ask ? 1 : 0) == 1;
}

void CTarvixUSBDevice::PaintPreview() {
    // Nothing is painted while lighting control is off.
    if (!m_core.LightingControl()) return;
    for (size_t i = 0; i < m_buttons.leds.size(); ++i)
        PaintLed(static_cast<int>(i), m_core.GetLedColour(static_cast<int>(i)));
}

void CTarvixUSBDevice::PaintLed(int led, uint32_t record) {
    // An LED outside the table or without a bound button is ignored.
    if (led < 0 || static_cast<size_t>(led) >= m_buttons.leds.size()) return;
    CDeviceKeyButtonUI* button = m_buttons.leds[static_cast<size_t>(led)];
    if (!button) return;
    // An unchanged colour costs nothing: the button ignores it.
    const DWORD rgb =
        0xFF000000u | (record & 0xFFu) << 16 | (record >> 8 & 0xFFu) << 8 | (record >> 16 & 0xFFu);
    button->SetLight(rgb, static_cast<int>(record >> 24 & 0xFFu), true);
}

void CTarvixUSBDevice::OnConnected() {
    ShowLinkMode();
}

// Closed means false; an open cable channel means true; in receiver mode the device's online
// answer decides.
bool CTarvixUSBDevice::IsConnected() {
    CReportChannel& channel = m_core.CommandChannel();
    if (!channel.IsOpen()) return false;
    if (!channel.InReceiverMode()) return true;
    return channel.IsOnline();
}

bool CTarvixUSBDevice::IsPageOnScreen() const {
    // The hidden flag from SetWindowHidden is checked before the widget's visibility and the top
    // window's minimised state.
    if (m_bWindowHidden || !isVisible()) return false;
    const QWidget* top = window();
    return top && !top->isMinimized();
}

void CTarvixUSBDevice::ShowLinkMode() {
    if (!m_pManager) return;
    CControlUI* label = Find(QStringLiteral("device_link_mode"));
    if (!label) return;
    const CReportChannel& channel = m_core.CommandChannel();
    // The user data names the mode for anyone who reads the page without reading its language.
    const char* mode = !channel.IsOpen()          ? "none"
                       : channel.InReceiverMode() ? "receiver"
                                                  : "direct";
    // A closed channel shows "none" whatever the receiver flag says; the text gets an id built
    // from the mode, such as "link_mode_receiver_text".
    label->SetUserData(QString::fromLatin1(mode));
    label->SetText(QStringLiteral("link_mode_%1_text").arg(QString::fromLatin1(mode)));
}

// True once any LED button is bound; LED slots that are all null count as no preview.
bool CTarvixUSBDevice::HasPreview() const {
    for (const CDeviceKeyButtonUI* button : m_buttons.leds)
        if (button) return true;
    return false;
}

// The walk starts at the control itself, so the page counts as its own ancestor; null gives false.
bool CTarvixUSBDevice::IsAncestorOf(const CControlUI* control) const {
    for (const CControlUI* c = control; c; c = c->GetParent())
        if (c == this) return true;
    return false;
}

void CTarvixUSBDevice::OnInterfaceThread(std::function<void()> work) {
    // On the target's thread the work runs before this returns; from any other thread it is only
    // queued, so callers cannot count on it having run.
    if (QThread::currentThread() == m_postTarget->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(m_postTarget.get(), std::move(work), Qt::QueuedConnection);
}

void CTarvixUSBDevice::ScheduleSync(int delayMs) {
    OnInterfaceThread([this, delayMs] {
        // The delay is at least 1 ms, so 0 or a negative delay becomes 1; without an entry nothing
        // is scheduled.
        if (m_pEntry) m_pEntry->StartTimer(CDeviceOptionUI::kTimerSync, std::max(1, delayMs));
    });
}

void CTarvixUSBDevice::ShowPowerRecord(const PowerRecord& record, uint8_t status) {
    // Record and status are captured by value for the queued work; the panel is shown only with
    // the power indicator on, but the main window gets the status either way.
    OnInterfaceThread([this, record, status] {
        if (m_pPowerPanel && m_bPowerIndicator) {
            m_pPowerPanel->ShowPowerLayout(true);
            m_pPowerPanel->ShowPowerStatus(record.data(), static_cast<int>(record.size()));
        }
        if (m_pMainWnd) m_pMainWnd->PostMessage(kMsgPowerStatus, status, 0);
    });
}

CControlUI* CTarvixUSBDevice::Find(const QString& name) const {
    // The search covers only this page's controls.
    if (!m_pManager) return nullptr;
    return m_pManager->FindSubControlByName(const_cast<CTarvixUSBDevice*>(this), name);
}

// Checks run in order (a message, refused macros, unwritten keys) and only the first that applies
// is shown.
bool CTarvixUSBDevice::ReportKeyApply(const ApplyOutcome& out) {
    if (!out.message.empty()) {
        ShowPageMessage(QString::fromStdString(out.message), out.messageArgument);
        return false;
    }
    // A refused macro image or key table must not look like a save that worked.
    if (out.macrosRefused) {
        ShowPageMessage(QStringLiteral("message_macro_refused_text"));
        return false;
    }
    if (!out.keysWritten) {
        ShowPageMessage(QStringLiteral("message_keys_not_written_text"));
        return false;
    }
    return true;
}
