/*
 * Builds one entry of the device switcher and runs the timers that drive its device. Child
 * controls are looked up by name through the paint manager. Without a manager, the lookups give
 * null and no timer is set. Every timer fires once: DoEvent kills it before OnTimer runs, and each
 * case that should repeat re-arms itself with StartTimer. The connect timer waits until a
 * receiver's device answers, then starts the preview, power and presence timers. Online changes go
 * to the main window as kMsgDeviceOnline, carrying the entry's switcher index and state 0 or 1.
 */
#include "app/CDeviceOptionUI.h"

#include "app/CTarvixUSBDevice.h"
#include "app/MainMessages.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"

namespace {

struct IconSet {
    const char* prefix;
};

// Sets *known false only for type 3 with a sub-kind other than 0 or 1; unlisted types still count
// as known and get "unknow". Example: type 3, sub-kind 1 gives "soft_mp", and SetDeviceIcons turns
// that into "soft_mp_device_normal.png" and its three siblings.
QString IconPrefix(int deviceType, int subKind, bool* known) {
    *known = true;
    switch (deviceType) {
        case 1:
            return QStringLiteral("kb");
        case 2:
            return QStringLiteral("ms");
        case 3:
            if (subKind == 0) return QStringLiteral("hard_mp");
            if (subKind == 1) return QStringLiteral("soft_mp");
            *known = false;
            return QString();
        case 4:
        case 7:
            return QStringLiteral("hd");
        case 5:
            return QStringLiteral("hub");
        default:
            return QStringLiteral("unknow");
    }
}

// Every icon is drawn from common/device_ico into the same fixed rectangle of the option.
QString IconImage(const QString& file) {
    return QStringLiteral("file='common/device_ico/%1' dest='14,8,62,56'").arg(file);
}

}  // namespace

void* CDeviceOptionUI::GetInterface(const QString& name) {
    if (name == QLatin1String("DeviceOption")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// Hiding the synchronised option also runs ApplyIcons, which does nothing until SetDeviceIcons has
// filled the icon set.
void CDeviceOptionUI::DoInit() {
    CHorizontalLayoutUI::DoInit();
    ShowSynchro(false);
}

// FindSubControlByName takes a non-const owner, hence the const_cast. A missing control, or one
// that is not an option, gives null, and every caller checks for that.
COptionUI* CDeviceOptionUI::Select() const {
    if (!m_pManager) return nullptr;
    return dynamic_cast<COptionUI*>(
        m_pManager->FindSubControlByName(const_cast<CDeviceOptionUI*>(this), "device_select"));
}

COptionUI* CDeviceOptionUI::Synchro() const {
    if (!m_pManager) return nullptr;
    return dynamic_cast<COptionUI*>(m_pManager->FindSubControlByName(
        const_cast<CDeviceOptionUI*>(this), "synchro_device_select"));
}

// The option is selected with its event raised, so activating the entry behaves like clicking its
// icon.
bool CDeviceOptionUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) return false;
    if (COptionUI* option = Select()) option->Selected(true, true);
    return true;
}

// Gives -1 when the parent is not a container; OnTimer then reports with that index.
int CDeviceOptionUI::GetSwitcherIndex() const {
    auto* parent = dynamic_cast<CContainerUI*>(GetParent());
    return parent ? parent->GetItemIndex(const_cast<CDeviceOptionUI*>(this)) : -1;
}

void CDeviceOptionUI::SetConnected(bool connected) {
    m_bConnected = connected;
    SetVisible(connected);
}

bool CDeviceOptionUI::IsDeviceSelected() const {
    COptionUI* option = Select();
    return option && option->IsSelected();
}

void CDeviceOptionUI::SetDeviceSelected(bool selected, bool triggerEvent) {
    if (COptionUI* option = Select()) option->Selected(selected, triggerEvent);
}

bool CDeviceOptionUI::IsSynchroSelected() const {
    COptionUI* option = Synchro();
    return option && option->IsSelected();
}

// The icons are applied again so the plain pair replaces the synchronised pair.
void CDeviceOptionUI::ClearSynchro() {
    if (COptionUI* option = Synchro()) option->Selected(false, true);
    ApplyIcons();
}

void CDeviceOptionUI::ShowSynchro(bool show) {
    if (COptionUI* option = Synchro()) option->SetVisible(show);
    ApplyIcons();
}

void CDeviceOptionUI::SetGroup(const QString& group) {
    if (COptionUI* option = Select()) option->SetGroup(group);
}

void CDeviceOptionUI::SetDeviceName(const QString& name) {
    if (!m_pManager) return;
    if (CControlUI* label = m_pManager->FindSubControlByName(this, "device_select_name"))
        label->SetText(name);
}

void CDeviceOptionUI::SetDeviceIcons(int deviceType, int subKind) {
    bool known = false;
    const QString prefix = IconPrefix(deviceType, subKind, &known);
    if (!known) return;  // mousepads of other sub-kinds keep what they had
    m_icons[0] = prefix + QStringLiteral("_device_normal.png");
    m_icons[1] = prefix + QStringLiteral("_device_selected.png");
    m_icons[2] = prefix + QStringLiteral("_device_synchro_normal.png");
    m_icons[3] = prefix + QStringLiteral("_device_synchro_selected.png");
    ApplyIcons();
}

// Indexes 2 and 3 (synchronised) replace 0 and 1 while the synchronised option is selected.
void CDeviceOptionUI::ApplyIcons() {
    COptionUI* option = Select();
    if (!option || m_icons[0].isEmpty()) return;
    const bool synchro = IsSynchroSelected();
    option->SetAttribute(QStringLiteral("normalimage"), IconImage(m_icons[synchro ? 2 : 0]));
    option->SetAttribute(QStringLiteral("selectedimage"), IconImage(m_icons[synchro ? 3 : 1]));
}

// Only a resting preview is woken, and it runs after 5 ms. Clearing the flag first means another
// wake before that tick does not re-arm the timer.
void CDeviceOptionUI::WakePreview() {
    if (!m_bPreviewResting) return;
    m_bPreviewResting = false;
    StartTimer(kTimerPreview, 5);
}

void CDeviceOptionUI::StartTimer(unsigned id, unsigned ms) {
    if (m_pManager) m_pManager->SetTimer(this, id, ms);
}

void CDeviceOptionUI::StopTimers() {
    if (m_pManager) m_pManager->KillTimer(this);
}

// The timer is killed before OnTimer, so every entry timer is one-shot; the cases in OnTimer
// decide whether it runs again.
void CDeviceOptionUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_TIMER) {
        const unsigned id = static_cast<unsigned>(event.wParam);
        if (m_pManager) m_pManager->KillTimer(this, id);
        OnTimer(id);
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CDeviceOptionUI::OnTimer(unsigned id) {
    if (!m_pDevice) return;
    CReportChannel& channel = m_pDevice->CommandChannel();
    const int index = GetSwitcherIndex();
    // The index is read once per tick, so every report of this tick uses the same switcher
    // position.
    auto report = [&](int state) {
        if (m_pMainWnd)
            m_pMainWnd->SendMessage(kMsgDeviceOnline, static_cast<WPARAM>(index), state);
    };
    switch (id) {
        case kTimerConnect:
            // A receiver that is open but has no answering device reports 0 (only while the entry
            // is visible) and retries every 3000 ms. Any other state counts as connected.
            if (channel.InReceiverMode() && channel.IsOpen() && !m_pDevice->IsConnected()) {
                if (IsVisible()) report(0);
                StartTimer(kTimerConnect, 3000);
                return;
            }
            if (channel.InReceiverMode()) report(1);
            m_pDevice->OnConnected();
            StartTimer(kTimerPreview, 5);
            if (m_pDevice->HasPowerIndicator() && channel.IsOpen()) StartTimer(kTimerPower, 50);
            if (channel.InReceiverMode()) StartTimer(kTimerPresence, 2000);
            return;
        // Shown over the cable gives a 33 ms pace, shown through the receiver 50 ms, and out of
        // sight 1000 ms.
        case kTimerPreview: {
            // The LED buttons repaint themselves when their colour changes. While nobody can
            // see them the device may rest its preview, and the timer only looks in now and
            // then for the page coming back. A device gone (its channel closed) has nothing to
            // show: its last tick lets what only the preview needs stop.
            const bool shown =
                channel.IsOpen() && IsDeviceSelected() && m_pDevice->IsPageOnScreen();
            m_pDevice->SetPreviewShown(shown);
            m_pDevice->PaintPreview();
            // A closed channel or a device without preview ends the chain; the tick above still
            // ran once, so the device hears it is no longer shown.
            if (!channel.IsOpen() || !m_pDevice->HasPreview()) return;
            m_bPreviewResting = !shown;
            StartTimer(kTimerPreview, !shown                     ? kHiddenPreviewMs
                                      : channel.InReceiverMode() ? kReceiverPreviewMs
                                                                 : kShownPreviewMs);
            return;
        }
        // The sync timer is not re-armed; each start gives a single OnDeviceSync.
        case kTimerSync:
            m_pDevice->OnDeviceSync();
            return;
        case kTimerReserved1:
        case kTimerReserved2:
            return;
        case kTimerPower:
            m_pDevice->ReadPowerStatus();
            // Polled every 5000 ms while the device has a power indicator.
            if (m_pDevice->HasPowerIndicator()) StartTimer(kTimerPower, 5000);
            return;
        case kTimerPresence:
            if (!channel.InReceiverMode()) return;
            // A receiver pulled out closes the channel; its next arrival starts over with 1001.
            if (!channel.IsOpen()) return;
            // Only a difference between the device's state and this entry's connected flag is
            // reported: 1 when the device answers but the entry is not connected, 0 the other way.
            if (m_pDevice->IsConnected()) {
                if (!IsConnected()) {
                    report(1);
                    if (m_pDevice->HasPowerIndicator()) m_pDevice->ReadPowerStatus();
                }
            } else if (IsConnected()) {
                report(0);
            }
            // The check repeats every 3000 ms while the receiver stays open.
            StartTimer(kTimerPresence, 3000);
            return;
        default:
            return;
    }
}
