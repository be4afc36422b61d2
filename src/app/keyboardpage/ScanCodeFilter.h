#pragma once
// What the keyboard page's key event filters share: a handler that takes key presses as set-1
// scan codes, and the step from a Qt key press to one.
#include <QKeyEvent>
#include <QObject>
#include <functional>

#include "platform/input/EvdevScanCodes.h"

class ScanCodeFilter : public QObject {
public:
    using Handler = std::function<void(ScanCode)>;
    explicit ScanCodeFilter(Handler handler) : m_handler(std::move(handler)) {}

protected:
    // A press (not its auto-repeats) goes to the handler. The native scan code is the XKB key
    // code (X11 and Wayland alike); a platform that reports none reports nothing.
    void ReportPress(const QKeyEvent& key) const {
        if (key.isAutoRepeat() || !m_handler) return;
        if (const auto scan = ScanCodeOfXKey(key.nativeScanCode())) m_handler(*scan);
    }

private:
    Handler m_handler;
};
