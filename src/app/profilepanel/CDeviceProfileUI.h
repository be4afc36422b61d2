#pragma once
// The profile panel of a device page ("DeviceProfile", skin "DeviceProfile.xml"): the combo of
// the device's profiles and the button that unfolds the profile menu ("profile_menu_layout",
// skin "DeviceProfileMenu.xml") with the name field and the operations. The list itself, its
// file and the profile files are ProfileListModel's; the panel mirrors the list in the combo,
// asks what must be asked (names, confirmation, file dialogs) and hands a profile that must
// reach the device to the apply handler the page gives.
//
// The menu is a card floating over the page below the panel, so it is added to the page (the
// host) rather than to the panel's own row.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "profile/ProfileListModel.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/UIDefs.h"

class CComboUI;
class CContainerUI;

class CDeviceProfileUI : public CHorizontalLayoutUI {
public:
    // Shows a message (a language text id, "%d" replaced by argument); with ask, the user
    // confirms or cancels and the result says which (true: confirmed).
    using Messenger = std::function<bool(const QString& textId, int argument, bool ask)>;
    // Asks for a profile file to import (forSaving false) or the file to export to; empty
    // when the user cancelled.
    using FileChooser = std::function<std::string(bool forSaving)>;
    // The selected profile must reach the device: after a switch, a reset or a delete.
    using ApplyHandler = std::function<void()>;

    CDeviceProfileUI();
    ~CDeviceProfileUI() override;

    QString GetClass() const override { return QStringLiteral("DeviceProfile"); }
    void* GetInterface(const QString& name) override;

    void SetDeviceKind(int kind);
    // The device's user data folder (ending in "/") and its default profile file.
    void SetFolders(const std::string& dataFolder, const std::string& defaultProfilePath);
    // Builds the menu card into host (the device page) once.
    void AttachMenu(CContainerUI* host);
    void SetMessenger(Messenger messenger) { m_messenger = std::move(messenger); }
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetApplyHandler(ApplyHandler handler) { m_apply = std::move(handler); }

    // Loads (or creates) the list, fills the combo, selects "profileselect" and shows the
    // device kind's function tabs.
    void InitProfileList();
    // Selects profile index in the list and in the combo (without a selection notification)
    // and shows its name in the name field.
    bool SelectProfile(int index);
    int GetSelectedIndex() const { return m_model ? m_model->GetSelectedIndex() : -1; }
    std::string GetCurrentUuid() const { return m_model ? m_model->GetCurrentUuid() : std::string(); }
    // The profile file of the selection; empty before InitProfileList.
    std::string CurrentProfilePath() const;
    QString GetEditedName() const;
    // The combo's current row (what the user picked), -1 without one.
    int ComboSelection() const;
    size_t ProfileCount() const { return m_model ? m_model->ProfileCount() : 0; }
    std::string ProfilePath(size_t index) const;
    ProfileListModel* Model() { return m_model.get(); }

    // The operations of the menu's buttons.
    void AddProfile();
    void DeleteProfile();
    void CopyProfile();
    // 0 the name is another profile's, 1 renamed, 2 blank (the caller's messages 5 and 25).
    int RenameProfile(const QString& name);
    void ImportProfile();
    void ExportProfile();
    void ResetProfile();
    // "profile_fun_spread_btn": unfolds or folds the menu.
    void ToggleMenu();
    bool MenuShown() const;

    // The switch the combo asked for (once its timer fired): selects the combo's row and
    // applies it. False when there was nothing to switch to.
    bool SwitchToComboSelection();

    // Clicks of the panel's and the menu's buttons. True when the notification was one of
    // them and has been handled.
    bool HandleNotify(TNotifyUI& msg);
    bool Owns(CControlUI* control) const;

private:
    CControlUI* FindHere(const QString& name) const;
    CComboUI* Combo() const;
    // The combo's rows from the model's names, the selection on the model's.
    void FillCombo();
    void ShowSelectedName();
    void ShowTabsForKind();
    void PlaceMenu();
    bool Tell(const QString& textId, int argument = 0);
    bool Ask(const QString& textId);
    void Apply();

    int m_kind = 0;
    std::string m_folder;
    std::string m_defaultProfile;
    std::unique_ptr<ProfileListModel> m_model;
    CContainerUI* m_host = nullptr;
    CControlUI* m_menu = nullptr;
    Messenger m_messenger;
    FileChooser m_chooser;
    ApplyHandler m_apply;
};

// The function tabs a device kind hides and shows on its page ("*_Op_tab" names).
struct ProfileTabVisibility {
    std::vector<const char*> hidden;
    std::vector<const char*> shown;
};
ProfileTabVisibility TabsForDeviceKind(int kind);
