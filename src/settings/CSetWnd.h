#pragma once
// The settings window ("SetWnd", skin "setwnd.xml"): the interface language and the update
// page. Opening it starts the update check on its update thread, one product at a time; the
// thread hands each answer to the interface thread, which changes the rows. Closing the window
// stops the thread (its request ends at once).
#include <QObject>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/sys/WorkerThread.h"
#include "settings/UpdateCheck.h"
#include "ui/WindowImplBase.h"

class CListUI;
class CComboUI;
class CUpdateInfoListItemUI;

class CSetWnd : public WindowImplBase {
public:
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 500;
    static constexpr UINT kMsgLanguage = 3089;
    static constexpr int kStopWaitMs = 100;

    CSetWnd(CWindowWnd* mainWnd, int languageIndex, std::vector<UpdateEntry> entries);
    ~CSetWnd() override;

    QString GetWindowClassName() const override { return QStringLiteral("SetWnd"); }
    QString GetSkinFile() override { return QStringLiteral("setwnd.xml"); }
    CControlUI* CreateControl(const QString& cls) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // The window's scaling: 48 to 192 in steps of 24; others give 96.
    void SetScaling(int dpi);
    // Opens the window over `mainWnd` and runs it modally. Anchored: its right edge 30 scaled
    // pixels inside the main window's and its top 60 below the main window's top; else centred.
    static void Open(CWindowWnd* mainWnd, int dpi, int languageIndex,
                     std::vector<UpdateEntry> entries, bool anchored);

    int PageState() const { return m_pageState; }
    bool CheckRunning() const { return m_workers[0].Running(); }
    int LanguageIndex() const { return m_languageIndex; }

protected:
    void OnFinalMessage() override;

private:
    void OnWindowInit();
    void FillLanguageList();
    void StartUpdateThread();
    void StopWorkers();
    void ShowPageState(int state);
    CUpdateInfoListItemUI* AddRow(const UpdateResult& result, const QString& name);
    void ShowResult(CUpdateInfoListItemUI* row, const UpdateResult& result, const QString& name);
    void TakeResult(const UpdateResult& result);
    void FinishCheck();
    void UpdateButtonFromTicks();
    void ConfirmUpdate();
    bool AnyRowBusy() const;
    void SetEnabledVisible(const char* name, bool on);
    CControlUI* Find(const char* name) const;
    QString DisplayName(const UpdateEntry& entry) const;

    CWindowWnd* m_pMainWnd;
    int m_languageIndex;
    int m_scaling = 96;
    std::vector<UpdateEntry> m_entries;
    std::vector<UpdateResult> m_results;
    std::vector<CUpdateInfoListItemUI*> m_rows;
    QString m_lastCheckDate;
    int m_pageState = -1;
    CListUI* m_pUpdateList = nullptr;
    CComboUI* m_pLanguageList = nullptr;
    std::array<WorkerThread, 3> m_workers;
    std::atomic<bool> m_cancel{false};
    bool m_bStarted = false;
    bool m_bWasMaximized = false;
    // Lives on the interface thread: work the update thread hands over goes through it.
    std::unique_ptr<QObject> m_postTarget = std::make_unique<QObject>();
};
