/*
 * Sets up one offscreen QApplication per test process. Before construction, it points the
 * program's data, config and device folders into a temporary folder that lasts as long as the
 * process. It then loads the skin resources and English language and registers the program's
 * controls. PumpUntil and Later let tests drive the event loop.
 */
#include "AppTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AppStartup.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"

QString TempFolder() {
    // Static, so the folder lives until the process exits and every call returns the same path.
    static QTemporaryDir dir;
    return dir.path();
}

QApplication* EnsureShellApp() {
    // Later calls reuse the existing application and skip the whole setup.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
    // The environment must be set before QApplication is constructed to take effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString temp = TempFolder();
    QDir().mkpath(temp + "/vhid");
    qputenv("TARVIX_VHID_DIR", (temp + "/vhid").toUtf8());
    qputenv("XDG_DATA_HOME", (temp + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (temp + "/config").toUtf8());
    // Static because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "app_shell_test";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    CPaintManagerUI::SetResourcePath(TARVIX_APP_SKIN);
    CResourceManager::GetInstance()->SetResourcePath(TARVIX_APP_SKIN);
    CResourceManager::GetInstance()->LoadResource("res.xml");
    CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
    RegisterAppControls();
    QDir().mkpath(TARVIX_APP_SHOT_DIR);
    return app;
}

QString ShotPath(const QString& file) {
    return QStringLiteral(TARVIX_APP_SHOT_DIR) + file;
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The timeout is checked only between passes, and each pass processes events for up to 20
        // ms.
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Later(std::function<void()> action) {
    QTimer::singleShot(0, std::move(action));
}
