// The device list: pages, switcher entries and power panels, and hot-plug of the devices.
#include <thread>

#include "app/AuxWindows.h"
#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/CTarvixUSBDevice.h"
#include "app/MainMessages.h"
#include "controls/CMpDevicePowerUI.h"
#include "platform/sys/Trace.h"
#include "ui/CDialogBuilder.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/UIUtils.h"

// Pages are built at start for at most the first two kinds of the table, and only where a
// catalogue row matches the kind's vendor, product, type and role; other devices get their page on
// arrival.
void CMainWnd::CreateStartPages() {
    const auto& kinds = DeviceKindTable();
    for (size_t k = 0; k < 2 && k < kinds.size(); ++k) {
        const int row = FindInterfaceRow(kinds[k].vendorId, kinds[k].productId, kinds[k].deviceType,
                                         kinds[k].role);
        if (row >= 0) CreatePage(row);
    }
}

// Maps any slot to one identity row: the command-role row with the same vendor, product and type,
// or that row's partner when it is a receiver with a partner in range. A device's receiver and
// cable interfaces therefore share one page. Returns -1 for a slot out of range or one with no
// command row.
int CMainWnd::IdentityOfSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_catalogue.size())) return -1;
    const DeviceInterfaceEntry& e = m_catalogue[slot];
    int command = FindInterfaceRow(e.vendorId, e.productId, e.deviceType, kRoleCommand);
    if (command < 0) return -1;
    const DeviceInterfaceEntry& c = m_catalogue[command];
    if (IsReceiverType(c.deviceType) && c.hasPartner && c.partner < m_catalogue.size())
        command = c.partner;
    return command;
}

// A linear search; the -1 of an unknown identity gives nullptr, which callers take as "no page
// yet".
CTarvixUSBDevice* CMainWnd::FindDevice(int identityRow) const {
    if (identityRow < 0) return nullptr;
    for (CTarvixUSBDevice* d : AllDevices())
        if (d->IdentityRow() == identityRow) return d;
    return nullptr;
}

// Builds the power panel, switcher entry and page from their skins, links them to each other and
// to the window, and returns the page. It returns nullptr when the slot has no identity, the kind
// has no page row, a container is missing or any skin lacks its interface. The kind and page
// tables share one row index, hence the range check against the page table.
CTarvixUSBDevice* CMainWnd::CreatePage(int slot) {
    const int identity = IdentityOfSlot(slot);
    if (identity < 0) return nullptr;
    const DeviceInterfaceEntry& direct = m_catalogue[identity];
    const int kindRow = FindDeviceKindRow(direct.vendorId, direct.productId, direct.deviceType, 0);
    if (kindRow < 0 || kindRow >= static_cast<int>(DevicePageTable().size())) return nullptr;
    const DeviceKindEntry& kind = DeviceKindTable()[kindRow];
    const DevicePageEntry& page = DevicePageTable()[kindRow];
    if (!m_pSwitcher || !m_pPages || !m_pPowers) return nullptr;

    CDialogBuilder panelBuilder, entryBuilder, pageBuilder;
    CControlUI* panelRoot = panelBuilder.Create(
        QStringLiteral("XML/CustomControlXML/MpDevicePower.xml"), QString(), this, &m_pm);
    CControlUI* entryRoot = entryBuilder.Create(
        UIUtils::NormalizePath(QString::fromUtf8(kind.entrySkinFile)), QString(), this, &m_pm);
    CControlUI* pageRoot = pageBuilder.Create(
        UIUtils::NormalizePath(QString::fromUtf8(page.pageSkinFile)), QString(), this, &m_pm);
    auto* panel = panelRoot
                      ? static_cast<CMpDevicePowerUI*>(panelRoot->GetInterface("MpDevicePower"))
                      : nullptr;
    auto* entry = entryRoot ? static_cast<CDeviceOptionUI*>(entryRoot->GetInterface("DeviceOption"))
                            : nullptr;
    auto* device = pageRoot
                       ? static_cast<CTarvixUSBDevice*>(pageRoot->GetInterface("TarvixUSBDevice"))
                       : nullptr;
    // All three roots are deleted, including any that did build, so nothing is left without an
    // owner; deleting a null root does nothing.
    if (!panel || !entry || !device) {
        TraceF("device page for kind %d could not be built", kindRow);
        delete panelRoot;
        delete entryRoot;
        delete pageRoot;
        return nullptr;
    }

    // Names by kind, so a page and its entry can be told apart from the others by name.
    const QString kindName = QString::fromUtf8(kind.deviceName);
    device->SetName(QStringLiteral("device_page_") + kindName);
    entry->SetName(QStringLiteral("device_entry_") + kindName);
    m_pPowers->Add(panel);
    panel->SetKind(direct.deviceType, direct.role);
    m_powerPanels.append(panel);

    device->SetManager(&m_pm, nullptr, false);
    device->SetPageSkinFile(page.pageSkinFile);
    device->SetMainWindow(this);
    device->SetCounts(page.keyCount, page.ledCount);
    if (direct.deviceType != DeviceTypeHeadset) device->SetKindRow(kindRow);
    device->SetPowerIndicator(page.powerIndicator != 0);
    if (direct.deviceType == DeviceTypeMouse) device->SetExtraLedIndex(page.extraLedIndex);
    device->SetDeviceName(kind.deviceName);
    device->SetPowerPanel(panel);
    device->SetDeviceInfo(identity, direct);
    device->SetKindNumber(kind.kindNumber);
    device->SetLightFileBaseName(page.lightFileBaseName);
    // The page joins the tab layout before InitPage, and BindTab below stores its index there, so
    // the entry selects the right tab.
    m_pPages->Add(device);
    device->InitPage();
    // The page is also kept in its kind's list; a type with no kind is held only by the layouts.
    switch (KindOfDeviceType(direct.deviceType)) {
        case DeviceKind::Mouse:
            m_mice.append(device);
            break;
        case DeviceKind::Keyboard:
            m_keyboards.append(device);
            break;
        case DeviceKind::MousePad:
            m_mousepads.append(device);
            break;
        case DeviceKind::Headset:
            m_headsets.append(device);
            break;
        default:
            break;
    }

    m_pSwitcher->Add(entry);
    entry->ShowSynchro(false);
    entry->SetGroup(QString::fromUtf8(kind.tabHeaderName));
    entry->BindTab(m_pPages, m_pPages->GetItemIndex(device));
    entry->SetPowerPanel(panel, m_pPowers->GetItemIndex(panel));
    entry->SetDeviceIcons(kind.deviceType, 0);
    entry->SetMainWindow(this);
    // Entries start hidden; Attach, or a switch-over through OnDeviceOnline, marks them connected.
    entry->SetConnected(false);
    entry->SetDeviceName(CResourceManager::GetInstance()->GetText(
        QStringLiteral("device_name_%1_text").arg(QString::fromUtf8(kind.deviceName))));
    entry->SetDevice(device);
    device->SetEntry(entry);
    return device;
}

// True only for a mutual link: this slot names a partner in range, that partner names this slot
// back, and the partner is present with a path.
bool CMainWnd::PartnerClaimed(int slot) const {
    const auto& table = Slots();
    if (slot < 0 || slot >= static_cast<int>(table.size())) return false;
    const DeviceInterfaceEntry& own = table[slot];
    if (!own.hasPartner || own.partner >= table.size()) return false;
    const DeviceInterfaceEntry& partner = table[own.partner];
    return partner.partner == slot && partner.present && !partner.path.empty();
}

void CMainWnd::DeviceArrived(int slot) {
    const auto& table = Slots();
    if (slot < 0 || slot >= static_cast<int>(table.size())) return;
    const uint16_t type = table[slot].deviceType;
    const DeviceKind kind = KindOfDeviceType(type);
    if (kind == DeviceKind::None) return;
    TraceF("device arrived at slot %d (type %u)", slot, type);
    // A page is created only on an identity's first arrival, so a device that comes back reuses
    // its page and entry.
    if (!FindDevice(IdentityOfSlot(slot))) CreatePage(slot);
    Attach(slot);
    BringForward(0, 0);
}

void CMainWnd::DeviceRemoved(int slot) {
    const auto& table = Slots();
    if (slot < 0 || slot >= static_cast<int>(table.size())) return;
    if (KindOfDeviceType(table[slot].deviceType) == DeviceKind::None) return;
    TraceF("device removed from slot %d (type %u)", slot, table[slot].deviceType);
    Detach(slot);
}

void CMainWnd::Attach(int slot) {
    const DeviceInterfaceEntry& s = Slots()[slot];
    const bool receiver = IsReceiverType(s.deviceType);
    CTarvixUSBDevice* device = FindDevice(IdentityOfSlot(slot));
    // An input-role slot only starts the input thread on its side (receiver or direct) and leaves
    // the entry alone.
    if (s.role == kRoleInput) {
        if (device) {
            const ChannelSide side = receiver ? ChannelSide::Receiver : ChannelSide::Direct;
            device->Core().StartInputThread(side, s.path, device->InputHandler(side),
                                            "input thread ends");
        }
        return;
    }
    // A command slot whose partner is claimed is not opened alongside it. A cable arriving while
    // the receiver is held switches the device to the cable; a receiver arriving while the cable
    // is held changes nothing.
    if (s.hasPartner && PartnerClaimed(slot)) {
        if (!receiver) SwitchOver(slot);
        return;
    }
    if (!device) return;
    CReportChannel& channel = device->CommandChannel();
    // An open channel is left as it is; a new one gets mode 2 on the receiver side and 1 on the
    // direct side.
    if (!channel.IsOpen()) {
        const ChannelSide side = receiver ? ChannelSide::Receiver : ChannelSide::Direct;
        if (channel.OpenInterface(side, s.path)) {
            channel.SetOpen(true);
            channel.SetMode(receiver ? 2 : 1);
        } else {
            TraceF("could not open %s", s.path.c_str());
        }
    }
    device->ShowLinkMode();
    CDeviceOptionUI* entry = device->Entry();
    if (!entry) return;
    // Only a direct link shows the entry here, and it is selected only if no entry was connected
    // before it. For example, the first device plugged in sees a count of 0 and is selected; a
    // second sees 1 and is only shown.
    if (!receiver) {
        const int index = m_pSwitcher->GetItemIndex(entry);
        ShowEntry(index, true, ConnectedCount() == 0);
    }
    entry->StartTimer(CDeviceOptionUI::kTimerConnect, 500);
}

void CMainWnd::Detach(int slot) {
    const auto& table = Slots();
    const DeviceInterfaceEntry& s = table[slot];
    const bool receiver = IsReceiverType(s.deviceType);
    CTarvixUSBDevice* device = FindDevice(IdentityOfSlot(slot));
    if (s.role == kRoleInput) {
        if (device)
            device->Core().StopInputThread(receiver ? ChannelSide::Receiver : ChannelSide::Direct);
        return;
    }
    // The slot is already free; its partner still present means the other variant goes on.
    const bool partnerPresent = s.hasPartner && s.partner < table.size() &&
                                table[s.partner].present && !table[s.partner].path.empty();
    // A cable removed while its receiver is still present moves the device to the receiver instead
    // of closing it.
    if (partnerPresent && !receiver) {
        SwitchOver(slot);
        return;
    }
    if (!device) return;
    CReportChannel& channel = device->CommandChannel();
    if (receiver && channel.IsOpen() && !channel.InReceiverMode()) {
        // The cable carries this device: the receiver going takes nothing from it. Closing
        // the channel here would hide a plugged-in keyboard, and the receiver's return (its
        // cable partner claimed) would not bring it back.
        channel.CloseInterface(ChannelSide::Receiver);
        return;
    }
    // The device has no link left: both sides close, its offline notice is cleared and its entry
    // is hidden, which moves the selection elsewhere if it was selected.
    channel.SetOpen(false);
    channel.CloseInterface(ChannelSide::Direct);
    channel.CloseInterface(ChannelSide::Receiver);
    device->ShowLinkMode();
    if (CDeviceOptionUI* entry = device->Entry()) {
        const int index = m_pSwitcher->GetItemIndex(entry);
        ShowOfflineNotice(index, false);
        HideEntry(index);
    }
}

// The direction follows the channel's current mode. In receiver mode it moves to the cable through
// this slot's own path; otherwise it moves to the receiver through the partner's path. From
// Detach, with the cable slot removed, the channel is direct, so it goes to the receiver. From
// Attach, with the cable arriving, it is in receiver mode, so it goes to the cable. The side being
// left closes first, and an empty path or a failed open leaves the channel marked closed.
void CMainWnd::SwitchOver(int slot) {
    CTarvixUSBDevice* device = FindDevice(IdentityOfSlot(slot));
    if (!device || !device->Entry()) return;
    const auto& table = Slots();
    const DeviceInterfaceEntry& s = table[slot];
    CReportChannel& channel = device->CommandChannel();
    const bool toDirect = channel.InReceiverMode();
    const std::string path =
        toDirect ? s.path : (s.partner < table.size() ? table[s.partner].path : std::string());
    channel.SetOpen(false);
    channel.CloseInterface(toDirect ? ChannelSide::Receiver : ChannelSide::Direct);
    const bool opened =
        !path.empty() &&
        channel.OpenInterface(toDirect ? ChannelSide::Direct : ChannelSide::Receiver, path);
    CDeviceOptionUI* entry = device->Entry();
    if (!opened) {
        TraceF("switch-over: could not open %s", path.c_str());
        device->ShowLinkMode();
        return;
    }
    channel.SetOpen(true);
    if (toDirect) {
        channel.SetMode(1);
        entry->StartTimer(CDeviceOptionUI::kTimerConnect, 500);
        // OnDeviceOnline gets state 1 for this entry, which clears any offline notice and shows
        // the entry.
        SendMessage(kMsgDeviceOnline, static_cast<WPARAM>(m_pSwitcher->GetItemIndex(entry)), 1);
        if (device->HasPowerIndicator()) device->ReadPowerStatus();
    } else {
        channel.SetMode(2);
        if (device->HasPowerIndicator()) {
            // Give the receiver a moment to find its device before the power query.
            for (int i = 0; i < 25 && !channel.IsOnline(); ++i) {
                Trace("receiver: the wireless device is not online yet");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            device->ReadPowerStatus();
        }
        // The receiver side gets the presence timer at 2000 ms instead of the connect timer at 500
        // ms.
        entry->StartTimer(CDeviceOptionUI::kTimerPresence, 2000);
    }
    device->ShowLinkMode();
}

CDeviceOptionUI* CMainWnd::EntryAt(int index) const {
    // Returns null for a missing switcher, an index out of range (-1 included) or an item without
    // the entry interface.
    if (!m_pSwitcher || index < 0 || index >= m_pSwitcher->GetCount()) return nullptr;
    CControlUI* item = m_pSwitcher->GetItemAt(index);
    return item ? static_cast<CDeviceOptionUI*>(item->GetInterface("DeviceOption")) : nullptr;
}

int CMainWnd::EntryCount() const {
    return m_pSwitcher ? m_pSwitcher->GetCount() : 0;
}

// firstVisible, when given, receives the index of the first connected entry, or -1 when there is
// none.
int CMainWnd::ConnectedCount(int* firstVisible) const {
    int count = 0;
    if (firstVisible) *firstVisible = -1;
    for (int i = 0; i < EntryCount(); ++i) {
        CDeviceOptionUI* entry = EntryAt(i);
        if (!entry || !entry->IsConnected()) continue;
        if (count == 0 && firstVisible) *firstVisible = i;
        ++count;
    }
    return count;
}

CTarvixUSBDevice* CMainWnd::GetCurrentDevice() const {
    for (int i = 0; i < EntryCount(); ++i) {
        CDeviceOptionUI* entry = EntryAt(i);
        if (entry && entry->IsConnected() && entry->IsDeviceSelected()) return entry->GetDevice();
    }
    return nullptr;
}

// Marks the entry connected or not and, when select is set, shows its page and power panel. An
// entry without a bound tab returns before its selection flag and everything below are updated.
void CMainWnd::ShowEntry(int index, bool visible, bool select) {
    CDeviceOptionUI* entry = EntryAt(index);
    if (!entry) return;
    entry->SetConnected(visible);
    if (select) {
        if (entry->GetTabIndex() < 0 || !entry->GetBoundTab()) return;
        entry->GetBoundTab()->SelectItem(entry->GetTabIndex());
        if (m_pPowers) {
            m_pPowers->SetVisible(entry->GetPowerIndex() >= 0);
            if (entry->GetPowerIndex() >= 0) m_pPowers->SelectItem(entry->GetPowerIndex());
        }
    }
    entry->SetDeviceSelected(select);
    if (select) WakePreviews();
    // The counts include this entry's change. Fewer than two visible entries end synchronised
    // lighting on every device, and fewer than two synchro marks clear the one left. For example,
    // when one of two synchronised devices is unplugged, visibleCount is 1 and both channels stop
    // being synchronised.
    int visibleCount = 0, synchro = 0;
    for (int i = 0; i < EntryCount(); ++i) {
        CDeviceOptionUI* e = EntryAt(i);
        if (!e || !e->IsConnected()) continue;
        ++visibleCount;
        if (e->IsSynchroSelected()) ++synchro;
    }
    if (visibleCount == 0) {
        if (m_pPowers) m_pPowers->SelectItem(0);
        if (m_pPages) m_pPages->SelectItem(0);
    }
    UpdateNoDeviceLink();
    PublishSyncLists();
    ShowMultiDevice(visibleCount >= 2);
    if (visibleCount < 2)
        for (CTarvixUSBDevice* d : AllDevices()) d->CommandChannel().SetSynchronised(false);
    if (synchro < 2)
        for (int i = 0; i < EntryCount(); ++i)
            if (CDeviceOptionUI* e = EntryAt(i); e && e->IsSynchroSelected()) e->ClearSynchro();
}

// If the hidden entry was the selected one, the aux windows close, and the connected entry with
// the lowest other index is found before hiding, then shown and selected. Hiding an unselected
// entry leaves the selection as it is.
void CMainWnd::HideEntry(int index) {
    CDeviceOptionUI* entry = EntryAt(index);
    if (!entry) return;
    int other = -1;
    if (entry->IsConnected() && entry->IsDeviceSelected()) {
        CloseAuxWindows();
        for (int i = 0; i < EntryCount(); ++i) {
            CDeviceOptionUI* e = EntryAt(i);
            if (i != index && e && e->IsConnected()) {
                other = i;
                break;
            }
        }
    }
    ShowEntry(index, false, false);
    if (other >= 0) ShowEntry(other, true, true);
}

// State 0 hides the entry and shows the offline notice. State 1 clears the notice and shows the
// entry, selecting it only when nothing else is connected. Other states do nothing.
void CMainWnd::OnDeviceOnline(int index, int state) {
    CDeviceOptionUI* entry = EntryAt(index);
    if (!entry) return;
    if (state == 0) {
        HideEntry(index);
        Trace("wireless device went offline");
        ShowOfflineNotice(index, true);
    } else if (state == 1) {
        ShowOfflineNotice(index, false);
        if (!entry->IsConnected()) ShowEntry(index, true, ConnectedCount() == 0);
    }
}

void CMainWnd::ShowOfflineNotice(int index, bool offline) {
    // A wireless device that goes quiet leaves the list; the user is told why rather than
    // seeing the page jump to another device without a word.
    CControlUI* notice = m_pm.FindControl(QStringLiteral("device_offline_notice"));
    if (!notice) return;
    if (!offline) {
        // The single notice belongs to one entry at a time, so another device coming back does not
        // hide the notice about one still away.
        if (m_nOfflineNoticeEntry == index) {
            notice->SetVisible(false);
            m_nOfflineNoticeEntry = -1;
        }
        return;
    }
    CDeviceOptionUI* entry = EntryAt(index);
    CTarvixUSBDevice* device = entry ? entry->GetDevice() : nullptr;
    if (!device) return;
    CResourceManager* texts = CResourceManager::GetInstance();
    const QString name = texts->GetText(
        QStringLiteral("device_name_%1_text").arg(QString::fromStdString(device->DeviceName())));
    notice->SetText(texts->GetText(QStringLiteral("device_offline_notice_text")).arg(name));
    notice->SetUserData(QString::fromStdString(device->DeviceName()));
    notice->SetVisible(true);
    m_nOfflineNoticeEntry = index;
}

void CMainWnd::OnDeviceSelectChanged() {
    // Leaving a page with edits that wait for the device: ask before they are forgotten.
    if (CDeviceOptionUI* left = EntryAt(m_nLastSelected); left && !left->IsDeviceSelected())
        AskAboutUnsavedChanges(left->GetDevice());
    // The first selected entry becomes the remembered one, with its type and role. Its tab and
    // power panel are shown, and the panel is hidden when the entry has none.
    for (int i = 0; i < EntryCount(); ++i) {
        CDeviceOptionUI* entry = EntryAt(i);
        if (!entry || !entry->IsDeviceSelected()) continue;
        m_nLastSelected = i;
        if (entry->GetBoundTab() && entry->GetTabIndex() >= 0)
            entry->GetBoundTab()->SelectItem(entry->GetTabIndex());
        if (CTarvixUSBDevice* d = entry->GetDevice()) {
            m_nLastType = d->DeviceType();
            m_nLastRole = d->DeviceInfo().role;
        }
        if (m_pPowers) {
            m_pPowers->SetVisible(entry->GetPowerIndex() >= 0);
            if (entry->GetPowerIndex() >= 0) m_pPowers->SelectItem(entry->GetPowerIndex());
        }
        WakePreviews();
        return;
    }
}

// A null argument asks about every device, otherwise only that one; an answer of 1 saves, and any
// other answer discards.
void CMainWnd::AskAboutUnsavedChanges(CTarvixUSBDevice* only) {
    for (CTarvixUSBDevice* device : AllDevices()) {
        if (only && device != only) continue;
        // A device that is gone cannot take them; its edits stay on its page.
        if (!device->HasUnsavedChanges() || !device->CommandChannel().IsOpen()) continue;
        CResourceManager* texts = CResourceManager::GetInstance();
        const QString name = texts->GetText(
            QStringLiteral("device_name_%1_text").arg(QString::fromStdString(device->DeviceName())));
        const int count = device->UnsavedChangeCount();
        const QString question =
            texts->GetText(QStringLiteral("message_unsaved_keys_text")).arg(count).arg(name);
        if (CMsgWnd::Ask(this, question, m_nScaling, QStringLiteral("save_now_text"),
                         QStringLiteral("discard_text")) == 1)
            device->SaveUnsavedChanges();
        else
            device->DiscardUnsavedChanges();
    }
}

// Starts from the last selected connected entry and moves to the nearest connected one before it;
// at the first one it stays, with no wrapping.
void CMainWnd::SelectPrevious() {
    int selected = -1;
    for (int i = 0; i < EntryCount(); ++i)
        if (CDeviceOptionUI* e = EntryAt(i); e && e->IsConnected() && e->IsDeviceSelected())
            selected = i;
    if (selected < 0) return;
    for (int i = selected - 1; i >= 0; --i)
        if (CDeviceOptionUI* e = EntryAt(i); e && e->IsConnected()) {
            e->SetDeviceSelected(true, true);
            return;
        }
}

// Starts from the first selected connected entry and moves to the nearest connected one after it;
// at the last one it stays, with no wrapping.
void CMainWnd::SelectNext() {
    int selected = -1;
    for (int i = 0; i < EntryCount(); ++i)
        if (CDeviceOptionUI* e = EntryAt(i); e && e->IsConnected() && e->IsDeviceSelected()) {
            selected = i;
            break;
        }
    if (selected < 0) return;
    for (int i = selected + 1; i < EntryCount(); ++i)
        if (CDeviceOptionUI* e = EntryAt(i); e && e->IsConnected()) {
            e->SetDeviceSelected(true, true);
            return;
        }
}
