#pragma once
// The main window: device switcher, device pages and power panels, the tray icon and its menu,
// the device watcher, and the dispatch of every notification and message to the current device.
#include <QList>
#include <QPointer>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "device/CDeviceDiscovery.h"
#include "profile/AudioStyleSet.h"
#include "ui/CTrayIcon.h"
#include "ui/WindowImplBase.h"

class CTarvixUSBDevice;
class CDeviceOptionUI;
class CMpDevicePowerUI;
class CTabLayoutUI;
class CContainerUI;
class CMenuWnd;
class AudioRecorderLink;
class CTarvixKeyboardDevice;
class IpcConnection;
class CSyncLightingThread;
class IpcHandlerTable;
struct IpcCopyData;
struct UpdateEntry;
class CDeviceHook;

class CMainWnd : public WindowImplBase, public IDiscoverySink {
public:
    static constexpr int kWorkerSlots = 20;
    static constexpr int kWatcherSlot = 0;
    static constexpr int kRecorderSlot = 1;
    static constexpr int kSyncLightingSlot = 8;

    CMainWnd();
    ~CMainWnd() override;

    QString GetWindowClassName() const override { return QStringLiteral("MainWnd"); }
    QString GetSkinFile() override { return QStringLiteral("XML_MAIN"); }
    CControlUI* CreateControl(const QString& cls) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Discovery, on the watcher thread: handed to the interface thread and waited for.
    void OnDeviceArrived(int slot) override;
    void OnDeviceRemoved(int slot) override;
    void OnFirstPassDone() override;

    UINT InstanceMessage() const { return m_uInstanceMsg; }
    // Operations other parts of the program call.
    CTarvixUSBDevice* GetCurrentDevice() const;
    int ConnectedCount(int* firstVisible = nullptr) const;
    void CloseAuxWindows();
    void SetLightingHandOver(bool on);
    void SetActive(bool on);
    void SelectPrevious();
    void SelectNext();
    void OpenAboutWindow();
    // Settings: the language index (-1 before the first is applied), the settings window.
    int LanguageIndex() const { return m_nLanguage; }
    int ReadSavedLanguage() const;
    // Applies language `index` to every window; with save, the choice is kept in the settings
    // file. False when it is already the current one or not in the list.
    bool ApplyLanguage(int index, bool save);
    void OpenSettingsWindow(bool anchored);
    std::vector<UpdateEntry> UpdateEntries() const;
    bool IsAwake() const { return m_bAwake; }
    int Scaling() const { return m_nScaling; }
    // Whether closing the window ends the message loop (the program); tests that close a
    // window and go on say no.
    void SetQuitOnClose(bool quit) { m_bQuitOnClose = quit; }

    // Messages between programs (MainWndIpc.cpp). The window answers on `bus` with `table`
    // (both outlive the window): registered names become this window's messages, handled
    // behind the same gates. Without a bus nothing reaches the window from outside.
    void AttachIpc(IpcConnection* bus, IpcHandlerTable* table);
    // Copy-data records of identifier `id`, exactly `size` bytes, reach WM_COPYDATA (lParam:
    // the const IpcCopyData*); the window's result 0 refuses one.
    void AcceptCopyData(uint64_t id, int size);
    int LightingControlFlag() const { return m_nLightingControl; }
    bool GameEffectRunning() const { return m_pGameDevice != nullptr; }
    // "deng_same_mode": every connected device takes the current device's lighting
    // (MainWndSync.cpp).
    void StartSynchronisedLighting();
    CSyncLightingThread* SyncLightingThread() const { return m_sync.get(); }

    // Test seams: the discovery's slot table while a 3090/3091 is handled.
    const std::vector<DeviceInterfaceEntry>& Slots() const;

protected:
    void OnFinalMessage() override;

private:
    // Start-up and shutdown.
    void OnWindowInit();
    void LayoutPass();
    void BringForward(WPARAM wParam, LPARAM lParam);
    void Shutdown();
    void OnTrayIcon(LPARAM mouseMessage);
    void OpenTrayMenu();
    void MarkDevicesHidden(bool hidden);
    void UpdateNoDeviceLink();
    // Dispatch.
    void OnClick(TNotifyUI& msg);
    void OnSelectChanged(TNotifyUI& msg);
    void OnMenuCommand(const QString& name);
    // Device list.
    void CreateStartPages();
    CTarvixUSBDevice* CreatePage(int slot);
    void DeviceArrived(int slot);
    void DeviceRemoved(int slot);
    void Attach(int slot);
    void Detach(int slot);
    void SwitchOver(int slot);
    int IdentityOfSlot(int slot) const;
    CTarvixUSBDevice* FindDevice(int identityRow) const;
    bool PartnerClaimed(int slot) const;
    CDeviceOptionUI* EntryAt(int index) const;
    int EntryCount() const;
    void ShowEntry(int index, bool visible, bool select);
    void HideEntry(int index);
    void OnDeviceOnline(int index, int state);
    void ShowOfflineNotice(int index, bool offline);
    void OnDeviceSelectChanged();
    // Every entry's resting preview runs again at once (its page may be seen now).
    void WakePreviews();
    // Asks, device by device (or for `only`), whether edits still waiting for a device are to
    // be saved to it or discarded.
    void AskAboutUnsavedChanges(CTarvixUSBDevice* only);
    // Timer 1055: the current device goes to the profile its panel's combo shows.
    void SwitchCurrentDeviceProfile();
    QList<CTarvixUSBDevice*> AllDevices() const;
    // Registered messages (MainWndIpc.cpp): those that pass while asleep, the gated ones.
    bool HandleOpenMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool HandleGatedMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void BroadcastLightingControl();
    void SetLightingControlFlag(int flag);
    void OnLightingRequest(WPARAM wParam, LPARAM lParam);
    void AnswerToolQuery();
    void OnGameEvent(int kind, int effect);
    void OnGameEffectEnd();
    void RebuildFonts(const QStringList& faces);
    void ReloadPageTexts();
    // The device lists as the synchronisation thread sees them, and each light control's
    // multi-device flag (MainWndSync.cpp).
    void PublishSyncLists();
    void ShowMultiDevice(bool on);

    struct WorkerSlot {
        bool used = false;
    };
    // The sound recorder program (MainWndRecorder.cpp).
    void StartRecorderLink();
    void WatchRecorderSoon();
    void RegisterWithRecorder();
    void StopRecorderLink();
    void OpenMusicWindow();
    bool OnRecorderSlider(TNotifyUI& msg);
    CTarvixKeyboardDevice* FirstKeyboard() const;
    std::unique_ptr<AudioRecorderLink> m_recorder;
    AudioStyleSet m_audioStyles;
    bool m_bMusicOpen = false;

    std::array<WorkerSlot, kWorkerSlots> m_workers{};
    std::unique_ptr<CDeviceDiscovery> m_discovery;
    std::unique_ptr<CSyncLightingThread> m_sync;
    // The input hook of macro recording and single-key capture.
    std::unique_ptr<CDeviceHook> m_hook;
    std::atomic<bool> m_bStopping{false};

    CTrayIcon m_tray;
    QPointer<QWidget> m_trayMenu;
    UINT m_uInstanceMsg = 0;
    UINT m_uUpdateProgressMsg = 0, m_uLightingAnnounceMsg = 0, m_uLightingRequestMsg = 0,
         m_uToolQueryMsg = 0;
    UINT m_uGameMsg[4] = {};
    IpcConnection* m_pIpc = nullptr;
    IpcHandlerTable* m_pIpcTable = nullptr;
    // The device a game effect shows on until timer 1066 (null: none runs).
    CTarvixUSBDevice* m_pGameDevice = nullptr;
    CControlUI* m_pCaption[9] = {};
    QList<CTarvixUSBDevice*> m_mice, m_keyboards, m_mousepads, m_headsets;
    QList<CMpDevicePowerUI*> m_powerPanels;
    std::vector<DeviceInterfaceEntry> m_catalogue;
    CContainerUI* m_pSwitcher = nullptr;
    CTabLayoutUI* m_pPages = nullptr;
    CTabLayoutUI* m_pPowers = nullptr;
    QWidget* m_aboutWnd = nullptr;
    int m_nLastSelected = -1;
    int m_nOfflineNoticeEntry = -1;
    int m_nLastType = 0;
    int m_nLastRole = 0;
    int m_nScaling = 96;
    int m_nLightingControl = 1;
    bool m_bDisplayChanged = false;
    bool m_bActive = false;
    bool m_bHover = false;
    bool m_bInitialised = false;
    bool m_bAwake = true;
    bool m_bShutDown = false;
    int m_skinReceiver = 0;
    bool m_bQuitOnClose = true;
    int m_nLanguage = -1;
    bool m_setWnd = false;
};
