// Broken skins and images: the window opens with what could be built, and nothing crashes.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/sys/Trace.h"

namespace {

// Routes every trace line into `lines` while the object lives and sets an empty sink again when it
// is destroyed. It must be constructed before the window opens so the skin loader's messages are
// caught.
struct TraceCapture {
    TraceCapture() {
        SetTraceSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~TraceCapture() { SetTraceSink({}); }
    // A substring match over each captured line, so a test names only the part of the message it
    // cares about.
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

TEST(BadInput, MalformedSkinKeepsWhatWasReadBeforeTheFault) {
    EnsureApp();
    TraceCapture trace;
    // The '<' inside the text attribute is illegal XML and the closing tags never come, so parsing
    // fails there. Only the controls read before the fault are expected: root and the first
    // button.
    TestWnd wnd(R"(<Window size="300,200"><VerticalLayout name="root" bkcolor="#FF111318">
        <Button name="before" text="ok" height="30"/>
        <Label name="broken" text="unclosed <b></Label>
        <Button name="after" text="lost"/>)");
    ASSERT_TRUE(wnd.Open());
    EXPECT_TRUE(wnd.HadSkinErrors());
    EXPECT_NE(wnd.Find("root"), nullptr);
    EXPECT_NE(wnd.Find("before"), nullptr);
    EXPECT_TRUE(trace.Has("ui: skin"));
    // A grab that is not null shows the half-built window can still be painted.
    EXPECT_FALSE(wnd.GetHWND()->grab().isNull());
}

TEST(BadInput, MissingOrEmptySkinStillOpensAWindow) {
    EnsureApp();
    // A file path that does not exist, a window with no content, and text that is not XML at all:
    // each must still give a window with a root control and report skin errors.
    for (const char* skin :
         {"no/such/file.xml", "<Window size=\"200,100\"/>", "not xml at all <"}) {
        TestWnd wnd(skin);
        ASSERT_TRUE(wnd.Open(200, 100)) << skin;
        EXPECT_NE(wnd.GetPaintManager()->GetRoot(), nullptr) << skin;
        EXPECT_TRUE(wnd.HadSkinErrors()) << skin;
    }
}

TEST(BadInput, UnknownTagsAttributesAndValuesAreSkipped) {
    EnsureApp();
    TraceCapture trace;
    // One skin holding every kind of nonsense: an unknown attribute on Window, an unknown tag with
    // a child, unparsable and out-of-range values, a child inside a Label, and an include whose
    // file is missing.
    TestWnd wnd(R"(<Window size="300,200" frobnicate="1"><VerticalLayout name="root">
        <Gizmo name="g"><Button name="inside"/></Gizmo>
        <Button name="b" wobble="7" height="abc" bkcolor="#ZZZ" pos="1,x" bordersize="-4"
                borderround="9999999999,1" text="still here"/>
        <Label name="l" text="x">
          <Button name="child_of_label"/>
        </Label>
        <Include source="missing.xml"/>
      </VerticalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    // An unknown control is dropped together with everything inside it, and a Label takes no
    // children, so none of these three names exists.
    EXPECT_EQ(wnd.Find("g"), nullptr);
    EXPECT_EQ(wnd.Find("inside"), nullptr);
    EXPECT_EQ(wnd.Find("child_of_label"), nullptr);
    ASSERT_NE(wnd.Find("b"), nullptr);
    // Bad attribute values are skipped one by one; the good text attribute on the same tag still
    // applies.
    EXPECT_EQ(wnd.Find("b")->GetText(), "still here");
    EXPECT_TRUE(trace.Has("unknown attribute wobble"));
    EXPECT_TRUE(trace.Has("unknown control <Gizmo>"));
    EXPECT_FALSE(wnd.GetHWND()->grab().isNull());
}

TEST(BadInput, MissingImagesAndNonsenseImageStringsDrawNothingAndDoNotCrash) {
    EnsureApp();
    // Missing files, non-numeric and negative rectangles, an empty file and resource name, a
    // string made only of quotes and equals signs, and a device file that holds no image.
    const char* images[] = {
        "file='missing.png'",
        "nothere.svg",
        "file='img/gear.svg' dest='a,b,c' source='-5,-5,99999,3' corner='100,100,100,100'",
        "file='img/gear.svg' source='10,10,5,5' fade='-40' mask='qq'",
        "file='' res='' restype='ZZ'",
        "file='img/gear.svg' corner='-1,-1,-1,-1' xtiled='maybe' hole='true'",
        "file='img/panel.svg' corner='20,20,20,20' dest='0,0,0,0'",
        "'''=='''",
        "file='/dev/null'",
    };
    QString skin = R"(<Window size="320,400"><VerticalLayout name="root" bkcolor="#FF111318">)";
    int i = 0;
    for (const char* img : images) {
        // '&' has to be escaped first: if it came after '"', the '&' of "&quot;" would be escaped
        // again into "&amp;quot;".
        QString escaped =
            QString(img).replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;");
        // %2 appears twice, so each image string is tried both as the background and as the
        // normal-state image of its own button b0, b1 and so on.
        skin += QString("<Button name=\"b%1\" height=\"40\" bkimage=\"%2\" normalimage=\"%2\"/>")
                    .arg(i++)
                    .arg(escaped);
    }
    skin += "</VerticalLayout></Window>";
    TestWnd wnd(skin);
    ASSERT_TRUE(wnd.Open());
    const QImage shot = wnd.GetHWND()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // A missing image leaves the background as it was.
    const QRect b0 = wnd.Find("b0")->GetPos();
    // b0's image file is missing, so the pixel at its centre must keep the root's #FF111318
    // background.
    EXPECT_EQ(shot.pixel(b0.center()), QColor(0x11, 0x13, 0x18).rgb());
    // The image string API answers false for what it could not draw.
    QImage canvas(50, 50, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    EXPECT_FALSE(CRenderEngine::DrawImageString(p, wnd.GetPaintManager(), QRect(0, 0, 50, 50),
                                                QRect(0, 0, 50, 50), "file='missing.png'"));
    EXPECT_FALSE(CRenderEngine::DrawImageString(p, wnd.GetPaintManager(), QRect(0, 0, 50, 50),
                                                QRect(0, 0, 50, 50), "   "));
}

// An include that leads back into a cycle must not loop forever: opening has to return and report
// skin errors.
TEST(BadInput, IncludeCyclesStop) {
    EnsureApp();
    TestWnd wnd(R"(<Window size="200,100"><VerticalLayout name="root">
        <Include source="cycle.xml"/></VerticalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    EXPECT_TRUE(wnd.HadSkinErrors());
}

}  // namespace
