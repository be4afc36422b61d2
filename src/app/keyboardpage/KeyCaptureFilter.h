#pragma once
// Window-local key capture for the key-set panel's keyboard field: while the field has the
// focus every key press (Tab and Esc included) is taken from it and reported as a set-1 scan
// code, so the key is assigned rather than typed or acted on.
#include "app/keyboardpage/ScanCodeFilter.h"

class KeyCaptureFilter : public ScanCodeFilter {
public:
    using ScanCodeFilter::ScanCodeFilter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
