// The program's own controls: what they draw, mark and report.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QScreen>

#include "controls/CAudioRecordUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CLightStripLayer.h"
#include "controls/CMpDevicePowerUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/CUpdateInfoListItemUI.h"
#include "controls/CWndUI.h"
#include "controls/PageBinding.h"
#include "ui/UiTestSupport.h"

namespace {

// Fixture for the control checks: Qt and the custom control registrations are set up once per
// suite, and each check builds its own window from markup through Open.
class Controls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureApp();
        RegisterCustomControls();
    }
    // Wraps the markup in a cx by cy window whose root background #FF111318 is the colour later
    // pixel checks compare with, as QColor(0x11, 0x13, 0x18). Clearing seen afterwards means Count
    // and Last only see notifications raised after opening. EXPECT_TRUE is used because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<TestWnd> Open(const QString& body, int cx = 400, int cy = 300) {
        auto wnd = std::make_unique<TestWnd>(
            QString("<Window size=\"%1,%2\"><VerticalLayout name=\"root\" bkcolor=\"#FF111318\">")
                .arg(cx)
                .arg(cy) +
            body + "</VerticalLayout></Window>");
        EXPECT_TRUE(wnd->Open());
        wnd->seen.clear();
        return wnd;
    }
    // Grabs the window widget's own rendering, painted afresh. This differs from the screen grab
    // in the relit-strip check, which reads what is actually shown.
    static QImage Shot(TestWnd& w) { return w.GetHWND()->grab().toImage(); }
};

// --- rubber band ------------------------------------------------------------------------

TEST_F(Controls, RubberBandMarksTouchedKeysUnmarksOthersAndIgnoresPlainClicks) {
    // key_0 spans 100..140 and key_1 spans 200..240 in window coordinates. The plain Button must
    // never take a mark.
    auto wnd = Open(R"(<SelectPanel name="panel">
        <DeviceKeyButton name="key_0" float="true" pos="100,100,140,140"/>
        <DeviceKeyButton name="key_1" float="true" pos="200,100,240,140"/>
        <Button name="other" float="true" pos="300,100,340,140"/>
      </SelectPanel>)");
    auto* panel = wnd->Find("panel");
    auto* k0 = static_cast<CDeviceKeyButtonUI*>(wnd->Find("key_0"));
    auto* k1 = static_cast<CDeviceKeyButtonUI*>(wnd->Find("key_1"));
    k1->SetSelectMark(1);
    // The panel's mouse helpers take panel-local points, so window coordinates are shifted by the
    // panel's top left.
    const QPoint origin = panel->GetPos().topLeft();
    auto local = [&](int x, int y) { return QPoint(x, y) - origin; };
    // From the bottom right up to (139,139): only key_0's last pixel is inside.
    PressAt(panel, local(180, 180));
    // The intermediate move makes this a drag rather than a click. The band from (180,180) to
    // (139,139) covers 139..180 on both axes, so it reaches only pixel 139 of key_0, whose right
    // edge 140 is outside it.
    MoveTo(panel, local(160, 160));
    MoveTo(panel, local(139, 139));
    ReleaseAt(panel, local(139, 139));
    EXPECT_EQ(k0->GetSelectMark(), 1);
    EXPECT_EQ(k1->GetSelectMark(), 0);  // outside: unmarked although marked before
    // A completed drag sends exactly one click_select_end, from the panel itself rather than from
    // a key.
    ASSERT_EQ(wnd->Count("click_select_end"), 1);
    EXPECT_EQ(wnd->Last("click_select_end")->sender, "panel");
    // Ending one pixel short of a key leaves it out.
    PressAt(panel, local(180, 180));
    // Ending at 140 gives a band of 140..180, which starts where key_0 ends, so key_0 is unmarked
    // again.
    MoveTo(panel, local(140, 140));
    ReleaseAt(panel, local(140, 140));
    EXPECT_EQ(k0->GetSelectMark(), 0);
    // A click without a drag changes nothing and sends nothing.
    k1->SetSelectMark(1);
    ClickAt(panel, local(180, 180));
    EXPECT_EQ(k1->GetSelectMark(), 1);
    // The count is still 2 from the two drags, so the plain click sent none.
    EXPECT_EQ(wnd->Count("click_select_end"), 2);
}

// A key button raises dbclick on a double click. Its light strip covers the key's centre and
// blends over the background according to level.
TEST_F(Controls, KeyButtonDoubleClickAndLitLightImage) {
    auto wnd = Open(R"(<HorizontalLayout height="60">
        <DeviceKeyButton name="key_5" width="40" height="40" lightimage="file='img/light.svg'"
            keysetimage="file='img/light.svg' dest='0,0,4,4'" gmnametextcolor="#FFFFFFFF"/>
      </HorizontalLayout>)");
    auto* key = static_cast<CDeviceKeyButtonUI*>(wnd->Find("key_5"));
    DoubleClickAt(key);
    EXPECT_EQ(wnd->Count("dbclick"), 1);
    const QPoint c = key->GetPos().center();
    // Before any SetLight, the centre shows the root background, so the key draws no light image
    // there.
    EXPECT_EQ(Shot(*wnd).pixelColor(c), QColor(0x11, 0x13, 0x18));  // light off: nothing drawn
    key->SetLight(0xFF0000, 255, true);
    QColor lit = Shot(*wnd).pixelColor(c);
    EXPECT_GT(lit.red(), 240);
    EXPECT_LT(lit.green(), 20);
    key->SetLight(0x00FF00, 128, true);  // half level: half-way to the background
    lit = Shot(*wnd).pixelColor(c);
    // At level 128 of 255, green is about half-way from the background's 0x13 to 255: 19 + 236/2 =
    // 137. The tolerance of 6 allows for rounding in blending.
    EXPECT_NEAR(lit.green(), 0x13 + (255 - 0x13) / 2, 6);
    // The reassigned-key mark shows only while its hidden flag is 0.
    const QPoint corner = key->GetPos().topLeft() + QPoint(1, 1);
    key->SetLight(0, 0, false);
    EXPECT_EQ(Shot(*wnd).pixelColor(corner), QColor(0x11, 0x13, 0x18));
    key->SetKeySetHidden(0);
    EXPECT_EQ(Shot(*wnd).pixelColor(corner), QColor(Qt::white));
}

TEST_F(Controls, RelitStripsOnScreenMatchAFullPaint) {
    // The preview relights keys many times a second and repaints only their light strips, all
    // strips of a container through one layer over its keys. What that leaves on screen must be
    // what a whole repaint draws, also around the key under the pointer.
    const QString key = R"(<DeviceKeyButton name="%1" float="true" pos="%2" text="Esc"
        bkcolor="#FF1B1F27" hotbkcolor="#FF3A4458" bordercolor="#FF4A5466" bordersize="1"
        borderround="10,10" textcolor="#FFC9D1DC"
        lightimage="file='img/light.svg' dest='8,32,40,36'"/>)";
    auto wnd = Open(R"(<SelectPanel name="panel" height="60">)" + key.arg("key_1", "10,10,58,50") +
                    key.arg("key_2", "70,10,118,50") + "</SelectPanel>");
    auto* k1 = static_cast<CDeviceKeyButtonUI*>(wnd->Find("key_1"));
    auto* k2 = static_cast<CDeviceKeyButtonUI*>(wnd->Find("key_2"));
    QWidget* window = wnd->GetHWND();
    // Returns what the screen really shows, including the strip layer drawn over the keys.
    auto onScreen = [&] {
        // Layer changes wait for the current event to end, and their repaints for the next.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // Converting to RGB32 matters because QImage equality also compares formats, and the other
        // side is converted the same way.
        return window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The keys painting themselves whole, without the layer; taken after the screen has
    // caught up with the changes.
    auto* layer = CLightStripLayer::Of(wnd->Find("panel"));
    // Hides the layer so that the keys paint their strips themselves, then restores its previous
    // visibility. The result is the reference a full repaint gives.
    auto wholePaint = [&] {
        const bool shown = layer->isVisible();
        layer->setVisible(false);
        const QImage whole = Shot(*wnd).convertToFormat(QImage::Format_RGB32);
        layer->setVisible(shown);
        return whole;
    };
    // The lightimage dest of 8,32,40,36 as a QRect: x 8, y 32, width 40 - 8 = 32, height 36 - 32 =
    // 4.
    const QRect strip(8, 32, 32, 4);
    // Lets the first paint settle before any light changes.
    onScreen();
    k1->SetLight(0xFF0000, 255, true);
    k2->SetLight(0x00FF80, 200, true);
    QImage shown = onScreen();
    EXPECT_EQ(shown, wholePaint());
    EXPECT_GT(QColor(shown.pixel(k1->GetPos().topLeft() + strip.center())).red(), 240);
    // Sends an enter event to k2, so the relit strip is compared while k2 is under the pointer and
    // its hot background applies.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(k2, &enter);
    k2->SetLight(0x0000FF, 255, true);
    shown = onScreen();
    EXPECT_EQ(shown, wholePaint());
    // Only strips over an opaque background of a shown key are painted apart from their key.
    EXPECT_EQ(layer->StripRegion(),
              QRegion(strip.translated(k1->pos())) + QRegion(strip.translated(k2->pos())));
    // A hidden key's strip leaves the layer.
    k2->SetVisible(false);
    EXPECT_EQ(layer->StripRegion(), QRegion(strip.translated(k1->pos())));
    // A hot background with alpha 0x80 is not opaque, which is enough to take k1's strip off the
    // layer as well.
    k1->SetAttribute("hotbkcolor", "#801B1F27");
    EXPECT_TRUE(layer->StripRegion().isEmpty());
    k1->SetLight(0x00FF00, 255, true);
    shown = onScreen();
    EXPECT_EQ(shown, wholePaint()) << "a key without a strip on the layer relights itself";
}

// A 24 px key with 1 px text padding on each side leaves a text area from x 1 to x 22. "PrtScr" in
// a 9 pt font must be drawn smaller to fit inside it.
TEST_F(Controls, KeyLegendWiderThanItsKeyIsSetSmallerNotCut) {
    // Built directly rather than through Open, because the font with id 5 must be declared in the
    // Window element.
    TestWnd wnd(R"(<Window size="100,60"><Font id="5" name="Noto Sans" size="9"/>
        <HorizontalLayout><DeviceKeyButton name="key_2" width="24" height="24" text="PrtScr"
            font="5" bkcolor="#FF000000" textcolor="#FFFFFFFF" align="center"
            textpadding="1,0,1,0"/></HorizontalLayout></Window>)");
    ASSERT_TRUE(wnd.Open());
    auto* key = wnd.Find("key_2");
    ASSERT_NE(key, nullptr);
    // Renders the key alone into an image of its own size, so x is measured from the key's left
    // edge.
    QImage img(key->GetPos().size(), QImage::Format_ARGB32_Premultiplied);
    key->render(&img);
    // The bright-pixel bounds start inverted, so right stays at -1 if no legend pixel is found.
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 100) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, 0) << "the legend is drawn";
    // Cut legends run into the text area's edges (1 and 22 here); a fitted one stays clear.
    EXPECT_GT(left, 1) << "its first letter whole";
    EXPECT_LT(right, img.width() - 2) << "its last letter whole";
}

TEST_F(Controls, PageBindingFindsKeysAndLedsByNameOrUserDataAnyCase) {
    // Keys and LEDs are matched by name or by userdata in any letter case. Only DeviceKeyButtons
    // bind.
    auto wnd = Open(R"(<VerticalLayout name="page"><SelectPanel name="panel">
        <DeviceKeyButton name="KEY_2" userdata="light_1"/>
        <DeviceKeyButton name="key_0"/>
        <DeviceKeyButton name="key_9"/>
        <DeviceKeyButton name="light_0"/>
        <Button name="key_1"/>
      </SelectPanel></VerticalLayout>)");
    PageButtons buttons;
    // Asks for 3 key slots and 2 LED slots.
    ASSERT_TRUE(BindPageButtons(wnd->GetPaintManager(), wnd->Find("page"), 3, 2, buttons));
    EXPECT_EQ(buttons.keys[0], wnd->Find("key_0"));
    // key_1 is named like a key but is a plain Button, so its slot stays null.
    EXPECT_EQ(buttons.keys[1], nullptr);  // not a key button
    EXPECT_EQ(buttons.keys[2], wnd->Find("KEY_2"));
    EXPECT_EQ(buttons.leds[0], wnd->Find("light_0"));
    // KEY_2 fills two slots: key 2 by its name and LED 1 by its userdata light_1.
    EXPECT_EQ(buttons.leds[1], wnd->Find("KEY_2"));
    // Binding a control as an LED also turns its light on in white.
    EXPECT_TRUE(buttons.leds[1]->IsLightOn());
    EXPECT_EQ(buttons.leds[1]->GetLightColor(), 0xFFFFFFu);
    // A page without a selection panel binds nothing.
    EXPECT_FALSE(BindPageButtons(wnd->GetPaintManager(), wnd->Find("key_0"), 3, 2, buttons));
    EXPECT_EQ(buttons.keys[0], nullptr);
}

// --- image drag -------------------------------------------------------------------------

TEST_F(Controls, HandImageDragStaysInsideTheImage) {
    // The image is 100 by 60 and the button 40 by 40, so the source window is 40 by 40 and can
    // move by up to 60 horizontally and 20 vertically.
    auto wnd = Open(R"(<HorizontalLayout height="60">
        <HandImgSelectButton name="hand" width="40" height="40" handimage="img/wide.svg"/>
      </HorizontalLayout>)");
    auto* hand = static_cast<CHandImgSelectButtonUI*>(wnd->Find("hand"));
    EXPECT_EQ(hand->GetImageSize(), QSize(100, 60));
    EXPECT_EQ(ToInsets(hand->GetSourceRect()).right, 40);
    EXPECT_EQ(hand->GetDrawString(), "file='img/wide.svg' source='0,0,40,40'");
    auto source = [&] {
        const TInsets s = ToInsets(hand->GetSourceRect());
        return std::vector<int>{s.left, s.top, s.right, s.bottom};
    };
    // Right at the left edge: nothing moves.
    PressAt(hand, QPoint(20, 20));
    MoveTo(hand, QPoint(30, 25));
    EXPECT_EQ(source(), (std::vector<int>{0, 0, 40, 40}));
    // Far left and up: the window stops at the image's right and bottom edges.
    MoveTo(hand, QPoint(-500, -500));
    ReleaseAt(hand, QPoint(-500, -500));
    EXPECT_EQ(source(), (std::vector<int>{60, 20, 100, 60}));
    EXPECT_EQ(hand->GetDrawString(), "file='img/wide.svg' source='60,20,100,60'");
    // And back: it stops at 0.
    PressAt(hand, QPoint(20, 20));
    // From 60,20, a delta of (+25,+10) gives 60 - 25 = 35 and 20 - 10 = 10, so the source becomes
    // 35,10,75,50.
    MoveTo(hand, QPoint(45, 30));
    EXPECT_EQ(source(), (std::vector<int>{35, 10, 75, 50}));
    MoveTo(hand, QPoint(900, 900));
    ReleaseAt(hand, QPoint(900, 900));
    EXPECT_EQ(source(), (std::vector<int>{0, 0, 40, 40}));
    // An image that cannot be loaded leaves size and source as they were.
    hand->SetHandImage("img/none.svg");
    EXPECT_EQ(hand->GetImageSize(), QSize(100, 60));
}

// Hovering raises msenter on the hand button, and moving to another control raises msleave.
TEST_F(Controls, HandImageButtonsReportPointerEnterAndLeave) {
    auto wnd = Open(R"(<HorizontalLayout height="60">
        <HandImgButton name="h" width="40" handimage="img/light.svg"/>
        <Control name="away"/></HorizontalLayout>)");
    QTest::mouseMove(wnd->Find("h"), QPoint(20, 20));
    QTest::mouseMove(wnd->Find("away"), QPoint(50, 20));
    // The leave notification is waited for because it can arrive after the move has returned.
    EXPECT_TRUE(WaitFor([&] { return wnd->Count("msleave") == 1; }));
    EXPECT_EQ(wnd->Count("msenter"), 1);
    EXPECT_EQ(wnd->Last("msenter")->sender, "h");
}

// --- drawing on pixels ------------------------------------------------------------------

TEST_F(Controls, ProgressRingOnRenderedPixels) {
    // A 100 px ring with a red background disc, a blue sweep and a white inner disc.
    auto wnd = Open(R"(<HorizontalLayout height="100"><CircleProgress name="ring" width="100"
        height="100" bkcolor="#FFFF0000" forecolor="#FF0000FF" min="0" max="100"/>
        </HorizontalLayout>)");
    auto* ring = static_cast<CCircleProgressUI*>(wnd->Find("ring"));
    const QPoint o = ring->GetPos().topLeft();
    // Takes a fresh grab on every call, so each check sees the latest SetValue.
    auto at = [&](int x, int y) { return Shot(*wnd).pixelColor(o + QPoint(x, y)); };
    const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
    ring->SetValue(0);  // background disc and the white inner disc only
    EXPECT_EQ(at(50, 4), red);
    EXPECT_EQ(at(50, 95), red);
    EXPECT_EQ(at(50, 50), white);
    ring->SetValue(100);  // value = max - min: the whole ring
    EXPECT_EQ(at(50, 4), blue);
    EXPECT_EQ(at(4, 50), blue);
    EXPECT_EQ(at(50, 50), white);
    // 25 of a range of 100 is 90 degrees. Starting at the bottom and going clockwise on screen, it
    // covers the lower left quadrant, so (18,82) turns blue while (82,82) on the lower right stays
    // red.
    ring->SetValue(25);  // a quarter from the bottom, clockwise: the lower left
    EXPECT_EQ(at(18, 82), blue);
    EXPECT_EQ(at(82, 82), red);
    EXPECT_EQ(at(82, 18), red);
    EXPECT_EQ(ring->SweepDegrees(), 90);
    // With min and max both 0 there is no range, so the sweep is 0 degrees.
    ring->SetMaxValue(0);  // no range: nothing but the background
    EXPECT_EQ(ring->SweepDegrees(), 0);
}

// A 20 by 100 bar display.
TEST_F(Controls, AudioBarsOnRenderedPixels) {
    auto wnd = Open(R"(<HorizontalLayout height="100"><AudioRecord name="audio" width="20"
        height="100"/></HorizontalLayout>)");
    auto* audio = static_cast<CAudioRecordUI*>(wnd->Find("audio"));
    EXPECT_EQ(audio->GetLevel(200), 200);
    // If 4096 is half scale, bar 3 is 100 × 4096 / 8192 = 50 px tall and fills rows 50 to 99. Its
    // column is 6, so bar n is drawn at column 2n.
    audio->SetLevel(3, 4096);  // half scale
    const QPoint o = audio->GetPos().topLeft();
    const QImage img = Shot(*wnd);
    auto at = [&](int x, int y) { return img.pixelColor(o + QPoint(x, y)); };
    EXPECT_EQ(at(6, 99), QColor(Qt::black));
    EXPECT_EQ(at(6, 50), QColor(Qt::black));
    EXPECT_EQ(at(6, 49), QColor(Qt::white));
    EXPECT_EQ(at(7, 80), QColor(Qt::white));  // odd columns stay white
    EXPECT_EQ(at(4, 90), QColor(Qt::white));  // a level of 2 is below one pixel
}

// --- panels and rows --------------------------------------------------------------------

const char* kPowerPanel = R"(<MpDevicePower name="power" height="40">
    <Label name="device_power_value" width="60"/>
    <Control name="device_wuxian_logo" width="20"/>
    <Progress name="device_Power_progress" width="60"/>
    <Control name="device_power_status" width="20"/>
    <Control name="device_phone_type" width="20"/>
    <HorizontalLayout name="device_power_Layout"/>
  </MpDevicePower>)";

// Fills the power panel's named children from a byte record, according to the kind set by SetKind.
TEST_F(Controls, PowerPanelShowsTheRecord) {
    auto wnd = Open(kPowerPanel);
    auto* power = static_cast<CMpDevicePowerUI*>(wnd->Find("power"));
    auto* progress = static_cast<CProgressUI*>(wnd->Find("device_Power_progress"));
    power->SetKind(2, 0);
    const unsigned char charging[] = {85, 1, 0, 1};  // short record, linked, charging
    power->ShowPowerStatus(charging, sizeof charging);
    EXPECT_EQ(wnd->Find("device_power_value")->GetText(), "85%");
    // The progress value is the complement of the charge: 100 - 85 = 15.
    EXPECT_EQ(progress->GetValue(), 15);
    EXPECT_TRUE(wnd->Find("device_wuxian_logo")->IsVisible());
    // In this record the wireless logo shows and the progress bar hides. In the idle record below,
    // the reverse holds.
    EXPECT_FALSE(progress->IsVisible());
    EXPECT_EQ(wnd->Find("device_power_status")->GetBkImage(), "file='power/powering.png'");
    const unsigned char idle[64] = {40, 2, 0, 0};
    power->ShowPowerStatus(idle, sizeof idle);
    EXPECT_FALSE(wnd->Find("device_wuxian_logo")->IsVisible());
    EXPECT_TRUE(progress->IsVisible());
    EXPECT_EQ(wnd->Find("device_power_status")->GetBkImage(), "file='power/power.png'");
    // The mousepad shows the phone on its pad; unknown kinds read as none.
    power->SetKind(3, 0);
    for (const auto& [kind, tip] : std::vector<std::pair<int, QString>>{
             {1, "Phone_type_iphone"}, {3, "Phone_type_other"}, {9, "Phone_type_no_device"}}) {
        unsigned char rec[6] = {10, 0, 0, 0, 0, static_cast<unsigned char>(kind)};
        power->ShowPowerStatus(rec, sizeof rec);
        EXPECT_EQ(wnd->Find("device_phone_type")->GetToolTip(), tip);
        EXPECT_EQ(wnd->Find("device_phone_type")->GetBkImage(), "file='power/" + tip + ".png'");
    }
    power->ShowPowerLayout(false);
    EXPECT_FALSE(wnd->Find("device_power_Layout")->IsVisible());
    // A null record with length 0 is accepted and shows 0%.
    power->ShowPowerStatus(nullptr, 0);  // nothing at all: everything reads 0
    EXPECT_EQ(wnd->Find("device_power_value")->GetText(), "0%");
}

// With only the value label present, the one-byte record changes nothing, not even that label.
TEST_F(Controls, PowerPanelWithoutItsChildrenDoesNothing) {
    auto wnd =
        Open(R"(<MpDevicePower name="power"><Label name="device_power_value"/></MpDevicePower>)");
    const unsigned char rec[] = {85};
    static_cast<CMpDevicePowerUI*>(wnd->Find("power"))->ShowPowerStatus(rec, 1);
    EXPECT_EQ(wnd->Find("device_power_value")->GetText(), "");
}

// A state number chooses the status text, which indicators show, whether the check option is
// enabled and the colour of the old revision.
TEST_F(Controls, UpdateRowStates) {
    auto wnd = Open(R"(<List name="list" height="120"><UpdateInfoListItemUI name="row" height="40">
        <Option name="check_name_select" width="120"/>
        <Label name="OldRev" width="50"/><Label name="updateRev" width="50"/>
        <Label name="update_status_text" width="80"/><Control name="update_status_ing" width="20"/>
        <Label name="update_progress_value" width="40"/><Control name="update_status_ok" width="20"/>
      </UpdateInfoListItemUI></List>)");
    auto* row = static_cast<CUpdateInfoListItemUI*>(wnd->Find("row"));
    row->SetProductName("Keyboard");
    // An empty server version hides the new-revision label. A non-empty one shows it again.
    row->SetServerVersion("");
    EXPECT_FALSE(wnd->Find("updateRev")->IsVisible());
    row->SetServerVersion("V0102");
    EXPECT_TRUE(wnd->Find("updateRev")->IsVisible());
    struct Case {
        int state;
        const char* text;
        bool progress, ok, check;
        DWORD colour;
    };
    // Each row lists a state with its status text key, whether the progress and ok indicators
    // show, whether the check option is enabled, and the OldRev colour.
    const Case cases[] = {
        {0, "LessUpdateText", false, false, false, 0xFFFFFFFF},
        {1, "NeedUpdateText", false, false, true, 0xFF0099FF},
        {4, "DownloadIngText", true, false, false, 0xFF0099FF},
        {5, "DownloadOkText", false, true, false, 0xFF0099FF},
        {7, "UpdateOkText", false, false, false, 0xFFFFFFFF},
        {8, "UpdateFailText", false, false, true, 0xFF0099FF},
    };
    // Set once before the loop. Its 40% text is checked after the loop, so it survives the state
    // changes.
    row->SetProgress(40);
    for (const Case& c : cases) {
        EXPECT_TRUE(row->SetState(c.state));
        EXPECT_EQ(row->GetState(), c.state);
        EXPECT_EQ(wnd->Find("update_status_text")->GetRawText(), c.text) << c.state;
        EXPECT_EQ(wnd->Find("update_status_ing")->IsVisible(), c.progress) << c.state;
        EXPECT_EQ(wnd->Find("update_progress_value")->IsVisible(), c.progress) << c.state;
        EXPECT_EQ(wnd->Find("update_status_ok")->IsVisible(), c.ok) << c.state;
        EXPECT_EQ(row->GetCheckOption()->IsEnabled(), c.check) << c.state;
        EXPECT_EQ(wnd->Find("OldRev")->GetTextColor(), c.colour) << c.state;
    }
    EXPECT_EQ(wnd->Find("update_progress_value")->GetText(), "40%");
    // Setting the current state again returns false.
    EXPECT_FALSE(row->SetState(8));  // the current state again: nothing to do
    // 12 is not in the table. It is still stored and returns true, but the shown text stays as
    // state 8 left it.
    EXPECT_TRUE(row->SetState(12));  // stored, nothing shown changes
    EXPECT_EQ(wnd->Find("update_status_text")->GetRawText(), "UpdateFailText");
    row->SetCheckEnabled(true);
    row->SetChecked(true);
    EXPECT_EQ(wnd->Last("selectchanged")->sender, "check_name_select");
    // A double click on a child label activates the whole row.
    DoubleClickAt(wnd->Find("OldRev"));
    EXPECT_EQ(wnd->Last("itemactivate")->sender, "row");
}

// The row is declared with no children, yet builds its own two texts and delay edit.
TEST_F(Controls, ComboEditRowBuildsItsChildrenAndReportsReturnAndTimer) {
    auto wnd = Open(R"(<List name="list" height="120">
        <ComboEditContainerElement name="row" height="36" normalimage="x.png"/></List>)");
    auto* row = static_cast<CComboEditContainerElementUI*>(wnd->Find("row"));
    ASSERT_NE(row->GetText1(), nullptr);
    EXPECT_EQ(row->GetText2()->GetText(), "A");
    EXPECT_EQ(row->GetDelayEdit()->GetClass(), "Edit");
    // A click on a child label selects the row, which becomes the list's current item 0.
    ClickAt(row->GetText1());
    EXPECT_EQ(wnd->Last("itemclick")->sender, "row");
    EXPECT_EQ(static_cast<CListUI*>(wnd->Find("list"))->GetCurSel(), 0);
    // Timer id 3 with a 5 ms interval. The notification comes from the event loop, hence WaitFor,
    // and its wParam carries the id.
    wnd->GetPaintManager()->SetTimer(row, 3, 5);
    EXPECT_TRUE(WaitFor([&] { return wnd->Count("timer") > 0; }));
    EXPECT_EQ(wnd->Last("timer")->wParam, 3u);
    wnd->GetPaintManager()->KillTimer(row);
}

}  // namespace

namespace {

// A Wnd control carries a hosted QWidget, keeping its geometry and visibility in step with the
// control's rectangle.
TEST(HostedWindow, FollowsTheControlsRectangleAndVisibility) {
    EnsureApp();
    // The 10 px inset puts the host at x 10 with a width of 300 - 20 = 280 and the declared height
    // of 50.
    TestWnd wnd(R"(<Window size="300,200"><VerticalLayout name="root" inset="10,10,10,10">
        <Wnd name="host" height="50"/><Control/></VerticalLayout></Window>)");
    RegisterCustomControls();
    ASSERT_TRUE(wnd.Open());
    auto* host = static_cast<CWndUI*>(wnd.Find("host"));
    // Giving the window as parent ties the hosted widget's lifetime to the window through Qt's
    // parent ownership.
    auto* hosted = new QWidget(wnd.GetHWND());
    host->Attach(hosted);
    EXPECT_EQ(hosted->geometry(), QRect(10, 10, 280, 50));
    EXPECT_TRUE(hosted->isVisible());
    host->SetVisible(false);
    EXPECT_FALSE(hosted->isVisible());
    host->SetVisible(true);
    // Resizing to a width of 400 should make the hosted width 380. It is waited for because the
    // layout update follows the resize through the event loop.
    wnd.GetHWND()->resize(400, 200);
    EXPECT_TRUE(WaitFor([&] { return hosted->geometry() == QRect(10, 10, 380, 50); }));
    EXPECT_TRUE(hosted->isVisible());
}

}  // namespace
