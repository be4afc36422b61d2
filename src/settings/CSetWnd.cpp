/*
 * Runs a settings popup with a language choice and an update check for each given entry. Open
 * creates the window, places it, and shows it modally; OnFinalMessage deletes it. On window init
 * the language list is filled, the last check date is read or set to today, and StartUpdateThread
 * adds one row per entry. It then starts a worker that calls CheckForUpdate for each entry and
 * posts each result back through m_postTarget. TakeResult updates that row; FinishCheck then
 * enables ticks on the rows that can be updated and shows the page state.
 */
#include "settings/CSetWnd.h"

#include <QWidget>

#include "controls/CUpdateInfoListItemUI.h"
#include "platform/sys/ConfigFile.h"
#include "platform/sys/Trace.h"
#include "settings/LanguageList.h"
#include "settings/UpdateTimeFile.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CProgressUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

namespace {

// Timer id for advancing the progress ring; ShowPageState sets it while checking and kills it
// otherwise, and HandleCustomMessage handles its ticks.
constexpr UINT kTimerRing = 1;
constexpr int kRowHeight = 40;
// A row status outside the ones AnyRowBusy and FinishCheck test, so a row still being checked
// neither blocks closing nor gets a tick box.
constexpr int kRowChecking = -1;
// Indexed by page state; ShowPageState's bound of 0..4 matches these five entries.
const char* const kPageTexts[] = {"GetUpdateInfoText", "HaveUpdateInfoText", "NoUpdateInfoText",
                                  "ISUpdateINGText", "UpdateIsLastText"};

// Control names are compared without regard to ASCII case.
bool NameIs(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

}  // namespace

CSetWnd::CSetWnd(CWindowWnd* mainWnd, int languageIndex, std::vector<UpdateEntry> entries)
    : m_pMainWnd(mainWnd), m_languageIndex(languageIndex), m_entries(std::move(entries)) {}

// Workers stop first so none posts into m_postTarget while it is being reset; Qt drops queued
// functor calls whose context object is gone.
CSetWnd::~CSetWnd() {
    StopWorkers();
    m_postTarget.reset();
    DestroyHostNow();
}

CControlUI* CSetWnd::CreateControl(const QString&) {
    return nullptr;
}

// FindControl is not const, so the const lookup casts the manager.
CControlUI* CSetWnd::Find(const char* name) const {
    return const_cast<CPaintManagerUI&>(m_pm).FindControl(QString::fromLatin1(name));
}

void CSetWnd::InitWindow() {
    m_pUpdateList = dynamic_cast<CListUI*>(Find("device_update_list_info"));
    m_pLanguageList = dynamic_cast<CComboUI*>(Find("Language_combox_info"));
    ResizeClient(kWidth, kHeight);
}

void CSetWnd::SetScaling(int dpi) {
    // Only these DPI values are accepted; any other, such as 110, is traced and replaced by 96.
    static const int kSteps[] = {48, 72, 96, 120, 144, 168, 192};
    bool known = false;
    for (int s : kSteps) known = known || s == dpi;
    if (!known) {
        Trace("SET_WND DPI SET ERROR");
        dpi = 96;
    }
    m_scaling = dpi;
    m_pm.SetDPI(dpi);
}

void CSetWnd::Open(CWindowWnd* mainWnd, int dpi, int languageIndex,
                   std::vector<UpdateEntry> entries, bool anchored) {
    // The window owns itself: it is deleted here if Create fails, otherwise OnFinalMessage deletes
    // it.
    auto* wnd = new CSetWnd(mainWnd, languageIndex, std::move(entries));
    if (!wnd->Create(mainWnd, QStringLiteral("SetWnd"), WS_POPUP | WS_CLIPCHILDREN,
                     WS_EX_TOOLWINDOW, 0, 0, kWidth, kHeight)) {
        delete wnd;
        return;
    }
    wnd->SetScaling(dpi);
    QWidget* host = wnd->GetHWND();
    QWidget* main = mainWnd ? mainWnd->GetHWND() : nullptr;
    // Anchored, its right edge sits 30 px (scaled) inside the main frame's right edge and 60 px
    // below its top. At DPI 144 the scale is 1.5, so the offsets become 45 and 90.
    if (anchored && main && main->isVisible()) {
        const double scale = wnd->m_scaling / 96.0;
        const QRect frame = main->frameGeometry();
        host->move(frame.right() + 1 - qRound(30 * scale) - host->width(),
                   frame.top() + qRound(60 * scale));
    } else {
        wnd->CenterWindow();
    }
    wnd->ShowModal();
}

void CSetWnd::OnFinalMessage() {
    delete this;
}

void CSetWnd::FillLanguageList() {
    if (!m_pLanguageList) return;
    for (const LanguageEntry& l : ReadLanguageList(LanguageListPath()))
        m_pLanguageList->AddItem(QString::fromStdString(l.text));
    // The stored index is applied only if the list file yielded that many languages.
    if (m_languageIndex >= 0 && m_languageIndex < m_pLanguageList->GetCount())
        m_pLanguageList->SelectItem(m_languageIndex, false, false);
}

void CSetWnd::OnWindowInit() {
    // Guards against a second "windowinit", which would add languages and start a check again.
    if (m_bStarted) return;
    m_bStarted = true;
    FillLanguageList();
    const std::string timeFile = UpdateTimeFilePath();
    m_lastCheckDate = QString::fromStdString(ReadLastCheckDate(timeFile));
    // A missing date is replaced by today and saved, so the up-to-date text has a date to append.
    if (m_lastCheckDate.isEmpty()) {
        const std::string today = TodayText();
        WriteLastCheckDate(timeFile, today);
        m_lastCheckDate = QString::fromStdString(today);
    }
    StartUpdateThread();
}

QString CSetWnd::DisplayName(const UpdateEntry& entry) const {
    // Entries with model code "ALL" are shown as "AP" rather than by their display name.
    return QString::fromStdString(entry.modelCode == "ALL" ? std::string("AP") : entry.displayName);
}

void CSetWnd::StartUpdateThread() {
    ShowPageState(kPageChecking);
    m_results.clear();
    m_rows.clear();
    if (m_pUpdateList) m_pUpdateList->RemoveAll();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Builds the row's starting values from the entry without a reply; only its status is then
        // replaced.
        UpdateResult r = InterpretReply(m_entries[i], static_cast<int>(i), false, 0, {});
        // Until its answer comes a row says it is being checked (not "up to date"); the state
        // stays outside the list's states, so it keeps nobody from closing the window.
        r.status = kRowChecking;
        m_results.push_back(r);
        m_rows.push_back(AddRow(r, DisplayName(m_entries[i])));
    }
    // Cleared before starting so a cancel left by an earlier stop does not end the new check.
    m_cancel = false;
    // The worker gets its own copy of the entries and reads nothing of m_entries across threads.
    const std::vector<UpdateEntry> entries = m_entries;
    QObject* target = m_postTarget.get();
    m_workers[0].Start([this, entries, target](SyncEvent& stop) {
        // The settings file is read when the check starts, so a server set meanwhile counts.
        const UpdateServerConfig server = ReadUpdateServerConfig(ConfigFilePath());
        for (size_t i = 0; i < entries.size(); ++i) {
            // Stop is tested before and after each check, so a result that finishes after a stop
            // is dropped rather than posted.
            if (stop.IsSet() || m_cancel.load()) return;
            const UpdateResult r = CheckForUpdate(entries[i], static_cast<int>(i), server, &m_cancel);
            if (stop.IsSet() || m_cancel.load()) return;
            // The queued call runs TakeResult on the thread of target, where the rows may be
            // touched.
            QMetaObject::invokeMethod(target, [this, r] { TakeResult(r); }, Qt::QueuedConnection);
        }
        // Posted after every result, and the queue keeps order, so FinishCheck runs after the last
        // TakeResult; a stopped worker returns early and never posts it.
        QMetaObject::invokeMethod(target, [this] { FinishCheck(); }, Qt::QueuedConnection);
    });
}

void CSetWnd::StopWorkers() {
    for (WorkerThread& w : m_workers) {
        // The callback sets m_cancel, which the worker loop polls, and the wait lasts at most
        // kStopWaitMs.
        const auto outcome = w.Stop(kStopWaitMs, [this] { m_cancel = true; });
        if (outcome == WorkerThread::StopOutcome::Ended)
            Trace("所有对象处于激发状态\n");
        else if (outcome == WorkerThread::StopOutcome::TimedOut)
            Trace("所有对象处于非激发状态，超时\n");
    }
}

CUpdateInfoListItemUI* CSetWnd::AddRow(const UpdateResult& result, const QString& name) {
    if (!m_pUpdateList) return nullptr;
    CDialogBuilder builder;
    // This window is passed to the builder; a failed row yields nullptr in m_rows, and every loop
    // over the rows skips it.
    CControlUI* made = builder.Create(
        QStringLiteral("XML/CustomControlXML/device_Update_list_item.xml"), QString(), this, &m_pm);
    auto* row = dynamic_cast<CUpdateInfoListItemUI*>(made);
    // A control of another type is deleted rather than added.
    if (!row) {
        delete made;
        return nullptr;
    }
    row->SetFixedHeight(kRowHeight);
    m_pUpdateList->Add(row);
    ShowResult(row, result, name);
    // The tick stays off until FinishCheck decides whether the row can be updated.
    row->SetCheckEnabled(false);
    return row;
}

void CSetWnd::ShowResult(CUpdateInfoListItemUI* row, const UpdateResult& result,
                         const QString& name) {
    if (!row) return;
    row->SetProductName(name);
    // An up-to-date row shows no server version.
    row->SetServerVersion(result.status == kRowUpToDate
                              ? QString()
                              : QString::fromStdString(result.serverVersionText));
    row->SetCurrentVersion(QString::fromStdString(result.currentVersionText));
    row->SetState(result.status);
    // Rows still being checked replace their status text with the "checking" resource id.
    if (result.status == kRowChecking)
        if (CControlUI* status = m_pm.FindSubControlByName(row, QStringLiteral("update_status_text"))) {
            status->SetResourceText(true);
            status->SetText(QStringLiteral("update_row_checking_text"));
        }
    row->SetUserData(QString::fromStdString(result.path));
}

void CSetWnd::TakeResult(const UpdateResult& result) {
    const size_t i = static_cast<size_t>(result.row);
    // Guards against a result whose row index lies outside this check's rows.
    if (i >= m_results.size()) return;
    m_results[i] = result;
    ShowResult(m_rows[i], result, DisplayName(m_entries[i]));
    // The file's date is renewed on every answer, but m_lastCheckDate is not, so the page keeps
    // showing the date read when the window opened.
    WriteLastCheckDate(UpdateTimeFilePath(), TodayText());
}

void CSetWnd::FinishCheck() {
    bool anyEnabled = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        CUpdateInfoListItemUI* row = m_rows[i];
        if (!row) continue;
        const int state = row->GetState();
        // States 1 and 2 are the ones ConfirmUpdate acts on; those rows start ticked, and the
        // update button appears if there is any.
        if (state == 1 || state == 2) {
            row->SetCheckEnabled(true);
            row->SetChecked(true);
            anyEnabled = true;
        } else {
            row->SetCheckEnabled(false);
        }
    }
    SetEnabledVisible("update_fw_and_ap", anyEnabled);
    ShowPageState(PageStateOf(m_results));
}

void CSetWnd::SetEnabledVisible(const char* name, bool on) {
    if (CControlUI* c = Find(name)) {
        c->SetVisible(on);
        c->SetEnabled(on);
    }
}

void CSetWnd::ShowPageState(int state) {
    // Any other state is ignored, which keeps the kPageTexts index in range.
    if (state < 0 || state > 4) return;
    m_pageState = state;
    const bool checking = state == kPageChecking;
    if (CControlUI* ring = Find("update_status_ring")) ring->SetVisible(checking);
    if (CControlUI* image = Find("update_status_image")) {
        image->SetVisible(!checking);
        // The image's user data names one picture per state: "<base>_<state>.svg".
        const QString base = image->GetUserData();
        // For example, base "img/status" with state 2 gives "img/status_2.svg".
        if (!base.isEmpty()) image->SetBkImage(QStringLiteral("%1_%2.svg").arg(base).arg(state));
    }
    if (checking)
        SetTimer(kTimerRing, 40);
    else
        KillTimer(kTimerRing);
    if (CControlUI* text = Find("Update_Status_text")) {
        const QString id = QString::fromLatin1(kPageTexts[state]);
        // The up-to-date text is looked up now and the date appended, so it is set as plain text;
        // kMsgLanguage calls this again to redo it in a new language.
        if (state == kPageUpToDate) {
            // The date follows the text of the current language.
            text->SetResourceText(false);
            text->SetText(CResourceManager::GetInstance()->GetText(id) + m_lastCheckDate);
        } else {
            text->SetResourceText(true);
            text->SetText(id);
        }
    }
    if (state == kPageUpToDate && m_pMainWnd) m_pMainWnd->SendMessage(3094, 0, 0);
}

bool CSetWnd::AnyRowBusy() const {
    // Rows waiting for a download (3) keep nothing open: nothing here downloads.
    for (const CUpdateInfoListItemUI* row : m_rows) {
        if (!row) continue;
        const int s = row->GetState();
        // States 0, 4, 5 and 6 veto closing in HandleCustomMessage.
        if (s == 0 || s == 4 || s == 5 || s == 6) return true;
    }
    return false;
}

void CSetWnd::UpdateButtonFromTicks() {
    bool ticked = false;
    for (CUpdateInfoListItemUI* row : m_rows)
        if (row && row->GetCheckOption() && row->GetCheckOption()->IsSelected()) ticked = true;
    SetEnabledVisible("update_fw_and_ap", ticked);
}

void CSetWnd::ConfirmUpdate() {
    for (CUpdateInfoListItemUI* row : m_rows) {
        if (!row) continue;
        const int s = row->GetState();
        // Ticked rows in states 1 or 2 go to kRowDownloadWait; unticked ones lose their tick box.
        if (s != 1 && s != 2) continue;
        if (row->GetCheckOption() && row->GetCheckOption()->IsSelected())
            row->SetState(kRowDownloadWait);
        else
            row->SetCheckEnabled(false);
    }
    // The button is disabled so the same rows are not confirmed twice, and the first tab is shown
    // again.
    if (CControlUI* c = Find("update_fw_and_ap")) c->SetEnabled(false);
    if (auto* tab = dynamic_cast<CTabLayoutUI*>(Find("get_update_tab_layout"))) tab->SelectItem(0);
}

void CSetWnd::Notify(TNotifyUI& msg) {
    const QString& type = msg.sType;
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (type == QLatin1String("windowinit")) {
        OnWindowInit();
    } else if (type == QLatin1String("click") && msg.pSender) {
        // Workers are stopped before closing so none keeps posting results to a closing window.
        if (NameIs(name, "closebtn") || NameIs(name, "laterbtn")) {
            StopWorkers();
            Close(IDCANCEL);
        } else if (NameIs(name, "minbtn")) {
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (NameIs(name, "maxbtn")) {
            SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        } else if (NameIs(name, "restorebtn")) {
            SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        } else if (NameIs(name, "update_fw_and_ap")) {
            if (auto* tab = dynamic_cast<CTabLayoutUI*>(Find("get_update_tab_layout")))
                tab->SelectItem(1);
        } else if (NameIs(name, "update_OK_btn")) {
            ConfirmUpdate();
        } else if (NameIs(name, "update_back_btn")) {
            if (auto* tab = dynamic_cast<CTabLayoutUI*>(Find("get_update_tab_layout")))
                tab->SelectItem(0);
        } else if (NameIs(name, "set_in_update_wnd_btn")) {
            if (CControlUI* tip = Find("update_tishi_layout")) tip->SetVisible(false);
            ResizeClient(kWidth, kHeight);
        }
    } else if (type == QLatin1String("itemselect") && msg.pSender &&
               msg.pSender == m_pLanguageList) {
        const int index = m_pLanguageList->GetCurSel();
        // A change is passed to the main window only when an item is selected.
        if (m_pMainWnd && index >= 0) {
            m_languageIndex = index;
            m_pMainWnd->SendMessage(kMsgLanguage, static_cast<WPARAM>(index), 0);
        }
    } else if (type == QLatin1String("selectchanged") && NameIs(name, "check_name_select")) {
        UpdateButtonFromTicks();
    }
    // Every notification also reaches the base class, including those handled above.
    WindowImplBase::Notify(msg);
}

LRESULT CSetWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    bHandled = false;
    switch (uMsg) {
        case WM_CLOSE:
            // A busy row keeps the window open; otherwise workers are stopped and the message is
            // left unhandled, so the default close goes ahead.
            if (AnyRowBusy()) {
                bHandled = true;  // a row in progress keeps the window
                return 0;
            }
            StopWorkers();
            return 0;
        case WM_TIMER:
            if (wParam == kTimerRing) {
                if (auto* ring = dynamic_cast<CProgressUI*>(Find("update_status_ring"))) {
                    const int span = ring->GetMaxValue() - ring->GetMinValue();
                    // Advances by a 24th of the span and wraps. With min 0 and max 240 the step is
                    // 10, so 235 becomes 245 % 241 = 4.
                    ring->SetValue(ring->GetMinValue() + (ring->GetValue() + span / 24) % (span + 1));
                }
                bHandled = true;
            }
            return 0;
        case WM_DPICHANGED:
            // The new DPI is taken from the low 16 bits of wParam.
            m_pm.SetDPI(static_cast<int>(wParam & 0xFFFF));
            m_pm.ResetDPIAssets();
            bHandled = true;
            return 0;
        case WM_SYSCOMMAND: {
            // The maximised state is compared before and after the default handling, so the max
            // and restore buttons are swapped only on a real change.
            const bool was = GetHWND() && GetHWND()->isMaximized();
            LRESULT r = CWindowWnd::HandleMessage(uMsg, wParam, 0);
            const bool now = GetHWND() && GetHWND()->isMaximized();
            if (was != now) {
                if (CControlUI* c = Find("maxbtn")) c->SetVisible(!now);
                if (CControlUI* c = Find("restorebtn")) c->SetVisible(now);
            }
            bHandled = true;
            return r;
        }
        case kMsgLanguage:
            // The up-to-date text is built by hand, so it is redone before the resource texts
            // reload.
            if (m_pageState == kPageUpToDate) ShowPageState(kPageUpToDate);
            m_pm.ReloadText();
            m_pm.Invalidate();
            return 0;
        default:
            return 0;
    }
}
