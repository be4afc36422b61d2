#pragma once
// The fire-key panel of the mouse page ("ShootControl", skin item "ShootControlItem"): four
// guns, thirty bullets each, and the editor of the chosen bullet (horizontal and vertical
// offset with their directions, the pause after it). Every edit is written to the gun's file
// at once; only the save button sends the patterns to the mouse, through the port the page
// gives.
//
// The page passes its notifications to HandleNotify, which takes the ones named
// "shoot_gun_op_" N, "bullet_*" and "shootdate_*" and reports what became of each action that
// can fail through the outcome handler, for the page to show.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "mouse/shoot/ShootFiles.h"
#include "ui/CVerticalLayoutUI.h"
#include "ui/UIDefs.h"

class CEditUI;
class COptionUI;
class CShootPatternViewUI;

enum class ShootAction { Store, Upload, Reset, Import, Export };

struct ShootOutcome {
    ShootAction action = ShootAction::Store;
    bool ok = false;
    // Upload: the report result code (1 taken, 0 no device, -101 out of reach, else refused);
    // the file actions: a ShootFileResult.
    int code = 0;
    // The language text key of what to tell the user.
    QString messageKey;
};

class CShootControlUI : public CVerticalLayoutUI {
public:
    // Sends an image to the mouse and returns the report result code.
    using UploadPort = std::function<int(std::span<const uint8_t> image)>;
    // Asks the user for a pattern file to open (forSaving false) or a target to save to;
    // an empty text when the user cancelled.
    using FileChooser = std::function<std::string(bool forSaving)>;
    using OutcomeHandler = std::function<void(const ShootOutcome&)>;

    CShootControlUI();
    ~CShootControlUI() override;

    QString GetClass() const override { return QStringLiteral("ShootControl"); }
    void* GetInterface(const QString& name) override;

    // Building with the page: finds the child controls, restores each gun's missing or damaged
    // file from the default folder, and shows gun 0 with no bullet chosen. Both folders end in
    // "/". False when a child control is missing from the skin.
    bool Init(const std::string& userFolder, const std::string& defaultFolder);
    bool AllControlsFound() const { return m_allFound; }

    void SetUploadPort(UploadPort port) { m_upload = std::move(port); }
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetOutcomeHandler(OutcomeHandler handler) { m_outcome = std::move(handler); }

    // True when the notification was one of this panel's and has been handled.
    bool HandleNotify(TNotifyUI& msg);

    // Gun g (limited to 0-3), showing its current bullet.
    void SelectGun(int gun);
    // Bullet k (limited to 0-29).
    void SelectBullet(int bullet);
    int CurrentGun() const { return m_gun; }
    int CurrentBullet() const { return m_bullet; }  // -1: none chosen yet

    // The save button's work: the image built from the four files, through the upload port.
    int Upload();
    ShootFileResult Reset();
    ShootFileResult Import(const std::string& source);
    ShootFileResult Export(const std::string& target);

private:
    CControlUI* Find(const QString& name) const;
    COptionUI* Option(const QString& name) const;
    CEditUI* Edit(const char* name) const;
    void ShowBullet();
    void ShowDirections();
    void ShowPattern();
    void StoreBullet();
    static int EditNumber(CEditUI* edit, int most);
    void Report(ShootAction action, bool ok, int code, const char* messageKey);
    void ReportFile(ShootAction action, ShootFileResult result, const char* failedKey);

    std::unique_ptr<CShootFiles> m_files;
    int m_gun = 0;
    int m_bullet = -1;
    bool m_allFound = false;
    UploadPort m_upload;
    FileChooser m_chooser;
    OutcomeHandler m_outcome;
};
