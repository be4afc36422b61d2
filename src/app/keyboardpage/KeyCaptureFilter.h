#pragma once
// Window-local key capture for the key-set panel's keyboard field: while the field has the
// focus every key press (Tab and Esc included) is taken from it and reported as a set-1 scan
// code, so the key is assigned rather than typed or acted on.
#include <QObject>
#include <functional>

#include "platform/input/EvdevScanCodes.h"

class KeyCaptureFilter : public QObject {
public:
    using Handler = std::function<void(ScanCode)>;
    explicit KeyCaptureFilter(Handler handler) : m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};
