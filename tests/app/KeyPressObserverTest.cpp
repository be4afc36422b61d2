// Where no display-wide key watcher runs, the program's own windows report key presses to the
// lighting preview: each press once, repeats left out, and the press still does its usual work.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWindow>
#include <vector>

#include "AppTestSupport.h"
#include "app/keyboardpage/KeyPressObserver.h"

namespace {

class CountingWindow : public QWindow {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

TEST(KeyPressObserver, EachPressInAWindowIsSeenOnceAndStillDelivered) {
    QApplication* app = EnsureShellApp();
    std::vector<ScanCode> seen;
    KeyPressObserver observer([&](ScanCode scan) { seen.push_back(scan); });
    app->installEventFilter(&observer);
    CountingWindow window;
    QObject widgetLike;

    auto send = [](QObject* to, QEvent::Type type, quint32 xKeyCode, bool repeat = false) {
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, xKeyCode, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(to, &event);
    };
    send(&window, QEvent::KeyPress, 38);      // A
    send(&widgetLike, QEvent::KeyPress, 38);  // the same press passed on inside the window
    send(&window, QEvent::KeyPress, 38, true);
    send(&window, QEvent::KeyRelease, 38);
    send(&window, QEvent::KeyPress, 113);  // Left: extended
    send(&window, QEvent::KeyPress, 0);    // no native code: nothing to report

    EXPECT_EQ(seen, (std::vector<ScanCode>{{0x1E, false}, {0x4B, true}}));
    EXPECT_EQ(window.presses, 4) << "every press still reaches the window";
    app->removeEventFilter(&observer);
}

}  // namespace
