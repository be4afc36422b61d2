// Key presses drive the reactive lighting effects on the page's preview, as they drive them on
// the keyboard itself: the display-wide watcher while an X server is reachable, else the key
// events of this program's own windows. Nobody's typing is looked at unless a reactive effect
// is chosen and its preview is on screen.
#include <QCoreApplication>

#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/keyboardpage/KeyPressObserver.h"
#include "keyboard/CLightThread.h"
#include "keyboard/UiKeyOfScanCode.h"
#include "platform/input/CGlobalKeyWatcher.h"
#include "platform/sys/Trace.h"

void CTarvixKeyboardDevice::FollowKeyPresses(bool wanted) {
    // A watcher whose display connection went away has ended: it is started afresh (or the
    // program's own windows are watched instead) the next time presses are wanted.
    if (m_keyWatcher && !m_keyWatcher->Running()) StopKeyPresses();
    const bool following = m_keyWatcher || m_localKeys;
    if (wanted && !following)
        StartKeyPresses();
    else if (!wanted && following)
        StopKeyPresses();
}

void CTarvixKeyboardDevice::StartKeyPresses() {
    if (!m_light || m_keyWatcher || m_localKeys) return;
    // KeyPressed may be called from any thread; the light thread object outlives both sources
    // (StopKeyPresses runs first when the page goes).
    CLightThread* light = m_light.get();
    auto press = [light](ScanCode scan) {
        if (const auto key = UiKeyOfScanCode(scan.code, scan.extended)) light->KeyPressed(*key);
    };
    auto watcher = std::make_unique<CGlobalKeyWatcher>();
    if (watcher->Start(press)) {
        m_keyWatcher = std::move(watcher);
        return;
    }
    Trace("keyboard: key presses seen in this program's windows only");
    m_localKeys = std::make_unique<KeyPressObserver>(press);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(m_localKeys.get());
}

void CTarvixKeyboardDevice::StopKeyPresses() {
    if (m_keyWatcher) m_keyWatcher->Stop();
    m_keyWatcher.reset();
    // Removed from the application by its destructor.
    m_localKeys.reset();
}
