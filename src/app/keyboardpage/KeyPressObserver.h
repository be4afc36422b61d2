#pragma once
// Key presses in this program's own windows, for where no display-wide watcher can run: the
// presses are seen on their way and left to do what they always do. Installed on the
// application, it looks at each press once, where it reaches the window.
#include "app/keyboardpage/ScanCodeFilter.h"

class KeyPressObserver : public ScanCodeFilter {
public:
    using ScanCodeFilter::ScanCodeFilter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
