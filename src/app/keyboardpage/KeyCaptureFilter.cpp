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
    // Releases are swallowed too; a key without a scan code only has its press swallowed.
    if (type == QEvent::KeyPress) ReportPress(*static_cast<QKeyEvent*>(event));
    return true;
}
