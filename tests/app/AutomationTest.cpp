// The automation service over a real session bus: an action that opens a modal window answers
// once that window is open, and the caller can then act on it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTimer>
#include <atomic>
#include <thread>

#include "AppTestSupport.h"
#include "app/AuxWindows.h"
#include "platform/ipc/AutomationService.h"

namespace {

// Lists the class names of windows that have a native widget and are visible. Windows with no
// widget or a hidden one are left out, so the caller sees only what is on screen.
QStringList OpenWindowClasses() {
    QStringList names;
    for (CWindowWnd* w : CWindowWnd::GetWindows())
        if (w->GetHWND() && w->GetHWND()->isVisible()) names << w->GetWindowClassName();
    return names;
}

// Click asks a question in a message window, as many of the program's actions do.
class AskingTarget : public IAutomationTarget {
public:
    QStringList Windows() override { return OpenWindowClasses(); }
    // ShowMessage runs a modal loop and returns only when the message window closes. Until then,
    // returned stays false and answer stays -1. Mode 1 is the mode that shows a cancel button.
    bool Click(const QString&, const QString&) override {
        answer = CMsgWnd::ShowMessage(nullptr, QString(), "message_text_22", 96, true, 1);
        returned = true;
        return true;
    }
    bool SetChecked(const QString&, const QString&, bool) override { return false; }
    bool Select(const QString&, const QString&, int) override { return false; }
    bool SetValue(const QString&, const QString&, int) override { return false; }
    bool SetText(const QString&, const QString&, const QString&) override { return false; }
    bool Notify(const QString&, const QString&, const QString&, int) override { return false; }
    QVariantMap Control(const QString&, const QString&) override { return {}; }
    bool Screenshot(const QString&, const QString&) override { return false; }
    // The pump's predicate reads this flag to learn that the modal call has come back.
    std::atomic<bool> returned{false};
    int answer = -1;
};

TEST(AutomationService, ModalWindowIsOpenWhenTheClickAnswers) {
    EnsureShellApp();
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    AskingTarget target;
    AutomationService service(&target);
    // Registration has to succeed before the client thread starts, or its calls would have no
    // destination.
    ASSERT_TRUE(service.Register());

    std::atomic<bool> clientDone{false};
    bool clicked = false;
    QStringList windowsAfterClick;
    // The client uses its own thread and its own named connection because its calls block. The
    // main thread must stay free to dispatch the incoming Click and run the modal loop that Click
    // opens.
    std::thread client([&] {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                            QStringLiteral("automation-client"));
        {
            QDBusInterface automation(QStringLiteral("org.tarvix.Automation"),
                                      QStringLiteral("/org/tarvix/Automation"),
                                      QStringLiteral("org.tarvix.Automation1"), bus);
            // If no reply comes, the call fails after 15 s, well inside the 30 s pump, so clicked
            // stays false.
            automation.setTimeout(15000);
            QDBusReply<bool> click =
                automation.call(QStringLiteral("Click"), QString(), QStringLiteral("x"));
            clicked = click.isValid() && click.value();
            // This is asked after the Click reply but while the message is still open, because the
            // confirm timer waits for clientDone. So MsgWnd should be listed.
            QDBusReply<QStringList> windows = automation.call(QStringLiteral("Windows"));
            if (windows.isValid()) windowsAfterClick = windows.value();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("automation-client"));
        clientDone = true;
    });
    // Once the caller has its answers, the user confirms the question.
    QTimer confirm;
    // Every 20 ms, once the client has finished, each open MsgWnd is closed with result 1.
    // ShowMessage returns that 1 into answer.
    QObject::connect(&confirm, &QTimer::timeout, [&] {
        if (!clientDone) return;
        for (CWindowWnd* w : CWindowWnd::GetWindows())
            if (w->GetWindowClassName() == QLatin1String("MsgWnd") && w->GetHWND()) w->Close(1);
    });
    confirm.start(20);
    // returned can only turn true after the confirm closes the message, and that waits for
    // clientDone.
    const bool finished = PumpUntil([&] { return target.returned && clientDone; }, 30000);
    // The thread is joined before any ASSERT can return early, since destroying a joinable
    // std::thread terminates the program.
    client.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(windowsAfterClick.contains("MsgWnd")) << windowsAfterClick.join(",").toStdString();
    EXPECT_EQ(target.answer, 1);
}

}  // namespace
