/*
 * Runs the device profile panel: a combo of profile names and a floating menu of buttons, over a
 * ProfileListModel that holds the list and its files. SetDeviceKind has to come before SetFolders,
 * which builds the model with the kind. AttachMenu builds the menu once, and InitProfileList then
 * fills the combo and sets the page's tabs. Each button click reaches HandleNotify, calls the
 * model and refills the combo from it. Deleting, resetting and switching profiles also call the
 * apply callback. Messages and questions go through the messenger callback, and file paths through
 * the chooser, which by default opens a dialog for .json files.
 */
#include "app/profilepanel/CDeviceProfileUI.h"

#include "controls/FileDialogs.h"
#include "platform/sys/Trace.h"
#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/UIUtils.h"

namespace {

// Fixed height of each combo row, in the same units as SetFixedHeight.
constexpr int kComboRowHeight = 30;
// The menu card's width and its gap below the panel, unscaled.
constexpr int kMenuWidth = 248;
constexpr int kMenuGap = 6;
constexpr const char* kMenuSkin = "XML/CustomControlXML/DeviceProfileMenu.xml";

// Opens the save dialog or the open dialog, with its title taken from the resource texts. An empty
// path means no file was chosen, and callers stop there.
std::string ChooseProfileFile(bool forSaving) {
    const QString title = CResourceManager::GetInstance()->GetText(
        forSaving ? QStringLiteral("profile_export_title_text")
                  : QStringLiteral("profile_import_title_text"));
    return ChooseFileWithDialog(title, QStringLiteral("Profile Files(*.json)"),
                                QStringLiteral("json"), forSaving);
}

}  // namespace

// The chooser defaults to the file dialog. Import and export go through m_chooser only.
CDeviceProfileUI::CDeviceProfileUI() : m_chooser(ChooseProfileFile) {}

CDeviceProfileUI::~CDeviceProfileUI() = default;

void* CDeviceProfileUI::GetInterface(const QString& name) {
    if (name == QLatin1String("DeviceProfile")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CDeviceProfileUI::SetDeviceKind(int kind) {
    m_kind = kind;
}

void CDeviceProfileUI::SetFolders(const std::string& dataFolder,
                                  const std::string& defaultProfilePath) {
    m_folder = dataFolder;
    m_defaultProfile = defaultProfilePath;
    // The model is rebuilt on every call, using the kind set at that moment.
    m_model = std::make_unique<ProfileListModel>(m_folder, m_defaultProfile, m_kind);
}

void CDeviceProfileUI::AttachMenu(CContainerUI* host) {
    // The menu is built only once. A second call, a null host or no paint manager does nothing.
    if (m_menu || !host || !m_pManager) return;
    m_host = host;
    CDialogBuilder builder;
    m_menu = builder.Create(QString::fromLatin1(kMenuSkin), QString(), nullptr, m_pManager, host);
    if (!m_menu) {
        Trace("profile panel: the menu skin could not be built");
        return;
    }
    // Floating and hidden, so it takes no room in the host layout until ToggleMenu places it and
    // shows it.
    m_menu->SetFloat(true);
    m_menu->SetVisible(false);
}

CControlUI* CDeviceProfileUI::FindHere(const QString& name) const {
    if (!m_pManager) return nullptr;
    // Searches the panel first and then the menu. The menu is built under the host, not under the
    // panel.
    if (CControlUI* c = m_pManager->FindSubControlByName(const_cast<CDeviceProfileUI*>(this), name))
        return c;
    return m_menu ? m_pManager->FindSubControlByName(m_menu, name) : nullptr;
}

CComboUI* CDeviceProfileUI::Combo() const {
    CControlUI* c = FindHere(QStringLiteral("device_profile_combo"));
    return c ? static_cast<CComboUI*>(c->GetInterface(QStringLiteral("Combo"))) : nullptr;
}

void CDeviceProfileUI::InitProfileList() {
    if (!m_model) return;
    if (m_model->InitProfileList() == ProfileOpResult::Failed)
        Trace("profile panel: the profile list could not be written");
    FillCombo();
    ShowTabsForKind();
}

void CDeviceProfileUI::FillCombo() {
    CComboUI* combo = Combo();
    if (!combo || !m_model) return;
    combo->RemoveAll();
    for (const std::string& name : m_model->Names()) {
        const QString text = QString::fromStdString(name);
        if (CListLabelElementUI* row = combo->AddItem(text, text))
            row->SetFixedHeight(kComboRowHeight);
    }
    // A negative index, for example after an empty list, leaves the combo with no selection.
    if (m_model->GetSelectedIndex() >= 0)
        combo->SelectItem(m_model->GetSelectedIndex(), false, false);
    ShowSelectedName();
}

void CDeviceProfileUI::ShowSelectedName() {
    const int index = GetSelectedIndex();
    CControlUI* edit = FindHere(QStringLiteral("device_profile_name_edit"));
    if (!edit || !m_model || index < 0) return;
    edit->SetText(QString::fromStdString(m_model->Entries()[static_cast<size_t>(index)].name));
}

bool CDeviceProfileUI::SelectProfile(int index) {
    // Only a Done result refills the combo. Any other result leaves the combo as it was and
    // returns false.
    if (!m_model || m_model->SelectProfile(index) != ProfileOpResult::Done) return false;
    // The list file may have changed under us (another page of the device): show it as it is.
    FillCombo();
    return true;
}

std::string CDeviceProfileUI::CurrentProfilePath() const {
    return m_model ? m_model->CurrentProfilePath() : std::string();
}

std::string CDeviceProfileUI::ProfilePath(size_t index) const {
    return m_model ? m_model->ProfilePath(index) : std::string();
}

QString CDeviceProfileUI::GetEditedName() const {
    CControlUI* edit = FindHere(QStringLiteral("device_profile_name_edit"));
    return edit ? edit->GetText() : QString();
}

int CDeviceProfileUI::ComboSelection() const {
    CComboUI* combo = Combo();
    return combo ? combo->GetCurSel() : -1;
}

void CDeviceProfileUI::AddProfile() {
    if (!m_model) return;
    const ProfileOpResult result = m_model->AddProfile();
    if (result == ProfileOpResult::Failed) Trace("profile panel: the new profile was not written");
    FillCombo();
}

void CDeviceProfileUI::DeleteProfile() {
    if (!m_model) return;
    const ProfileOpResult result = m_model->DeleteProfile();
    FillCombo();
    // The device goes on to the profile now selected; left on the deleted one, its next save
    // would bring the deleted file back outside the list.
    if (result == ProfileOpResult::Done) Apply();
}

void CDeviceProfileUI::CopyProfile() {
    if (!m_model) return;
    if (m_model->CopyProfile() == ProfileOpResult::Failed)
        Trace("profile panel: the copy was not written");
    FillCombo();
}

int CDeviceProfileUI::RenameProfile(const QString& name) {
    // Returns 1 for a rename, 2 for a blank name, and 0 otherwise, including when there is no
    // model.
    if (!m_model) return 0;
    const RenameResult result = m_model->RenameProfile(name.toStdString());
    // The combo is refilled before any message, so it shows the list as the model left it.
    FillCombo();
    switch (result) {
        case RenameResult::NameTaken:
            Tell(QStringLiteral("message_text_5"));
            return 0;
        case RenameResult::Blank:
            Tell(QStringLiteral("message_text_25"));
            return 2;
        case RenameResult::Renamed:
            return 1;
        case RenameResult::Failed:
            Tell(QStringLiteral("message_profile_not_written_text"));
            return 0;
    }
    return 0;
}

void CDeviceProfileUI::ImportProfile() {
    // Needs a selected profile and a chooser. A cancelled dialog gives an empty path and stops
    // before the model is touched.
    if (!m_model || GetSelectedIndex() < 0 || !m_chooser) return;
    const std::string path = m_chooser(false);
    if (path.empty()) return;
    const ProfileOpResult result = m_model->ImportProfile(path);
    if (result == ProfileOpResult::Rejected)
        Tell(QStringLiteral("message_profile_not_a_profile_text"));
    else if (result == ProfileOpResult::Failed)
        Tell(QStringLiteral("message_profile_not_written_text"));
    FillCombo();
}

void CDeviceProfileUI::ExportProfile() {
    if (!m_model || GetSelectedIndex() < 0 || !m_chooser) return;
    const std::string path = m_chooser(true);
    if (path.empty()) return;
    if (m_model->ExportProfile(path) != ProfileOpResult::Done)
        Tell(QStringLiteral("message_profile_not_exported_text"));
}

void CDeviceProfileUI::ResetProfile() {
    if (!m_model || GetSelectedIndex() < 0) return;
    // Ask is false without a messenger, so with no messenger or a "no" answer the reset is
    // cancelled.
    if (!Ask(QStringLiteral("message_text_22"))) return;
    if (m_model->ResetProfile() != ProfileOpResult::Done) {
        Tell(QStringLiteral("message_profile_not_written_text"));
        return;
    }
    // Applied so the device moves to the profile as rewritten.
    Apply();
}

bool CDeviceProfileUI::SwitchToComboSelection() {
    const int index = ComboSelection();
    // A failed selection applies nothing and returns false.
    if (!SelectProfile(index)) return false;
    Apply();
    return true;
}

void CDeviceProfileUI::Apply() {
    if (m_apply) m_apply();
}

void CDeviceProfileUI::ToggleMenu() {
    if (!m_menu) return;
    const bool show = !m_menu->IsVisible();
    // The menu is placed before it shows, so it appears at the panel's current position.
    if (show) PlaceMenu();
    m_menu->SetVisible(show);
    if (show) {
        m_menu->raise();
        // Each opening refills the name edit from the selected profile, replacing any unsaved
        // text.
        ShowSelectedName();
    }
    // The host is asked to update, so the menu's change of visibility takes effect.
    if (m_host) m_host->NeedUpdate();
}

bool CDeviceProfileUI::MenuShown() const {
    return m_menu && m_menu->IsVisible();
}

void CDeviceProfileUI::PlaceMenu() {
    if (!m_menu || !m_host) return;
    // Right-aligned below the panel, in the host's unscaled coordinates.
    const double scale = Scale(1000) / 1000.0;
    const QPoint origin = mapTo(m_host, QPoint(0, 0));
    const int right = static_cast<int>((origin.x() + width()) / scale + 0.5);
    const int top = static_cast<int>((origin.y() + height()) / scale + 0.5) + kMenuGap;
    // The menu's height comes from its fixed height, in the same unscaled units.
    const int height = m_menu->GetFixedHeight();
    bool ok = true;
    m_menu->SetFloatPos(UIUtils::ParseRect(
        QStringLiteral("%1,%2,%3,%4").arg(right - kMenuWidth).arg(top).arg(right).arg(top + height),
        &ok));
}

void CDeviceProfileUI::ShowTabsForKind() {
    if (!m_pManager) return;
    // The tabs live on the page the panel is part of.
    CControlUI* page = m_host ? static_cast<CControlUI*>(m_host) : this;
    const ProfileTabVisibility tabs = TabsForDeviceKind(m_kind);
    // Hidden names are applied first and shown names after, so a name in both lists ends up
    // visible.
    for (const char* name : tabs.hidden)
        if (CControlUI* c = m_pManager->FindSubControlByName(page, QString::fromLatin1(name)))
            c->SetVisible(false);
    for (const char* name : tabs.shown)
        if (CControlUI* c = m_pManager->FindSubControlByName(page, QString::fromLatin1(name)))
            c->SetVisible(true);
}

bool CDeviceProfileUI::Tell(const QString& textId, int argument) {
    // Without a messenger, the text id is traced and false is returned.
    if (!m_messenger) {
        Trace("profile panel: " + textId.toStdString());
        return false;
    }
    return m_messenger(textId, argument, false);
}

bool CDeviceProfileUI::Ask(const QString& textId) {
    return m_messenger && m_messenger(textId, 0, true);
}

bool CDeviceProfileUI::Owns(CControlUI* control) const {
    // Walks up the parents, so a click on any control nested in the panel or in the menu counts.
    for (CControlUI* c = control; c; c = c->GetParent())
        if (c == this || c == m_menu) return true;
    return false;
}

bool CDeviceProfileUI::HandleNotify(TNotifyUI& msg) {
    // Only clicks on controls the panel owns are handled. Anything else returns false for other
    // handlers.
    if (!msg.pSender || !Owns(msg.pSender) || msg.sType != QLatin1String(UINOTIFY_CLICK))
        return false;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("profile_fun_spread_btn")) {
        ToggleMenu();
    } else if (name == QLatin1String("device_add_btn")) {
        AddProfile();
    } else if (name == QLatin1String("device_sub_btn")) {
        DeleteProfile();
    } else if (name == QLatin1String("device_copy_btn")) {
        CopyProfile();
    } else if (name == QLatin1String("device_profile_edit_save_btn")) {
        RenameProfile(GetEditedName());
    } else if (name == QLatin1String("device_import_btn")) {
        ImportProfile();
    } else if (name == QLatin1String("device_export_btn")) {
        ExportProfile();
    } else if (name == QLatin1String("device_reset_btn")) {
        ResetProfile();
    } else {
        // Clicks on unknown names inside the panel are left unhandled.
        return false;
    }
    return true;
}
