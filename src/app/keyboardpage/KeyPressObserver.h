#pragma once
// Key presses in this program's own windows, for where no display-wide watcher can run: the
// presses are seen on their way and left to do what they always do. Installed on the
// application, it looks at each press once, where it reaches the window.
#include <QObject>
#include <functional>

#include "platform/input/EvdevScanCodes.h"

class KeyPressObserver : public QObject {
public:
    using Handler = std::function<void(ScanCode)>;
    explicit KeyPressObserver(Handler handler) : m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};
