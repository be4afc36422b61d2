// Texts that fit where they are drawn, and the window library's scale reaching what it opens:
// the misfit finder against the pixels it speaks for, width groups, the tooltip, the colour
// palette's hue marker at the ends of its bar, and windows opened after a scale change.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <algorithm>

#include "UiTestSupport.h"
#include "ui/CToolTipUI.h"

namespace {

// Wraps a skin fragment in a window whose default font is 13-pixel Noto Sans and whose dark root
// has a 10-pixel inset. size fills %1 and body fills %2.
QString Window(const QString& body, const QString& size = "400,120") {
    return QString(R"(<Window size="%1"><Font id="0" name="Noto Sans" size="13" default="true"/>
        <VerticalLayout name="root" bkcolor="#FF14171C" inset="10,10,10,10">%2</VerticalLayout>
        </Window>)")
        .arg(size, body);
}

// Lit pixels: text drawn light on the dark skin.
int LitPixels(const QImage& image) {
    // Counts pixels whose grey level is above 90: light text counts, the dark skin background is
    // meant not to.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) > 90;
    return n;
}

// Each case opens a window around a control named "t" and checks whether FindTextMisfits reports
// anything.
TEST(TextFit, FindsTextsTheirRoomCuts) {
    EnsureApp();
    struct Case {
        const char* what;
        const char* skin;
        // The cases show these rules. A height of 8 is too low for the 13-pixel font. An ellipsis
        // still counts as a misfit. A row narrower than its label cuts it. A radio mark takes room
        // from the text unless autocalcwidth measures both. A combo is judged by its longest item.
        // A label scrolled below the fold is not reported.
        bool fits;
    } cases[] = {
        {"room to spare", R"(<Label name="t" width="200" height="24" text="Brightness"/>)", true},
        {"too narrow", R"(<Label name="t" width="40" height="24" text="Brightness"/>)", false},
        {"too low", R"(<Label name="t" width="200" height="8" text="Brightness"/>)", false},
        {"padding eats the room",
         R"(<Label name="t" width="90" height="24" textpadding="30,0,0,0" text="Brightness"/>)",
         false},
        {"width from the text", R"(<Label name="t" autocalcwidth="true" height="24"
             text="Brightness and speed"/>)",
         true},
        {"shortened with an ellipsis",
         R"(<Label name="t" width="40" height="24" endellipsis="true" text="Brightness"/>)", false},
        {"wraps into its height", R"(<Text name="t" width="120" height="60"
             text="Colours cycle through the spectrum."/>)",
         true},
        {"wraps past its height", R"(<Text name="t" width="120" height="20"
             text="Colours cycle through the spectrum."/>)",
         false},
        {"cut by its row", R"(<HorizontalLayout width="60" height="24">
             <Label name="t" width="120" text="Brightness"/></HorizontalLayout>)",
         false},
        {"radio mark beside the text", R"(<Option name="t" width="100" height="24"
             indicator="radio" text="Anticlockwise"/>)",
         false},
        {"radio mark and text measured together", R"(<Option name="t" autocalcwidth="true"
             height="24" indicator="radio" text="Anticlockwise"/>)",
         true},
        {"a combo item longer than the box", R"(<Combo name="t" width="120" height="28"
             textpadding="10,0,30,0"><ListLabelElement text="Wave"/>
             <ListLabelElement text="Breathing in every colour"/></Combo>)",
         false},
        {"below the fold of a scrolling column", R"(<VerticalLayout height="40" vscrollbar="true">
             <Control height="60"/><Label name="t" height="24" text="Brightness"/>
             </VerticalLayout>)",
         true},
    };
    // Each case gets a fresh window, so no layout or scale carries over from the case before.
    for (const Case& c : cases) {
        TestWnd wnd(Window(QString::fromUtf8(c.skin)));
        ASSERT_TRUE(wnd.Open()) << c.what;
        const QList<TextMisfit> misfits = FindTextMisfits(wnd.GetPaintManager()->GetRoot());
        EXPECT_EQ(misfits.isEmpty(), c.fits)
            << c.what << ": " << (misfits.isEmpty() ? "" : qPrintable(misfits[0].Describe()));
        // Any misfit reported must be the control "t", so the layouts and controls around it must
        // not be blamed.
        for (const TextMisfit& m : misfits) EXPECT_EQ(m.control->GetName(), "t") << c.what;
    }
}

// What the finder calls a fit keeps every pixel of the text: the label drawn in the tightest
// room the finder accepts shows as many lit pixels as the same text drawn with room around it.
TEST(TextFit, AFitKeepsEveryPixel) {
    EnsureApp();
    for (int dpi : {96, 144}) {
        for (const char* text : {"Gypsy jig", "Anticlockwise", "自定义效果", "Ägg, fjäll"}) {
            // The label sizes itself to its text, and the stretching Control after it takes the
            // rest of the row. This leaves the label exactly the room the finder has to accept.
            TestWnd wnd(Window(QString(R"(<HorizontalLayout height="40">
                <Label name="t" autocalcwidth="true" height="18" textcolor="#FFFFFFFF" text="%1"/>
                <Control/></HorizontalLayout>)")
                                   .arg(QString::fromUtf8(text))));
            ASSERT_TRUE(wnd.Open());
            CPaintManagerUI* pm = wnd.GetPaintManager();
            // The scale changes after Open. processEvents lets the relayout and repaint run before
            // the grab.
            pm->SetDPI(dpi);
            QCoreApplication::processEvents();
            CControlUI* label = wnd.Find("t");
            // The text must count as a fit first; otherwise equal pixel counts would prove
            // nothing.
            ASSERT_TRUE(FindTextMisfits(pm->GetRoot()).isEmpty()) << text << " at " << dpi;
            const QImage window = wnd.GetHWND()->grab().toImage();
            // The label's rectangle is widened by 20 on each side, so any glyph pixels drawn past
            // its edges are still counted.
            const int shown = LitPixels(window.copy(label->GetPos().adjusted(-20, -20, 20, 20)));
            // A reference image: the same text, in the manager's default font at the current
            // scale, with 40 pixels of the skin's background on every side and no clipping.
            QImage free(label->width() + 80, label->height() + 80, QImage::Format_RGB32);
            free.fill(0xFF14171C);
            QPainter p(&free);
            p.setFont(pm->GetFont(-1));
            p.setPen(Qt::white);
            p.drawText(QRect(40, 40, label->width(), label->height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QString::fromUtf8(text));
            p.end();
            // Equal counts mean drawing the label inside its own bounds lost no lit pixel.
            EXPECT_EQ(shown, LitPixels(free)) << text << " at " << dpi;
        }
    }
}

TEST(TextFit, AWidthGroupTakesItsWidestTextInEveryLanguageAndScale) {
    EnsureApp();
    TestWnd wnd(Window(R"(
        <HorizontalLayout height="24"><Label name="a" widthgroup="g" text="Speed"/><Slider/></HorizontalLayout>
        <HorizontalLayout height="24"><Label name="b" widthgroup="g" text="Custom effect"/><Slider/></HorizontalLayout>)"));
    ASSERT_TRUE(wnd.Open());
    CControlUI* a = wnd.Find("a");
    CControlUI* b = wnd.Find("b");
    // Both labels share widthgroup "g", so they take the width of the wider text, "Custom effect".
    EXPECT_EQ(a->width(), b->width()) << "the column lines up";
    EXPECT_TRUE(FindTextMisfits(wnd.GetPaintManager()->GetRoot()).isEmpty());
    const int before = a->width();
    // Shortening the widest member narrows the whole group.
    b->SetText("Effect");  // a shorter text in another language narrows the column
    QCoreApplication::processEvents();
    EXPECT_LT(a->width(), before);
    EXPECT_EQ(a->width(), b->width());
    wnd.GetPaintManager()->SetDPI(144);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FindTextMisfits(wnd.GetPaintManager()->GetRoot()).isEmpty());
    // The scale is library-wide, and windows opened later take it up (see the Scaling test).
    // Resetting it keeps the next tests at 96.
    CPaintManagerUI::SetAllDPI(96);
}

TEST(ToolTip, DarkRoundedInTheWindowsFontAndScale) {
    EnsureApp();
    TestWnd wnd(Window(R"(<Button name="b" height="30" text="Skin" tooltip="Change the background"/>)"));
    ASSERT_TRUE(wnd.Open());
    wnd.GetPaintManager()->SetDPI(144);
    CControlUI* button = wnd.Find("b");
    const QPoint at = button->mapToGlobal(QPoint(5, 5));
    // The help event is sent straight to the button instead of hovering, and CToolTipUI::Shown
    // then returns the tip widget.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), at);
    QCoreApplication::sendEvent(button, &help);
    QWidget* tip = CToolTipUI::Shown();
    ASSERT_NE(tip, nullptr);
    const QImage image = tip->grab().toImage();
    QDir().mkpath(TARVIX_UI_SHOT_DIR);
    // Writes the grab as tooltip_144dpi.png under the shot directory, which is created first.
    image.save(QString(TARVIX_UI_SHOT_DIR) + "tooltip_144dpi.png");
    // Its text is the window's 13-pixel font at 150 %: as tall as the window's own text.
    EXPECT_GE(image.height(), QFontMetrics(wnd.GetPaintManager()->GetFont(-1)).height());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded: the corner is not painted";
    // The pixel sampled is 3 rows above the bottom at the horizontal centre, inside the panel.
    const QRgb middle = image.pixel(image.width() / 2, image.height() - 3);
    EXPECT_LT(qGray(middle), 50) << "a dark panel";
    EXPECT_GT(LitPixels(image), 60) << "light text on it";
    EXPECT_GT(tip->geometry().top(), at.y()) << "below the pointer";
    CPaintManagerUI::SetAllDPI(96);
    // A click anywhere puts it away.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(CToolTipUI::Shown(), nullptr);
}

// The hue marker at either end of its bar is drawn whole: as many of its white ring's pixels
// show there as in the middle of the bar.
TEST(ColorPalette, HueMarkerIsWholeAtBothEndsOfTheBar) {
    // Runs for each scale. The middle of the hue bar is the reference, and both ends must show at
    // least nine tenths of its ring pixels, e.g. 40 in the middle needs 36 at each end.
    EnsureApp();
    for (int dpi : {96, 144}) {
        TestWnd wnd(Window(R"(<HorizontalLayout height="112"><ColorPalette name="pal" width="168"
            palletheight="90" barheight="14" borderround="10,10"/></HorizontalLayout>)",
                           "260,160"));
        ASSERT_TRUE(wnd.Open());
        wnd.GetPaintManager()->SetDPI(dpi);
        QCoreApplication::processEvents();
        auto* pal = static_cast<CColorPaletteUI*>(wnd.Find("pal"));
        // White ring pixels in the lower third, where the bar is and the field is not.
        auto ringPixels = [&](DWORD colour) {
            pal->SetSelectColor(colour);
            const QImage image = wnd.GetHWND()->grab().toImage();
            const QRect band = pal->GetPos().adjusted(-10, pal->height() * 2 / 3, 10, 10);
            int n = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    if (image.rect().contains(x, y)) {
                        const QRgb c = image.pixel(x, y);
                        n += std::min({qRed(c), qGreen(c), qBlue(c)}) > 235;
                    }
            return n;
        };
        const int middle = ringPixels(0xFF00FFFF);  // cyan: hue 180
        // A floor of 20 makes sure a marker was drawn at all; otherwise the nine-tenths checks
        // would pass on zero.
        ASSERT_GT(middle, 20);
        EXPECT_GE(ringPixels(0xFFFF0000), middle * 9 / 10) << "hue 0 at " << dpi;
        EXPECT_GE(ringPixels(0xFFFF0004), middle * 9 / 10) << "hue 359 at " << dpi;
        CPaintManagerUI::SetAllDPI(96);
    }
}

TEST(Scaling, WindowsOpenedAfterAScaleChangeOpenAtThatScale) {
    EnsureApp();
    TestWnd first(Window(R"(<Label name="l" height="24" text="x"/>)", "200,100"));
    ASSERT_TRUE(first.Open());
    // The scale changes while first is open, and that window is rescaled too.
    CPaintManagerUI::SetAllDPI(144);
    TestWnd later(Window(R"(<Label name="l" height="24" text="x"/>)", "200,100"));
    ASSERT_TRUE(later.Open());
    EXPECT_EQ(later.GetPaintManager()->GetDPI(), 144);
    // later opens straight at 1.5 times: the window goes from 200x100 to 300x150 and the label
    // from 24 to 36 pixels high.
    EXPECT_EQ(later.GetHWND()->size(), QSize(300, 150));
    EXPECT_EQ(later.Find("l")->height(), 36);
    // Equal font sizes show first was rescaled to the same 144 dpi.
    EXPECT_EQ(later.GetPaintManager()->GetFont(-1).pixelSize(),
              first.GetPaintManager()->GetFont(-1).pixelSize());
    CPaintManagerUI::SetAllDPI(96);
    EXPECT_EQ(later.GetHWND()->size(), QSize(200, 100));
}

}  // namespace
