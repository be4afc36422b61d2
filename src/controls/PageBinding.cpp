/*
 * Binds a device page's buttons and registers the custom controls. BindPageButtons fills key and
 * LED tables by index from the DeviceKeyButton children of the page's SelectPanel.
 * RegisterCustomControls registers each control class of this folder with the control factory
 * under the tag the skin uses for it.
 */
#include "controls/PageBinding.h"

#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CLightControlUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "controls/CRedioMacroButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/CShootControlUI.h"
#include "controls/CShootPatternViewUI.h"
#include "controls/CUpdateInfoListItemUI.h"
#include "controls/CWndUI.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/UIUtils.h"

bool BindPageButtons(CPaintManagerUI* manager, CControlUI* page, int keyCount, int ledCount,
                     PageButtons& out) {
    // The tables are sized and cleared before any check, so even a failed bind leaves them
    // indexable up to the counts with nulls. A negative count gives an empty table.
    out.keys.assign(static_cast<size_t>(qMax(0, keyCount)), nullptr);
    out.leds.assign(static_cast<size_t>(qMax(0, ledCount)), nullptr);
    if (!manager || !page) return false;
    auto* panel = dynamic_cast<CContainerUI*>(manager->FindSubControlByClass(page, "SelectPanel"));
    if (!panel) return false;
    // Only direct children of the panel are scanned; buttons nested deeper are not bound.
    for (int i = 0; i < panel->GetCount(); ++i) {
        CControlUI* child = panel->GetItemAt(i);
        if (child->GetClass() != QLatin1String("DeviceKeyButton")) continue;
        auto* button = static_cast<CDeviceKeyButtonUI*>(child);
        // Both the name and the user data are tried, so one button can fill two slots. Named
        // "key_3" with user data "light_7", it becomes keys[3] and leds[7]. A later button with
        // the same index replaces an earlier one.
        for (const QString& name : {button->GetName(), button->GetUserData()}) {
            const auto [prefix, index] = UIUtils::SplitNameIndex(name);
            // A text with no index is skipped. The prefix is matched without regard to case, and
            // an index at or past the count is ignored.
            if (index < 0) continue;
            if (prefix.compare("key_", Qt::CaseInsensitive) == 0 && index < keyCount) {
                out.keys[static_cast<size_t>(index)] = button;
            } else if (prefix.compare("light_", Qt::CaseInsensitive) == 0 && index < ledCount) {
                out.leds[static_cast<size_t>(index)] = button;
                button->SetLight(0xFFFFFF, 255, true);
            }
        }
    }
    return true;
}

void RegisterCustomControls() {
    // Controls of these classes can be built from skin markup only after this has run, so it must
    // come before any skin that uses their tags is loaded.
    CControlFactory* f = CControlFactory::GetInstance();
    f->Regist<CDeviceKeyButtonUI>("DeviceKeyButton");
    f->Regist<CSelectPanelUI>("SelectPanel");
    f->Regist<CHandImgButtonUI>("HandImgButton");
    f->Regist<CHandImgSelectButtonUI>("HandImgSelectButton");
    f->Regist<CRedioMacroButtonUI>("RedioMacroButton");
    f->Regist<CCircleProgressUI>("CircleProgress");
    f->Regist<CAudioRecordUI>("AudioRecord");
    f->Regist<CWndUI>("Wnd");
    f->Regist<CComboEditContainerElementUI>("ComboEditContainerElement");
    f->Regist<CChartViewUI>("ChartView");
    f->Regist<CUpdateInfoListItemUI>("UpdateInfoListItemUI");
    f->Regist<CMpDevicePowerUI>("MpDevicePower");
    f->Regist<CLightControlUI>("LightControl");
    f->Regist<CShootControlUI>("ShootControl");
    f->Regist<CShootPatternViewUI>("ShootPatternView");
}
