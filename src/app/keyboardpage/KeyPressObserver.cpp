#include "app/keyboardpage/KeyPressObserver.h"

#include <QKeyEvent>

bool KeyPressObserver::eventFilter(QObject* watched, QEvent* event) {
    // A press goes to the window first and then on to the focused widget and its parents:
    // the window's copy is the one that is there for every press.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The native scan code is the XKB key code (X11 and Wayland alike).
        if (!key->isAutoRepeat() && m_handler)
            if (const auto scan = ScanCodeOfXKey(key->nativeScanCode())) m_handler(*scan);
    }
    return QObject::eventFilter(watched, event);
}
