/*
 * Starts the program: creates the Qt application, loads the bundled fonts, claims the
 * single-instance rule, points both resource loaders at the skin folder, registers the control
 * classes, then builds the main window and runs the message loop until it is told to quit. Order
 * matters: the skin path and control registration come before the main window is created, because
 * creating it loads a skin that names those controls. The window gets the instance's IPC
 * connection and handler table, and `instance` is declared before `mainWnd`, so it outlives the
 * window. Teardown releases automation, then the window, then the fonts in reverse order of
 * loading.
 */
#include "app/AppStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <memory>

#include "app/AutomationTarget.h"
#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/macropanel/CMacroControlUI.h"
#include "app/CTarvixUSBDevice.h"
#include "app/MainMessages.h"
#include "app/SessionEndSignals.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/mousepage/CTarvixMouseDevice.h"
#include "app/padpage/CTarvixHS6533Device.h"
#include "app/padpage/CTarvixMousePadDevice.h"
#include "app/padpage/HeadsetControls.h"
#include "app/profilepanel/CDeviceProfileUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "controls/PageBinding.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/SleepWatcher.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"

namespace {

// Private fonts from Font/ beside the program; a missing one is skipped.
QList<int> LoadPrivateFonts() {
    static const char* const kFonts[] = {"Font/Simplified_Chinese.ttf", "Font/Predator-Regular.otf",
                                         "Font/NotoSansThai-Regular.ttf",
                                         "Font/NotoSansCJKtc-Regular.otf"};
    QList<int> ids;
    const QString folder = QString::fromStdString(ProgramFolder());
    for (const char* name : kFonts) {
        QFile file(folder + QString::fromLatin1(name));
        // A missing or unreadable file is skipped without a trace; the font is read into memory
        // and registered from that data rather than from its path.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        // A negative id means Qt rejected the data. Only accepted ids are kept, so the removal
        // loop at the end touches only fonts that were really registered.
        if (id >= 0) ids.append(id);
    }
    return ids;
}

}  // namespace

// The shared controls are registered first, then the application's own. Each is registered under
// the name string that skin XML uses for its element.
void RegisterAppControls() {
    RegisterCustomControls();
    CControlFactory* factory = CControlFactory::GetInstance();
    factory->Regist<CDeviceOptionUI>(QStringLiteral("DeviceOption"));
    factory->Regist<CMpDevicePowerUI>(QStringLiteral("MpDevicePower"));
    factory->Regist<CTarvixUSBDevice>(QStringLiteral("TarvixUSBDevice"));
    factory->Regist<CTarvixKeyboardDevice>(QStringLiteral("TarvixKeyboardDevice"));
    factory->Regist<CTarvixMouseDevice>(QStringLiteral("TarvixMouseDevice"));
    factory->Regist<CTarvixMousePadDevice>(QStringLiteral("TarvixMousePadDevice"));
    factory->Regist<CTarvixHS6533Device>(QStringLiteral("TarvixHS6533Device"));
    factory->Regist<CMagicControlUI>(QStringLiteral("MagicControl"));
    factory->Regist<CVoice6533ControlUI>(QStringLiteral("Voice6533Control"));
    factory->Regist<CKeySetControlUI>(QStringLiteral("KeySetControl"));
    factory->Regist<CMacroControlUI>(QStringLiteral("MacroControl"));
    factory->Regist<CDeviceProfileUI>(QStringLiteral("DeviceProfile"));
}

int RunApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    // Closing every window does not end the process; it ends only when the message loop quits, for
    // example through the session-end handler below.
    app.setQuitOnLastWindowClosed(false);
    const QList<int> fonts = LoadPrivateFonts();

    SingleInstance instance;
    const SingleInstance::Outcome claim = instance.Claim();
    // When another instance already runs, this one exits with code 0 before loading any skin or
    // window.
    if (claim == SingleInstance::Outcome::AnotherRuns) {
        Trace("another instance runs; it was asked to come forward");
        return 0;
    }
    // A failed check does not block start-up: the program goes on as if it were the only instance.
    if (claim == SingleInstance::Outcome::Failed)
        Trace("single instance: the rule could not be checked");

    const QString skin = QString::fromStdString(ProgramFolder()) + QStringLiteral("skin/");
    CPaintManagerUI::SetResourcePath(skin);
    // The paint manager and the resource manager each keep their own path, so both are set to the
    // same skin folder before res.xml is loaded from it.
    CResourceManager::GetInstance()->SetResourcePath(skin);
    CResourceManager::GetInstance()->LoadResource(QStringLiteral("res.xml"));
    RegisterAppControls();

    auto mainWnd = std::make_unique<CMainWnd>();
    CMainWnd* wnd = mainWnd.get();
    wnd->AttachIpc(instance.Connection(), &instance.Handlers());
    // Suspend and resume are posted as WM_POWERBROADCAST messages, so the window handles them in
    // its message loop the same way as its other messages.
    SleepWatcher sleep([wnd](bool start) {
        wnd->PostMessage(WM_POWERBROADCAST, start ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC, 0);
    });
    // If the window cannot be created, the program ends with code 0 without entering the loop.
    if (!wnd->Create(static_cast<QWidget*>(nullptr), QStringLiteral("ZEKO  Q90 三模机械键盘"),
                     WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0,
                     0, 0, 800, 572))
        return 0;
    wnd->CenterWindow();

    AutomationTarget target(wnd);
    std::unique_ptr<AutomationService> automation;
    // The automation service exists only when requested. A refused registration is only traced,
    // and the program runs on without it.
    if (AutomationService::Requested()) {
        automation = std::make_unique<AutomationService>(&target);
        if (!automation->Register()) Trace("automation: the session bus refused the service");
    }

    // Logout or a terminal's Ctrl+C ends the program as its own "exit" would.
    SessionEndSignals sessionEnd([] { CPaintManagerUI::QuitMessageLoop(0); });
    // This call blocks until QuitMessageLoop is called.
    CPaintManagerUI::MessageLoop();
    // Automation goes first because it acts through `target`, which refers to the window destroyed
    // on the next line.
    automation.reset();
    mainWnd.reset();
    for (auto it = fonts.crbegin(); it != fonts.crend(); ++it)
        QFontDatabase::removeApplicationFont(*it);
    return 0;
}
