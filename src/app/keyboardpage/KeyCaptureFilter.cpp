#include "app/keyboardpage/KeyCaptureFilter.h"

#include <QKeyEvent>

bool KeyCaptureFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // Claim every key, so no shortcut of the window runs instead.
        event->accept();
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && !key->isAutoRepeat() && m_handler) {
        // The native scan code is the XKB key code (X11 and Wayland alike); a platform that
        // reports none only has the press swallowed.
        if (const auto scan = ScanCodeOfXKey(key->nativeScanCode())) m_handler(*scan);
    }
    return true;
}
