/*
 * Builds and drives the mouse device page. InitPage finds the key-set and shoot controls and
 * creates the mouse protocol over the shared core, profile and user folder. It then loads the
 * stored profile and refreshes the page. OnPageNotify offers each notification to the shoot
 * control, then the light, performance and key handlers, stopping at the first that takes it. It
 * treats the remaining option selections as tab switches: function tabs by their index in
 * kFunctionTabs, and setting tabs by the number at the end of the option's name.
 */
#include "app/mousepage/CTarvixMouseDevice.h"

#include "app/AuxWindows.h"
#include "app/ControlNames.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CShootControlUI.h"
#include "keyboard/CLightThread.h"
#include "mouse/MouseLightSource.h"
#include "mouse/shoot/ShootUpload.h"
#include "platform/sys/UserFolders.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

namespace {

// The function tab options, in the order of the tabs of "mouse_function_tablayout" (the third,
// macros, has no option of its own yet).
constexpr const char* kFunctionTabs[] = {"deng_Op_tab", "key_Op_tab", "macro_Op_tab",
                                         "system_Op_tab"};

}  // namespace

CTarvixMouseDevice::CTarvixMouseDevice() = default;

CTarvixMouseDevice::~CTarvixMouseDevice() {
    // The input and light threads call into the protocol: stop them before it goes.
    if (m_light) m_light->Stop();
    m_core.StopAllThreads();
}

void* CTarvixMouseDevice::GetInterface(const QString& name) {
    if (name == QLatin1String("TarvixMouseDevice")) return this;
    return CTarvixUSBDevice::GetInterface(name);
}

CTabLayoutUI* CTarvixMouseDevice::Tabs(const char* name) const {
    // Gives null when no control has that name, so callers check the result before using the tabs.
    CControlUI* c = Find(QString::fromLatin1(name));
    return c ? static_cast<CTabLayoutUI*>(c->GetInterface(QStringLiteral("TabLayout"))) : nullptr;
}

void CTarvixMouseDevice::InitPage() {
    CTarvixUSBDevice::InitPage();
    // The folder is set before the protocol and shoot control are created, since both are given
    // it.
    m_userFolder = UserDataFolder(DeviceName());
    if (CControlUI* c =
            m_pManager ? m_pManager->FindSubControlByClass(this, "KeySetControl") : nullptr)
        m_pKeySet =
            static_cast<CKeySetControlUI*>(c->GetInterface(QStringLiteral("KeySetControl")));
    if (m_pKeySet) {
        m_pKeySet->Bind();
        // A mouse offers the DPI and game-action functions the keyboard hides.
        m_pKeySet->SetDeviceType(DeviceType());
    }
    if (CControlUI* hint = Find(QStringLiteral("keyset_hint")))
        hint->SetText(QStringLiteral("keyset_hint_mouse_text"));
    m_protocol = std::make_unique<CMouseDeviceProtocol>(m_core, m_profile, m_userFolder);
    m_protocol->SetPage(this);
    m_profile.SetDefaultProfilePath(DefaultProfilePath(DeviceName()));
    BindShootControl();
    InitLightControl();
    // The page shows the stored profile before any mouse answers.
    LoadProfile();
    RefreshPage();
}

void CTarvixMouseDevice::BindShootControl() {
    CControlUI* c = m_pManager ? m_pManager->FindSubControlByClass(this, "ShootControl") : nullptr;
    m_pShoot = c ? static_cast<CShootControlUI*>(c->GetInterface(QStringLiteral("ShootControl")))
                 : nullptr;
    if (!m_pShoot) return;
    // A shoot control that fails to initialise is dropped, so later notifications and uploads skip
    // it entirely.
    if (!m_pShoot->Init(m_userFolder, DefaultDataFolder())) {
        m_pShoot = nullptr;
        return;
    }
    // Each image the panel uploads goes out on the command channel, and the send's result is
    // handed back to the panel.
    m_pShoot->SetUploadPort([this](std::span<const uint8_t> image) {
        return SendShootImage(CommandChannel(), image);
    });
    // Every failure says so; a save that worked says nothing more than the panel shows.
    m_pShoot->SetOutcomeHandler([this](const ShootOutcome& outcome) {
        if (!outcome.ok && !outcome.messageKey.isEmpty()) ShowPageMessage(outcome.messageKey);
    });
}


void CTarvixMouseDevice::SelectFunctionTab(int tab) {
    // The layout and its option are kept in step separately: an index outside the layout changes
    // nothing there, and an index past the four options moves only the layout.
    if (CTabLayoutUI* tabs = Tabs("mouse_function_tablayout");
        tabs && tab >= 0 && tab < tabs->GetCount())
        tabs->SelectItem(tab, false);
    if (tab < 0 || tab >= static_cast<int>(std::size(kFunctionTabs))) return;
    if (CControlUI* o = Find(QString::fromLatin1(kFunctionTabs[tab])))
        if (auto* option = static_cast<COptionUI*>(o->GetInterface(QStringLiteral("Option")));
            option && !option->IsSelected())
            option->Selected(true, false);
}

bool CTarvixMouseDevice::KeyTabShown() const {
    CTabLayoutUI* tabs = Tabs("mouse_function_tablayout");
    // Index 1 is the key tab, matching "key_Op_tab" in kFunctionTabs.
    return tabs && tabs->GetCurSel() == 1;
}

void CTarvixMouseDevice::SelectSettingTab(int tab) {
    CTabLayoutUI* tabs = Tabs("mouse_device_seting_layout");
    if (!tabs) return;
    // An out-of-range index falls back to the first tab; for example, 5 on a layout of three tabs
    // shows tab 0 and selects option 0.
    if (tab < 0 || tab >= tabs->GetCount()) tab = 0;
    tabs->SelectItem(tab, false);
    if (CControlUI* o = Find(QStringLiteral("mouse_device_seting_option_%1").arg(tab)))
        if (auto* option = static_cast<COptionUI*>(o->GetInterface(QStringLiteral("Option")));
            option && !option->IsSelected())
            option->Selected(true, false);
}

bool CTarvixMouseDevice::OnPageNotify(TNotifyUI& msg) {
    if (!msg.pSender) return false;
    if (m_pShoot && m_pShoot->HandleNotify(msg)) return true;
    if (HandleLightNotify(msg, msg.pSender->GetName())) return true;
    if (HandlePerformance(msg, msg.pSender->GetName())) return true;
    if (HandleKeys(msg, msg.pSender->GetName())) return true;
    const QString name = msg.pSender->GetName();
    // From here on, only selection changes are handled; every other notification type is left for
    // the page.
    if (msg.sType != QLatin1String(UINOTIFY_SELECTCHANGED)) return false;
    auto* option = static_cast<COptionUI*>(msg.pSender->GetInterface(QStringLiteral("Option")));
    const bool on = option && option->IsSelected();
    for (int tab = 0; tab < static_cast<int>(std::size(kFunctionTabs)); ++tab)
        if (NameIs(name, kFunctionTabs[tab])) {
            // A function-tab option that was deselected is still taken, but it switches no tab.
            if (on) SelectFunctionTab(tab);
            return true;
        }
    // For example, a name that splits into the prefix "mouse_device_seting_option_" and index 2
    // selects setting tab 2. The prefix is matched ignoring case.
    const SplitName split = SplitControlName(name);
    if (split.prefix.compare(QLatin1String("mouse_device_seting_option_"), Qt::CaseInsensitive) ==
        0) {
        if (on) SelectSettingTab(split.index);
        return true;
    }
    return false;
}
