/*
 * Sets up the shared test harness: one process-wide QApplication made on first use, a TestWnd
 * whose hooks record each notification and hand off to optional callbacks, mouse input through
 * QTest, and a polling wait. Open creates the window, waits until it is exposed and then for the
 * "windowinit" notification. Tests can therefore call Find and read layout as soon as it returns.
 * WaitFor keeps the event loop turning, and posted messages, relayouts and sends from other
 * threads all depend on that.
 */
#include "UiTestSupport.h"

#include <QElapsedTimer>

QApplication* EnsureApp() {
    // The function-local static builds the application once. The offscreen platform is used unless
    // QT_QPA_PLATFORM is already set. argc and argv are static because QApplication keeps
    // referring to them after its constructor.
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ui_library_test";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        CPaintManagerUI::SetResourcePath(TestSkinPath());
        return a;
    }();
    return app;
}

QString TestSkinPath() {
    return QString::fromUtf8(TARVIX_UI_TEST_SKIN);
}

void TestWnd::Notify(TNotifyUI& msg) {
    // A null sender is recorded with an empty name. The callback runs after the record is made, so
    // it sees its own notification in seen.
    seen.push_back(
        {msg.sType, msg.pSender ? msg.pSender->GetName() : QString(), msg.wParam, msg.lParam});
    if (onNotify) onNotify(msg);
    WindowImplBase::Notify(msg);
}

CControlUI* TestWnd::CreateControl(const QString& cls) {
    // Without a hook this returns nullptr, and the builder then tries the control factory.
    return onCreate ? onCreate(cls) : nullptr;
}

LRESULT TestWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    if (onMessage) return onMessage(uMsg, wParam, lParam, bHandled);
    // Reporting the message as unhandled lets the default handling run, for example closing on
    // WM_CLOSE.
    bHandled = false;
    return 0;
}

bool TestWnd::Open(int cx, int cy) {
    EnsureApp();
    if (!Create(static_cast<QWidget*>(nullptr), m_cls, UI_WNDSTYLE_FRAME, 0, 0, 0, cx, cy))
        return false;
    // Both sizes must be positive to resize; the default 0,0 keeps the skin's size.
    if (cx > 0 && cy > 0) GetHWND()->resize(cx, cy);
    if (!QTest::qWaitForWindowExposed(GetHWND())) return false;
    return WaitFor([this] { return Count(UINOTIFY_WINDOWINIT) > 0; });
}

int TestWnd::Count(const QString& type) const {
    int n = 0;
    for (const Seen& s : seen) n += s.type == type;
    return n;
}

// Returns the newest match. The pointer points into seen and becomes invalid when seen grows or is
// cleared.
const Seen* TestWnd::Last(const QString& type) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
        if (it->type == type) return &*it;
    return nullptr;
}

std::vector<QString> TestWnd::Types() const {
    std::vector<QString> out;
    for (const Seen& s : seen) out.push_back(s.type);
    return out;
}

static QPoint Centre(QWidget* w, QPoint local) {
    // Only x is checked: any negative x means the centre. For an 80x30 widget that is (39,14).
    return local.x() < 0 ? QRect(QPoint(0, 0), w->size()).center() : local;
}

void ClickAt(CControlUI* c, QPoint local, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(c, Qt::LeftButton, mods, Centre(c, local));
}

void DoubleClickAt(CControlUI* c, QPoint local) {
    const QPoint p = Centre(c, local);
    QTest::mouseClick(c, Qt::LeftButton, {}, p);
    QTest::mouseDClick(c, Qt::LeftButton, {}, p);
    // The second press ends with no release of its own: without one the button would stay
    // down for whatever runs next, and the control pushed and holding the pointer.
    QTest::mouseRelease(c, Qt::LeftButton, {}, p);
}

void PressAt(QWidget* w, QPoint local) {
    QTest::mousePress(w, Qt::LeftButton, {}, local);
}
void MoveTo(QWidget* w, QPoint local) {
    QTest::mouseMove(w, local);
}
void ReleaseAt(QWidget* w, QPoint local) {
    QTest::mouseRelease(w, Qt::LeftButton, {}, local);
}

// done is tested first, so a condition that already holds returns at once without running events.
// Each round then runs up to 20 ms of events and waits 5 ms.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// Fontconfig keeps a cache for the life of the process; sanitizer builds should not call that a
// leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    // Each suppression line has the form "leak:<library>", one line per rule.
    return "leak:libfontconfig.so\n";
}
