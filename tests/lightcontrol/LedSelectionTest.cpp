// The LEDs a rubber band marks are the ones the custom colour buttons colour.
#include <gtest/gtest.h>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/LedSelection.h"
#include "controls/PageBinding.h"
#include "ui/UiTestSupport.h"

namespace {

TEST(LedSelection, RubberBandMarksTheLedsToColour) {
    EnsureApp();
    RegisterCustomControls();
    TestWnd wnd(R"(<Window size="400,200"><VerticalLayout name="root" bkcolor="#FF111318">
      <SelectPanel name="device_key_light">
        <DeviceKeyButton name="key_0" userdata="light_0" float="true" pos="10,10,50,50"/>
        <DeviceKeyButton name="key_1" userdata="light_1" float="true" pos="60,10,100,50"/>
        <DeviceKeyButton name="key_2" userdata="light_2" float="true" pos="110,10,150,50"/>
        <DeviceKeyButton name="key_3" userdata="light_3" float="true" pos="70,20,90,40" visible="false"/>
      </SelectPanel></VerticalLayout></Window>)",
                "LedSelectionWnd");
    ASSERT_TRUE(wnd.Open());
    PageButtons buttons;
    ASSERT_TRUE(
        BindPageButtons(wnd.GetPaintManager(), wnd.GetPaintManager()->GetRoot(), 4, 4, buttons));
    CControlUI* panel = wnd.Find("device_key_light");
    const QPoint origin = panel->GetPos().topLeft();
    // From inside key 0 to inside key 1: keys 0 and 1 (key 3 lies under the band but is hidden).
    PressAt(panel, QPoint(30, 30) - origin);
    MoveTo(panel, QPoint(50, 35) - origin);
    MoveTo(panel, QPoint(80, 30) - origin);
    ReleaseAt(panel, QPoint(80, 30) - origin);
    EXPECT_EQ(MarkedLedIndices(buttons), (std::vector<int>{0, 1}));
}

}  // namespace
