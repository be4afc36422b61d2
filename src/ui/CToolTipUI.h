#pragma once
// The program's tooltips: a dark rounded panel with light text in the font and at the scale of
// the window it belongs to. The desktop's own tooltip knows neither the skin nor the window's
// scale, so it showed light and small over a dark window at 150 %.
#include <QPoint>
#include <QString>

class CControlUI;
class QWidget;

class CToolTipUI {
public:
    // Shows `text` for `owner` near `globalPos` (an empty text hides the tip). It goes when the
    // pointer leaves the owner, on a click, a key or a wheel turn, or after a while.
    static void Show(CControlUI* owner, const QPoint& globalPos, const QString& text);
    static void Hide();
    // The tip's window while one shows, else null.
    static QWidget* Shown();
};
