#include "app/keyboardpage/KeyPressObserver.h"

#include <QKeyEvent>

bool KeyPressObserver::eventFilter(QObject* watched, QEvent* event) {
    // A press goes to the window first and then on to the focused widget and its parents:
    // the window's copy is the one that is there for every press.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        ReportPress(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}
