/*
 * Edits per-gun shoot patterns that CShootFiles stores. Init creates the file store, checks that
 * the needed controls exist, restores missing files and selects gun 0 with no bullet chosen.
 * HandleNotify routes gun and bullet option selections, button clicks and edit commits. Selecting
 * a gun reloads the pattern view and the bullet editors. A committed bullet edit is parsed,
 * clamped, stored, and then the pattern is redrawn. Upload, Reset, Import and Export delegate to
 * the file store or to the m_upload callback, and report through m_outcome. m_chooser supplies
 * file paths for import and export.
 */
#include "controls/CShootControlUI.h"

#include <algorithm>

#include "controls/CShootPatternViewUI.h"
#include "controls/FileDialogs.h"
#include "device/ReportResult.h"
#include "mouse/shoot/ShootUpload.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/UIUtils.h"

namespace {

// For example, gun 2 gives "shoot_gun_op_2", which HandleNotify matches by its prefix.
QString GunOptionName(int gun) {
    return QStringLiteral("shoot_gun_op_%1").arg(gun);
}

QString BulletOptionName(int bullet) {
    return QStringLiteral("bullet_op_%1").arg(bullet);
}

// The controls the panel cannot work without; the indexed options are counted apart.
const char* const kChildren[] = {
    "bullet_selected_prev", "bullet_selected_next", "bullet_x_eidt",        "bullet_y_eidt",
    "bullet_delay_eidt",    "bullet_x_check",       "bullet_y_check",       "shootdate_save_btn",
    "shootdate_reset_btn",  "shootdate_import_btn", "shootdate_export_btn",
    "shoot_image_display_switch", "bullet_edit_layout", "bullet_select_index",
};

// Where "Shoot Files(*.shoot)" files are chosen unless the page says otherwise.
std::string ChooseWithDialog(bool forSaving) {
    return ChooseFileWithDialog(QString(), QStringLiteral("Shoot Files(*.shoot)"), QStringLiteral("shoot"),
                                forSaving);
}

}  // namespace

// By default a dialog chooses the file; an empty path from the chooser means nothing was chosen.
CShootControlUI::CShootControlUI() : m_chooser(ChooseWithDialog) {}

CShootControlUI::~CShootControlUI() = default;

void* CShootControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ShootControl")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

CControlUI* CShootControlUI::Find(const QString& name) const {
    if (!m_pManager) return nullptr;
    // FindSubControlByName takes a non-const panel. Without a manager every lookup here, and so
    // every helper built on it, yields null.
    return m_pManager->FindSubControlByName(const_cast<CShootControlUI*>(this), name);
}

COptionUI* CShootControlUI::Option(const QString& name) const {
    CControlUI* c = Find(name);
    // A control found by name is used only as what its GetInterface returns.
    return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
}

CEditUI* CShootControlUI::Edit(const char* name) const {
    CControlUI* c = Find(QString::fromLatin1(name));
    return c ? static_cast<CEditUI*>(c->GetInterface(QStringLiteral("Edit"))) : nullptr;
}

bool CShootControlUI::Init(const std::string& userFolder, const std::string& defaultFolder) {
    m_files = std::make_unique<CShootFiles>(userFolder, defaultFolder);
    m_allFound = true;
    // The && short-circuits, so once one control is missing no further lookup runs and m_allFound
    // stays false.
    for (const char* name : kChildren) m_allFound = m_allFound && Find(QString::fromLatin1(name));
    for (int g = 0; g < kShootGunCount; ++g) m_allFound = m_allFound && Option(GunOptionName(g));
    for (int k = 0; k < kShootBulletCount; ++k)
        m_allFound = m_allFound && Option(BulletOptionName(k));
    // Setup goes on even when controls are missing; the result only reports the missing controls.
    m_files->RestoreMissing();
    // -1 means no bullet is chosen, so the ShowBullet run by SelectGun disables the editors and
    // shows a dash.
    m_bullet = -1;
    SelectGun(0);
    return m_allFound;
}

bool CShootControlUI::HandleNotify(TNotifyUI& msg) {
    if (!msg.pSender || !m_files) return false;
    const QString name = msg.pSender->GetName();
    // Names are compared case-insensitively. The split prefix picks a group of indexed options,
    // and the index picks the option within it.
    const auto [prefix, index] = UIUtils::SplitNameIndex(name);
    auto is = [&](const char* whole) { return name.compare(QLatin1String(whole), Qt::CaseInsensitive) == 0; };
    const QString& type = msg.sType;

    if (type == QLatin1String(UINOTIFY_SELECTCHANGED)) {
        const COptionUI* option =
            static_cast<COptionUI*>(msg.pSender->GetInterface(QStringLiteral("Option")));
        if (prefix.compare(QLatin1String("shoot_gun_op_"), Qt::CaseInsensitive) == 0) {
            // Only the option that became selected moves the panel; its group partner's
            // deselection arrives too.
            if (option && option->IsSelected()) SelectGun(index);
            return true;
        }
        if (prefix.compare(QLatin1String("bullet_op_"), Qt::CaseInsensitive) == 0) {
            if (option && option->IsSelected()) SelectBullet(index);
            return true;
        }
        // A direction toggle relabels both options and stores the bullet at once.
        if (is("bullet_x_check") || is("bullet_y_check")) {
            ShowDirections();
            StoreBullet();
            return true;
        }
        return false;
    }
    if (type == QLatin1String(UINOTIFY_CLICK)) {
        if (is("bullet_selected_prev")) {
            // SelectBullet clamps its argument. Prev on the first bullet stays there, and next
            // with no bullet chosen (-1) selects bullet 0.
            SelectBullet(m_bullet - 1);
        } else if (is("bullet_selected_next")) {
            SelectBullet(m_bullet + 1);
        } else if (is("shootdate_save_btn")) {
            Upload();
        } else if (is("shootdate_reset_btn")) {
            Reset();
        } else if (is("shootdate_import_btn")) {
            // With no chooser, or an empty path from it, nothing is imported or exported.
            const std::string source = m_chooser ? m_chooser(false) : std::string();
            if (!source.empty()) Import(source);
        } else if (is("shootdate_export_btn")) {
            const std::string target = m_chooser ? m_chooser(true) : std::string();
            if (!target.empty()) Export(target);
        } else {
            return false;
        }
        return true;
    }
    // Edits are stored when they lose focus or on Return, not while typing.
    if (type == QLatin1String(UINOTIFY_KILLFOCUS) || type == QLatin1String(UINOTIFY_RETURN)) {
        if (is("bullet_x_eidt") || is("bullet_y_eidt") || is("bullet_delay_eidt")) {
            StoreBullet();
            return true;
        }
    }
    return false;
}

void CShootControlUI::SelectGun(int gun) {
    // An out-of-range gun is clamped, so -3 becomes 0.
    m_gun = std::clamp(gun, 0, kShootGunCount - 1);
    for (int g = 0; g < kShootGunCount; ++g)
        if (COptionUI* o = Option(GunOptionName(g))) o->Selected(g == m_gun, false);
    if (CControlUI* c = Find(QStringLiteral("shoot_image_display_switch"))) {
        auto* tabs = static_cast<CTabLayoutUI*>(c->GetInterface(QStringLiteral("TabLayout")));
        // The image tab follows the gun only when the tab layout has a page at that index.
        if (tabs && m_gun < tabs->GetCount()) tabs->SelectItem(m_gun, false);
    }
    ShowPattern();
    ShowBullet();
}

void CShootControlUI::SelectBullet(int bullet) {
    m_bullet = std::clamp(bullet, 0, kShootBulletCount - 1);
    for (int k = 0; k < kShootBulletCount; ++k)
        if (COptionUI* o = Option(BulletOptionName(k))) o->Selected(k == m_bullet, false);
    if (CControlUI* index = Find(QStringLiteral("bullet_select_index")))
        index->SetText(QString::asprintf("%d", m_bullet + 1));
    ShowBullet();
}

void CShootControlUI::ShowBullet() {
    const bool chosen = m_bullet >= 0;
    if (CControlUI* editors = Find(QStringLiteral("bullet_edit_layout")))
        editors->SetEnabled(chosen);
    if (auto* view = dynamic_cast<CShootPatternViewUI*>(
            m_pManager ? m_pManager->FindSubControlByClass(this, QStringLiteral("ShootPatternView"))
                       : nullptr))
        view->SetCurrent(m_bullet);
    if (!chosen) {
        if (CControlUI* index = Find(QStringLiteral("bullet_select_index")))
            index->SetText(QStringLiteral("–"));
        return;
    }
    // Without a file store, the bullet is read from an empty JSON value.
    const ShootBullet b = ReadShootBullet(m_files ? m_files->Load(m_gun) : Json::Value(), m_bullet);
    if (CEditUI* e = Edit("bullet_x_eidt")) e->SetText(QString::number(b.x));
    if (CEditUI* e = Edit("bullet_y_eidt")) e->SetText(QString::number(b.y));
    if (CEditUI* e = Edit("bullet_delay_eidt")) e->SetText(QString::number(b.delay));
    if (COptionUI* o = Option(QStringLiteral("bullet_x_check"))) o->Selected(b.xLeft, false);
    if (COptionUI* o = Option(QStringLiteral("bullet_y_check"))) o->Selected(b.yUp, false);
    ShowDirections();
}

void CShootControlUI::ShowDirections() {
    if (COptionUI* x = Option(QStringLiteral("bullet_x_check")))
        x->SetText(CResourceManager::GetInstance()->GetText(
            x->IsSelected() ? QStringLiteral("mouse_move_to_left_text")
                            : QStringLiteral("mouse_move_to_right_text")));
    if (COptionUI* y = Option(QStringLiteral("bullet_y_check")))
        y->SetText(CResourceManager::GetInstance()->GetText(
            y->IsSelected() ? QStringLiteral("mouse_move_to_up_text")
                            : QStringLiteral("mouse_move_to_down_text")));
}

void CShootControlUI::ShowPattern() {
    auto* view = dynamic_cast<CShootPatternViewUI*>(
        m_pManager ? m_pManager->FindSubControlByClass(this, QStringLiteral("ShootPatternView"))
                   : nullptr);
    if (!view || !m_files) return;
    const Json::Value file = m_files->Load(m_gun);
    // A missing or non-array "Events" counts as zero events, so the view gets an empty pattern.
    const Json::ArrayIndex events = file.isObject() && file["Events"].isArray() ? file["Events"].size() : 0;
    std::vector<ShootBullet> bullets;
    // Bullet k is counted only when events up to k*kShootEventsPerBullet+4 exist, so a trailing
    // partial bullet is left out.
    for (Json::ArrayIndex k = 0; k * kShootEventsPerBullet + 4 <= events; ++k)
        bullets.push_back(ReadShootBullet(file, static_cast<int>(k)));
    view->SetPattern(std::move(bullets));
    view->SetCurrent(m_bullet);
}

int CShootControlUI::EditNumber(CEditUI* edit, int most) {
    if (!edit) return 0;
    // Digits as typed; anything past what the mouse holds is kept at its largest, and the
    // edit shows what was stored.
    long long value = 0;
    // Only the leading digits count: "12a5" gives 12, and "" or "-5" gives 0. Clamping at each
    // step keeps the value at or below most and away from overflow. With most = 127, "999" runs 9,
    // 99, 127.
    for (QChar c : edit->GetText()) {
        if (!c.isDigit()) break;
        value = std::min<long long>(value * 10 + c.digitValue(), most);
    }
    edit->SetText(QString::number(value));
    return static_cast<int>(value);
}

void CShootControlUI::StoreBullet() {
    // Nothing is stored while no bullet is chosen.
    if (!m_files || m_bullet < 0) return;
    ShootBullet b;
    b.x = EditNumber(Edit("bullet_x_eidt"), kMaxShootOffset);
    b.y = EditNumber(Edit("bullet_y_eidt"), kMaxShootOffset);
    b.delay = EditNumber(Edit("bullet_delay_eidt"), kMaxShootDelay);
    const COptionUI* x = Option(QStringLiteral("bullet_x_check"));
    const COptionUI* y = Option(QStringLiteral("bullet_y_check"));
    b.xLeft = x && x->IsSelected();
    b.yUp = y && y->IsSelected();
    const ShootFileResult result = m_files->StoreBullet(m_gun, m_bullet, b);
    // On failure, the outcome is reported and the view keeps its last drawing. On success, no
    // outcome is reported and the pattern is redrawn.
    if (result != ShootFileResult::Ok) {
        ReportFile(ShootAction::Store, result, "shoot_store_failed_text");
        return;
    }
    ShowPattern();
}

int CShootControlUI::Upload() {
    if (!m_files) return report::kNoReply;
    const std::vector<uint8_t> image = BuildShootImageFromFiles(*m_files);
    // Without an upload callback, the result counts as no reply. The result then picks the
    // message: done, no device, offline, or failed for any other code.
    const int result = m_upload ? m_upload(image) : report::kNoReply;
    const char* key = result == report::kOk                     ? "shoot_upload_done_text"
                      : result == report::kNoReply              ? "shoot_upload_no_device_text"
                      : result == report::kReceiverUnreachable ? "shoot_upload_offline_text"
                                                                : "shoot_upload_failed_text";
    // Every upload is reported, success included, unlike the file actions.
    Report(ShootAction::Upload, result == report::kOk, result, key);
    return result;
}

ShootFileResult CShootControlUI::Reset() {
    if (!m_files) return ShootFileResult::Unreadable;
    const ShootFileResult result = m_files->Reset(m_gun);
    ReportFile(ShootAction::Reset, result, "shoot_reset_failed_text");
    // The view and editors reload whatever the result, so they show what the files hold now.
    ShowPattern();
    ShowBullet();
    return result;
}

ShootFileResult CShootControlUI::Import(const std::string& source) {
    if (!m_files) return ShootFileResult::Unreadable;
    const ShootFileResult result = m_files->Import(m_gun, source);
    // A write failure during import gets the store message, and any other failure gets the import
    // message.
    ReportFile(ShootAction::Import, result,
               result == ShootFileResult::WriteFailed ? "shoot_store_failed_text"
                                                      : "shoot_import_failed_text");
    ShowPattern();
    ShowBullet();
    return result;
}

ShootFileResult CShootControlUI::Export(const std::string& target) {
    if (!m_files) return ShootFileResult::Unreadable;
    // Export changes nothing on screen, so nothing is redrawn.
    const ShootFileResult result = m_files->Export(m_gun, target);
    ReportFile(ShootAction::Export, result, "shoot_export_failed_text");
    return result;
}

void CShootControlUI::Report(ShootAction action, bool ok, int code, const char* messageKey) {
    // Without an outcome callback, reports are dropped.
    if (m_outcome) m_outcome({action, ok, code, QString::fromLatin1(messageKey)});
}

void CShootControlUI::ReportFile(ShootAction action, ShootFileResult result,
                                 const char* failedKey) {
    const bool ok = result == ShootFileResult::Ok;
    // Quiet file actions need no word when they work; their effect is on screen.
    Report(action, ok, static_cast<int>(result), ok ? "" : failedKey);
}
