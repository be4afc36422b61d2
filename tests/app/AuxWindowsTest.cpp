// The message, about and skin windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPixmap>

#include "AppTestSupport.h"
#include "app/AuxWindows.h"
#include "platform/sys/Trace.h"
#include "ui/CControlUI.h"

namespace {

// Later schedules the lambda to run inside ShowMessage's modal loop. The lambda reads the window,
// then presses a button, and that press decides what ShowMessage returns.
TEST(MessageWindow, ButtonModesAndResults) {
    EnsureShellApp();
    struct Case {
        int mode;
        const char* press;
        int result;
        bool cancelShown;
    } cases[] = {
        {0, "closebtn", 0, false},  // a report can only be confirmed or closed; closing is 0
        {0, "confirm_btn", 1, false},
        {1, "cancel_btn", 0, true},
        {1, "confirm_btn", 1, true},
    };
    bool shotTaken = false;
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so the check fails if the lambda
        // never ran.
        bool cancelShown = !c.cancelShown;
        QString title, text;
        Later([&] {
            CMsgWnd* msg = OpenWindow<CMsgWnd>("MsgWnd");
            ASSERT_NE(msg, nullptr);
            CPaintManagerUI* pm = msg->GetPaintManager();
            cancelShown = pm->FindControl("cancel_btn")->IsVisible();
            title = pm->FindControl("MessageTitle")->GetText();
            text = pm->FindControl("MessageText")->GetText();
            // One picture is taken, from mode 1, where both buttons show.
            if (!shotTaken && c.mode == 1)
                shotTaken = msg->GetHWND()->grab().save(ShotPath("message_window.png"));
            pm->FindControl(c.press)->Activate();
        });
        // The empty title makes the window keep the skin's "Notice". The text id resolves to the
        // expected sentence.
        const int result =
            CMsgWnd::ShowMessage(nullptr, QString(), "message_text_22", 96, true, c.mode);
        EXPECT_EQ(result, c.result) << c.mode << " " << c.press;
        EXPECT_EQ(cancelShown, c.cancelShown) << c.mode;
        EXPECT_EQ(title, "Notice") << "an empty title keeps the skin's";
        EXPECT_EQ(text, "Restore the default settings?");
    }
    EXPECT_TRUE(shotTaken);
}

// 100 is not a scaling the window accepts. The test expects a trace line and a paint manager left
// at 96.
TEST(MessageWindow, UnknownScalingFallsBackTo96) {
    EnsureShellApp();
    bool traced = false;
    // The sink is cleared after ShowMessage so no later trace writes into the dead local flag.
    SetTraceSink(
        [&](std::string_view line) { traced = traced || line == "MSG_WND DPI SET ERROR"; });
    int managerDpi = 0;
    Later([&] {
        CMsgWnd* msg = OpenWindow<CMsgWnd>("MsgWnd");
        ASSERT_NE(msg, nullptr);
        managerDpi = msg->GetPaintManager()->GetDPI();
        // Close(1) ends the modal loop so ShowMessage returns.
        msg->Close(1);
    });
    CMsgWnd::ShowMessage(nullptr, "Title", "plain text", 100, false, 0);
    SetTraceSink({});
    EXPECT_TRUE(traced);
    EXPECT_EQ(managerDpi, 96);
}

TEST(AboutWindow, ShowsTheVersion) {
    EnsureShellApp();
    auto* about = new CAboutWnd;
    ASSERT_TRUE(about->Create(static_cast<QWidget*>(nullptr), "  ", WS_POPUP | WS_VISIBLE,
                              WS_EX_TOOLWINDOW));
    about->ShowVersion();
    CControlUI* version = about->GetPaintManager()->FindControl("software_ver_label");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetText(), "Version V0100");
    // Pending events run before the grab so the window has been painted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(about->GetHWND()->grab().save(ShotPath("about_window.png")));
    about->GetPaintManager()->FindControl("closebtn")->Activate();
    EXPECT_TRUE(PumpUntil([] { return OpenWindow<CAboutWnd>("AboutWnd") == nullptr; }));
}

TEST(SkinWindow, ResetAndColourReachTheReceiverAndOnlyImagesAreStored) {
    EnsureShellApp();
    QList<SkinChangedParam> seen;
    // The receiver is removed before the window closes, so no change reaches the local list after
    // the test.
    const int receiver =
        SkinObserver::Instance().AddReceiver([&](SkinChangedParam p) { seen.append(p); });
    OpenSkinWindow(nullptr, nullptr);
    CSkinFrame* frame = OpenWindow<CSkinFrame>("UISkinFrame");
    ASSERT_NE(frame, nullptr);
    CPaintManagerUI* pm = frame->GetPaintManager();
    EXPECT_TRUE(frame->GetHWND()->grab().save(ShotPath("skin_window.png")));

    // Reset sends one change with colourFlag false and the default image, and it writes that image
    // to the ini file.
    pm->FindControl("skin_reset")->Activate();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(seen[0].colourFlag);
    EXPECT_EQ(seen[0].image, "common/background.png");
    QFile ini(CSkinFrame::IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n");
    ini.close();

    // The colour page has to be opened before its button is pressed.
    pm->FindControl("skin_color")->Activate();  // the colour page
    CControlUI* colour = pm->FindControl("skin_color_btn");
    colour->Activate();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].colourFlag);
    // The colour sent is the background colour of the pressed button.
    EXPECT_EQ(seen[1].colour, colour->GetBkColor());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n")
        << "a colour choice is not stored";
    SkinObserver::Instance().RemoveReceiver(receiver);
    // Like a drop-down, it closes when it loses the focus.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(frame->GetHWND(), &deactivate);
    EXPECT_TRUE(PumpUntil([] { return OpenWindow<CSkinFrame>("UISkinFrame") == nullptr; }));
}

}  // namespace
