// Windows: modal runs, messages across threads, filters, system commands, caption drag.
#include <gtest/gtest.h>

#include <QScreen>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "UiTestSupport.h"

namespace {

// The caption rectangle covers the top 40 pixels, the height of the caption label. Dragging there
// moves the window.
const char* kDialog = R"(<Window size="300,200" caption="0,0,0,40">
  <VerticalLayout name="root" bkcolor="#FF111318">
    <Label name="caption" height="40" text="Dialog"/>
    <HorizontalLayout>
      <Button name="ok" text="OK"/>
      <Button name="cancel" text="Cancel"/>
    </HorizontalLayout>
  </VerticalLayout></Window>)";

TEST(Window, ShowModalReturnsTheCodeGivenToClose) {
    EnsureApp();
    struct Case {
        const char* button;
        UINT expected;
    };
    // Each case closes through the click notification with 42 or 7, depending on the button's
    // name, and ShowModal must return that code.
    for (const Case& c : {Case{"ok", 42u}, Case{"cancel", 7u}}) {
        TestWnd dlg(kDialog, "MsgWnd");
        dlg.onNotify = [&](TNotifyUI& msg) {
            if (msg.sType != UINOTIFY_CLICK) return;
            dlg.Close(msg.pSender->GetName() == "ok" ? 42 : 7);
        };
        // Create is used instead of Open because ShowModal shows the window itself and blocks.
        ASSERT_TRUE(dlg.Create(static_cast<QWidget*>(nullptr), "dlg", UI_WNDSTYLE_DIALOG, 0));
        dlg.CenterWindow();
        // The user clicks once the dialog is up.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.GetHWND()));
            ClickAt(dlg.Find(c.button));
        });
        EXPECT_EQ(dlg.ShowModal(), c.expected);
        EXPECT_GE(dlg.Count("windowinit"), 1);
        EXPECT_TRUE(WaitFor([&] { return !dlg.IsWindow(); }));
    }
}

TEST(Window, CloseCanBeRefusedByTheCustomHandler) {
    EnsureApp();
    TestWnd wnd(kDialog);
    bool refuse = true;
    wnd.onMessage = [&](UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
        // While refuse is set, marking WM_CLOSE handled stops the default close. Once refuse is
        // cleared the second Close goes through.
        handled = m == WM_CLOSE && refuse;  // e.g. hide to the tray instead
        return 0;
    };
    ASSERT_TRUE(wnd.Open());
    wnd.Close(1);
    QTest::qWait(30);
    EXPECT_TRUE(wnd.IsWindow());
    refuse = false;
    wnd.Close(1);
    EXPECT_TRUE(WaitFor([&] { return !wnd.IsWindow(); }));
}

TEST(Window, SendFromWorkerThreadIsHandledOnTheInterfaceThreadAndWaitsForTheResult) {
    EnsureApp();
    TestWnd wnd(kDialog);
    std::atomic<bool> onUiThread{false};
    std::atomic<bool> handlerFinished{false};
    // The handler checks it runs on the interface thread and returns w + l, i.e. 40 + 2 = 42. The
    // 20 ms wait lets the test see whether the sender really blocks.
    wnd.onMessage = [&](UINT m, WPARAM w, LPARAM l, bool& handled) -> LRESULT {
        if (m != WM_USER + 50) return 0;
        handled = true;
        onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        QTest::qWait(20);  // the sender must still be waiting
        handlerFinished = true;
        return static_cast<LRESULT>(w) + l;
    };
    ASSERT_TRUE(wnd.Open());
    std::atomic<LRESULT> result{0};
    std::atomic<bool> finishedBeforeReturn{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = wnd.SendMessage(WM_USER + 50, 40, 2);
        finishedBeforeReturn = handlerFinished.load();
        done = true;
    });
    // The handler runs on this thread, so events must keep turning here before the join. Joining
    // first would leave the send waiting for good.
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_TRUE(onUiThread.load());
    EXPECT_TRUE(finishedBeforeReturn.load());
}

TEST(Window, PostedMessagesArriveInOrderAndFiltersComeFirst) {
    EnsureApp();
    TestWnd wnd(kDialog);
    std::vector<int> order;
    wnd.onMessage = [&](UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
        if (m == WM_USER + 1) {
            order.push_back(static_cast<int>(w));
            handled = true;
        }
        return 0;
    };
    struct Filter : IMessageFilterUI {
        int seen = 0;
        LRESULT MessageHandler(UINT m, WPARAM, LPARAM, bool& handled) override {
            if (m == WM_USER + 2) {
                ++seen;
                handled = true;
                return 99;
            }
            return 0;
        }
    } filter;
    ASSERT_TRUE(wnd.Open());
    wnd.GetPaintManager()->AddMessageFilter(&filter);
    for (int i = 0; i < 5; ++i) wnd.PostMessage(WM_USER + 1, i, 0);
    // The list is still empty right after posting, so PostMessage does not run the handler before
    // returning.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(WaitFor([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // The filter answers WM_USER + 2 with 99, and SendMessage returns that value.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 2), 99);
    EXPECT_EQ(filter.seen, 1);
    // filter is a local declared after wnd and is destroyed before it, so it is removed from the
    // manager first.
    wnd.GetPaintManager()->RemoveMessageFilter(&filter);
}

TEST(Window, SystemCommandsAndCaptionDrag) {
    EnsureApp();
    TestWnd wnd(kDialog);
    ASSERT_TRUE(wnd.Open());
    QWidget* host = wnd.GetHWND();
    wnd.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(WaitFor([&] { return host->isMaximized(); }));
    wnd.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return !host->isMaximized(); }));
    host->move(100, 100);
    const QPoint before = host->pos();
    CControlUI* caption = wnd.Find("caption");
    // The press at (20,20) lies inside the 40-pixel caption. Moving by 40,15 and releasing drags
    // the window.
    PressAt(caption, QPoint(20, 20));
    MoveTo(caption, QPoint(60, 35));
    ReleaseAt(caption, QPoint(60, 35));
    EXPECT_TRUE(WaitFor([&] { return host->pos() != before; }));
    // Buttons in the caption area stay buttons.
    wnd.seen.clear();
    ClickAt(wnd.Find("ok"));
    EXPECT_EQ(wnd.Count("click"), 1);
}

TEST(Window, WorkerSendToAWindowDestroyedBeforeHandlingDoesNotHang) {
    EnsureApp();
    // The window is made with new, so it can be deleted while the worker is still blocked in
    // SendMessage.
    auto* wnd = new TestWnd(kDialog);
    ASSERT_TRUE(wnd->Open());
    std::atomic<bool> sending{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        sending = true;
        wnd->SendMessage(WM_USER + 9);
        done = true;
    });
    while (!sending) QThread::yieldCurrentThread();
    // This thread does not run events during the sleep, so the queued send stays unhandled.
    QThread::msleep(150);  // the message is queued, the interface thread does not run it
    delete wnd;            // its pending sends are released with it
    // Deleting the window must free the blocked worker within 2 seconds.
    EXPECT_TRUE(WaitFor([&] { return done.load(); }, 2000));
    worker.join();
}

// A window made with new that deletes itself when it is gone, as the program's dialogs do.
class SelfDeletingWnd : public TestWnd {
public:
    using TestWnd::TestWnd;
    static inline int deleted = 0;
    ~SelfDeletingWnd() override { ++deleted; }

protected:
    // The window deletes itself here, so the test never deletes these windows.
    void OnFinalMessage() override { delete this; }
};

TEST(Window, ClosedWindowsLeaveNothingBehind) {
    EnsureApp();
    // The global window and paint-manager lists are counted before the loop. After 20 windows
    // open, close and delete themselves, both counts must be back where they started.
    const auto windows = CWindowWnd::GetWindows().size();
    const auto managers = CPaintManagerUI::GetPaintManagers().size();
    SelfDeletingWnd::deleted = 0;  // a repeated run counts afresh
    for (int i = 0; i < 20; ++i) {
        auto* wnd = new SelfDeletingWnd(kDialog);
        ASSERT_TRUE(wnd->Open());
        ClickAt(wnd->Find("ok"));  // focus and hover state on a control that is about to go
        wnd->Close(IDOK);
    }
    EXPECT_TRUE(WaitFor([&] { return SelfDeletingWnd::deleted == 20; }));
    EXPECT_EQ(CWindowWnd::GetWindows().size(), windows);
    EXPECT_EQ(CPaintManagerUI::GetPaintManagers().size(), managers);
}

TEST(Window, CentredOnTheScreenAndTheMessageLoopRunsUntilQuit) {
    EnsureApp();
    TestWnd wnd(kDialog);
    ASSERT_TRUE(wnd.Open());
    wnd.CenterWindow();
    const QRect screen = wnd.GetHWND()->screen()->availableGeometry();
    // A Manhattan distance of 2 allows for rounding when halving odd sizes.
    EXPECT_LE((wnd.GetHWND()->geometry().center() - screen.center()).manhattanLength(), 2);
    wnd.SetIcon("img/logo.svg");
    EXPECT_FALSE(wnd.GetHWND()->windowIcon().isNull());
    // The zero timer fires inside MessageLoop, and MessageLoop returns the code given to
    // QuitMessageLoop.
    QTimer::singleShot(0, [] { CPaintManagerUI::QuitMessageLoop(3); });
    EXPECT_EQ(CPaintManagerUI::MessageLoop(), 3);
}

}  // namespace
