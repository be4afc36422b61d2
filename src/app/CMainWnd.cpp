/*
 * Starts up, lays out and shuts down the main window, and handles the tray icon. The constructor
 * creates the input hook, the instance message and the lighting thread. InitWindow loads texts,
 * the skin receiver, the caption buttons and the tray icon. OnWindowInit then runs once: it finds
 * the switcher and page tabs, starts the device watcher, the recorder link and the lighting
 * thread, marks the worker slots in use, and arms the layout timer. Shutdown stops these in a
 * fixed order. A flag guards it, so both the destructor and OnFinalMessage may call it.
 */
#include "app/CMainWnd.h"

#include "app/CDeviceHook.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLocale>
#include <QScreen>
#include <thread>

#include "app/AuxWindows.h"
#include "app/CDeviceOptionUI.h"
#include "app/CTarvixUSBDevice.h"
#include "app/MainMessages.h"
#include "app/recorder/AudioRecorderLink.h"
#include "app/SyncLightingThread.h"
#include "controls/CMpDevicePowerUI.h"
#include "platform/ipc/IpcHandlerTable.h"
#include "platform/ipc/RegisteredMessages.h"
#include "platform/sys/Trace.h"
#include "ui/CMenuWnd.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

namespace {
const char* const kCaptionNames[9] = {"closebtn", "maxbtn",       "restorebtn",
                                      "minbtn",   "skinbtn",      "gamemodebtn",
                                      "cloudbtn", "smarteyesbtn", "setbtn"};
}  // namespace

CMainWnd::CMainWnd()
    : m_hook(std::make_unique<CDeviceHook>()),
      m_uInstanceMsg(RegisterTarvixMessage(QString::fromUtf8(kInstanceMessageName))) {
    AttachIpc(nullptr, nullptr);  // the message numbers; the bus comes with AttachIpc
    m_sync = std::make_unique<CSyncLightingThread>();
}

// Shutdown runs first so the worker threads and entry timers have stopped before the handler table
// and device lists go. The tray menu is deleted only if its QPointer still holds it.
CMainWnd::~CMainWnd() {
    Shutdown();
    if (m_pIpcTable) m_pIpcTable->Clear();  // its handlers point here
    SkinObserver::Instance().RemoveReceiver(m_skinReceiver);
    if (m_trayMenu) delete m_trayMenu;
    // The pages belong to the control tree; only our lists of them go.
    m_mice.clear();
    m_mousepads.clear();
    m_keyboards.clear();
    m_headsets.clear();
    m_powerPanels.clear();
    DestroyHostNow();
}

// Returns null for every class name, so this window adds no control classes of its own.
CControlUI* CMainWnd::CreateControl(const QString&) {
    return nullptr;
}

void CMainWnd::InitWindow() {
    Trace("InitWindow");
    CResourceManager* resources = CResourceManager::GetInstance();
    resources->LoadLanguage(QStringLiteral("lan_cn.xml"));
    // Until the language choice is stored, the desktop's language picks the texts.
    if (QLocale::system().language() != QLocale::Chinese)
        resources->LoadLanguage(QStringLiteral("lan_en.xml"));
    // A colour skin sets the background colour and clears the image; an image skin sets the image
    // with colour 0.
    m_skinReceiver = SkinObserver::Instance().AddReceiver([this](SkinChangedParam p) {
        CControlUI* root = m_pm.FindControl(QStringLiteral("root"));
        if (!root) return;
        root->SetBkColor(p.colourFlag ? p.colour : 0);
        root->SetBkImage(p.colourFlag ? QString() : p.image);
    });
    // The nine names match kCaptionNames; a name the skin lacks leaves its slot null.
    for (int i = 0; i < 9; ++i)
        m_pCaption[i] = m_pm.FindControl(QString::fromLatin1(kCaptionNames[i]));
    SetIcon(QStringLiteral("common/logo.png"));
    // A changed screen lays the window out again, as a display change does.
    for (QScreen* screen : QGuiApplication::screens())
        QObject::connect(screen, &QScreen::geometryChanged, GetHWND(),
                         [this] { PostMessage(WM_DISPLAYCHANGE, 0, 0); });
    m_tray.CreateTrayIcon(this, QStringLiteral("common/logo.png"),
                          resources->GetText(QStringLiteral("app_title_text")));
}

// m_bInitialised is set only at the end, so a second call does nothing.
void CMainWnd::OnWindowInit() {
    if (m_bInitialised) return;
    m_catalogue = InterfaceCatalogue();
    m_pSwitcher =
        dynamic_cast<CContainerUI*>(m_pm.FindControl(QStringLiteral("device_select_layout")));
    m_pPages = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(QStringLiteral("device_switch")));
    m_pPowers =
        dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(QStringLiteral("device_power_switch")));
    // Other programs learn that this program drives the lighting.
    BroadcastLightingControl();
    // Restored, not chosen: nothing is written until the user picks a language.
    ApplyLanguage(ReadSavedLanguage(), false);
    CreateStartPages();
    UpdateNoDeviceLink();
    // The window stays hidden; the tray icon or the instance message shows it.
    ShowWindow(false);
    // Slot 0: the device watcher, 1 the recorder's watchdog, 8 synchronised lighting.
    m_discovery = std::make_unique<CDeviceDiscovery>(this);
    // The watcher slot is marked used only if Start succeeded. The lighting slot is marked used
    // unconditionally, so Shutdown always stops that thread.
    m_workers[kWatcherSlot].used = m_discovery->Start();
    StartRecorderLink();
    m_sync->Start();
    m_workers[kSyncLightingSlot].used = true;
    SetTimer(kTimerLayout, 100);
    m_bInitialised = true;
}

void CMainWnd::LayoutPass() {
    QWidget* host = GetHWND();
    if (!host) return;
    const bool wasShown = host->isVisible() && !host->isMinimized();
    QScreen* screen = host->screen() ? host->screen() : QApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect();
    // A screen wider than 1500 and taller than 960 gives 144, anything else 96. For example,
    // 1920x1080 gives 144, 1600x900 gives 96 (its height is 960 or less), and no screen (empty
    // rect) gives 96.
    m_nScaling = full.width() > 1500 && full.height() > 960 ? 144 : 96;
    // Sizing at 96 makes 1000x640 the unscaled client size before the real scaling is set.
    CPaintManagerUI::SetAllDPI(96);
    ResizeClient(1000, 640);
    CPaintManagerUI::SetAllDPI(m_nScaling);
    CenterWindow();
    // The window returns to the shown state it had before the pass, so a layout pass never reveals
    // a hidden window.
    ShowWindow(wasShown, false);
}

void CMainWnd::UpdateNoDeviceLink() {
    if (CControlUI* link = m_pm.FindControl(QStringLiteral("No_device_Link")))
        link->SetVisible(ConnectedCount() == 0);
}

// Only mice and keyboards are told; showing also wakes every entry's resting preview.
void CMainWnd::MarkDevicesHidden(bool hidden) {
    for (CTarvixUSBDevice* d : m_mice) d->SetWindowHidden(hidden);
    for (CTarvixUSBDevice* d : m_keyboards) d->SetWindowHidden(hidden);
    if (!hidden) WakePreviews();
}

void CMainWnd::WakePreviews() {
    for (int i = 0; i < EntryCount(); ++i)
        if (CDeviceOptionUI* entry = EntryAt(i)) entry->WakePreview();
}

void CMainWnd::BringForward(WPARAM wParam, LPARAM lParam) {
    TraceF("instance message %u, %lx %lx", m_uInstanceMsg, static_cast<unsigned long>(wParam),
           static_cast<long>(lParam));
    UpdateNoDeviceLink();
    MarkDevicesHidden(false);
    QWidget* host = GetHWND();
    if (!host) return;
    // A minimised window is restored before it is shown.
    if (host->isMinimized()) host->showNormal();
    ShowWindow(true, true);
}

void CMainWnd::OnTrayIcon(LPARAM mouseMessage) {
    QWidget* host = GetHWND();
    if (!host) return;
    if (mouseMessage == WM_LBUTTONUP) {
        UpdateNoDeviceLink();
        CloseAuxWindows();
        // A visible, unminimised window is hidden. Otherwise the window is laid out for its
        // current screen and then shown, restored from minimised.
        if (host->isVisible() && !host->isMinimized()) {
            ShowWindow(false);
            MarkDevicesHidden(true);
        } else {
            LayoutPass();
            host->showNormal();
            ShowWindow(true, true);
            MarkDevicesHidden(false);
            m_pm.NeedUpdate();
        }
    } else if (mouseMessage == WM_RBUTTONUP) {
        // The right button only arms kTimerTrayMenu for 10 ms; no menu opens here.
        SetTimer(kTimerTrayMenu, 10);
    }
}

void CMainWnd::OpenTrayMenu() {
    // The QPointer is null if the earlier menu has already gone, so at most one tray menu exists.
    if (m_trayMenu) delete m_trayMenu;
    CMenuWnd* menu = CMenuWnd::CreateMenu(this, QStringLiteral("menu.xml"), QCursor::pos());
    m_trayMenu = menu ? menu->GetHWND() : nullptr;
}

void CMainWnd::CloseAuxWindows() {
    // The settings, colour picker and music windows come with their own features.
    for (CWindowWnd* w : CWindowWnd::GetWindows()) {
        if (w == this) continue;
        const QString cls = w->GetWindowClassName();
        // These four classes get WM_CLOSE with IDCANCEL; every other window, this one included,
        // stays open.
        if (cls == QLatin1String("AboutWnd") || cls == QLatin1String("SetWnd") ||
            cls == QLatin1String("ColorSelectWnd") || cls == QLatin1String("MusicWnd"))
            w->SendMessage(WM_CLOSE, IDCANCEL, 0);
    }
}

QList<CTarvixUSBDevice*> CMainWnd::AllDevices() const {
    return m_mice + m_mousepads + m_keyboards + m_headsets;
}

void CMainWnd::SetLightingHandOver(bool on) {
    // The headset too: its LEDs are handed over with the others'.
    for (CTarvixUSBDevice* d : m_mice + m_mousepads + m_keyboards + m_headsets)
        d->SetLightingControl(on);
}

// Headsets are not included here, unlike SetLightingHandOver.
void CMainWnd::SetActive(bool on) {
    for (CTarvixUSBDevice* d : m_mice + m_mousepads + m_keyboards) d->SetWindowActive(on);
}

// Runs once. The window is hidden, then the recorder link, the input hook, the worker slots, and
// last each device's entry timers and threads are stopped.
void CMainWnd::Shutdown() {
    if (m_bShutDown) return;
    m_bShutDown = true;
    Trace("shutdown");
    ShowWindow(false);
    StopRecorderLink();
    m_bStopping.store(true);
    if (m_hook) m_hook->StopHook();
    for (int slot = 0; slot < kWorkerSlots; ++slot) {
        if (!m_workers[slot].used) continue;
        if (slot == kWatcherSlot && m_discovery) {
            // The watcher may be waiting for this thread to take a 3090/3091; keep taking
            // messages (they are ignored now) while it ends, or both would wait forever.
            std::atomic<bool> ended{false};
            // The stopper captures by reference, so it is joined before ended and the lambda's
            // captures leave scope.
            std::thread stopper([&] {
                m_discovery->Stop();
                ended.store(true);
            });
            QElapsedTimer clock;
            clock.start();
            bool reported = false;
            // The wait has no limit; after 1000 ms it traces once and keeps pumping events every
            // 10 ms until the watcher ends.
            while (!ended.load()) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
                if (!reported && clock.elapsed() > 1000) {
                    Trace("worker slot 0: the device watcher did not end within 1000 ms");
                    reported = true;
                }
            }
            stopper.join();
        }
        if (slot == kSyncLightingSlot && m_sync) m_sync->Stop();
        m_workers[slot].used = false;
    }
    for (CTarvixUSBDevice* d : AllDevices()) {
        // The entry's timers stop before the device's threads, so no further tick reaches a
        // stopped device.
        if (CDeviceOptionUI* entry = d->Entry()) entry->StopTimers();
        d->Core().StopAllThreads();
    }
}

void CMainWnd::OnFinalMessage() {
    Shutdown();
    m_tray.DeleteTrayIcon();
    // The message loop ends only when SetQuitOnClose left this true (the default).
    if (m_bQuitOnClose) CPaintManagerUI::QuitMessageLoop(0);
}

const std::vector<DeviceInterfaceEntry>& CMainWnd::Slots() const {
    // The static empty table keeps the returned reference valid when no discovery exists yet.
    static const std::vector<DeviceInterfaceEntry> none;
    return m_discovery ? m_discovery->Slots() : none;
}
