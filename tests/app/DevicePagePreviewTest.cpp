// A device page's LED buttons follow the colour records the light thread writes.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/CTarvixUSBDevice.h"
#include "controls/CDeviceKeyButtonUI.h"

namespace {

TEST(DevicePagePreview, EveryRecordReachesItsButtonTheFirstTimeToo) {
    EnsureShellApp();
    auto* wnd = new SkinTextWnd(
        QStringLiteral("PageWnd"),
        QStringLiteral("<Window size=\"200,80\"><TarvixUSBDevice name=\"page\"><SelectPanel>"
                       "<DeviceKeyButton name=\"light_0\" float=\"true\" pos=\"0,0,30,30\"/>"
                       "<DeviceKeyButton name=\"light_1\" float=\"true\" pos=\"40,0,70,30\"/>"
                       "</SelectPanel></TarvixUSBDevice></Window>"));
    ASSERT_TRUE(wnd->Create(static_cast<QWidget*>(nullptr), QStringLiteral("page"), 0, 0));
    CPaintManagerUI* pm = wnd->GetPaintManager();
    auto* page = static_cast<CTarvixUSBDevice*>(
        pm->FindControl(QStringLiteral("page"))->GetInterface(QStringLiteral("TarvixUSBDevice")));
    ASSERT_NE(page, nullptr);
    page->SetPageSkinFile("page.xml");
    page->SetCounts(0, 2);
    page->InitPage();
    auto* led0 = static_cast<CDeviceKeyButtonUI*>(pm->FindControl(QStringLiteral("light_0")));
    auto* led1 = static_cast<CDeviceKeyButtonUI*>(pm->FindControl(QStringLiteral("light_1")));
    // Bound buttons show white until the first frame; a dark LED in it must show dark.
    page->Core().SetLedColour(0, 0);
    page->Core().SetLedColour(1, 0x80'0000FFu);  // level 0x80, then blue, green, red: red
    page->PaintPreview();
    EXPECT_EQ(led0->GetLightLevel(), 0);
    EXPECT_EQ(led0->GetLightColor() & 0xFFFFFFu, 0u);
    EXPECT_EQ(led1->GetLightLevel(), 0x80);
    EXPECT_EQ(led1->GetLightColor() & 0xFFFFFFu, 0xFF0000u);
    wnd->Close(0);
    PumpUntil([] { return false; }, 50);
}

}  // namespace
