// The mouse page's share of the main window's dispatch: the buttons and the key-set panel, the
// DPI stages, the report rate and the pointer settings. A DPI or report rate change is stored
// in the profile and sent to the mouse at once; the pointer settings are kept in the profile.
#include "app/CColorSelectWnd.h"
#include "app/ControlNames.h"
#include "app/DesktopSettings.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/keyboardpage/KeySetNames.h"
#include "app/mousepage/CTarvixMouseDevice.h"
#include "device/ReportResult.h"
#include "mouse/MouseDpi.h"
#include "platform/sys/Trace.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"

namespace {


// The pointer settings' places in the profile's five values.
enum PointerValue { kDoubleClick = 0, kPointerSpeed = 1, kPrecision = 2, kPageScroll = 3,
                    kScrollLines = 4 };

bool PrefixIs(const SplitName& split, const char* prefix) {
    return split.prefix.compare(QLatin1String(prefix), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool CTarvixMouseDevice::HandleKeys(TNotifyUI& msg, const QString& name) {
    const QString& type = msg.sType;
    const SplitName split = SplitControlName(name);
    if (type == QLatin1String(UINOTIFY_CLICK)) {
        if (PrefixIs(split, "key_")) {
            if (LastLeftClick(split.index)) {
                // Reassigning it would leave the mouse without a left click.
                ShowPageMessage(QStringLiteral("message_text_6"));
                return true;
            }
            SelectButton(split.index);
            return true;
        }
        if (PrefixIs(split, "windowdeviceset_")) {
            if ((split.index == 0 || split.index == 1) && !OpenDesktopSettings(split.index))
                ShowPageMessage(QStringLiteral("message_no_desktop_settings_text"));
            return true;
        }
        if (NameIs(name, "key_butt_keysave")) {
            SaveEditedButton();
        } else if (NameIs(name, "key_butt_keycancel")) {
            SelectButton(m_selectedButton);
        } else if (NameIs(name, "key_butt_prosave")) {
            ApplyToMouse();
        } else {
            return false;
        }
        return true;
    }
    if (!m_pKeySet) return false;
    if (type == QLatin1String(UINOTIFY_ITEMSELECT) &&
        (NameIs(name, "keyset_function_combo") || NameIn(name, kKeySetApplyingCombos))) {
        if (NameIs(name, "keyset_function_combo")) m_pKeySet->ChooseFunction();
        if (NameIs(name, "keyset_macro_over_combo")) m_pKeySet->ShowChosenFunction();
        SaveEditedButton();
        return true;
    }
    if ((type == QLatin1String(UINOTIFY_KILLFOCUS) || type == QLatin1String(UINOTIFY_RETURN)) &&
        NameIn(name, kKeySetApplyingEdits)) {
        SaveEditedButton();
        return true;
    }
    return false;
}

bool CTarvixMouseDevice::LastLeftClick(int button) const {
    if (!m_protocol || !KeyTabShown()) return false;
    const auto& list = m_protocol->KeyList();
    constexpr uint32_t kLeftClick = 0x100100;  // type 0x10, code 1, third byte 0
    if (button < 0 || static_cast<size_t>(button) >= list.size() ||
        list[static_cast<size_t>(button)].current.Code() != kLeftClick)
        return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(i) != button && list[i].current.Code() == kLeftClick) return false;
    return true;
}

void CTarvixMouseDevice::ReportSettingsWrite(int written) {
    // The mouse said no: the change is in the profile but not on the mouse, and the user must
    // not take it for done. A mouse that is off or gone is said so by its entry instead.
    if (written == report::kStatusRefusedResult || written == report::kStatusRejectedResult)
        ShowPageMessage(QStringLiteral("message_settings_refused_text"));
}

void CTarvixMouseDevice::CommitStages(const std::vector<DpiStageRecord>& stages,
                                      int activeStage) {
    const CMouseDeviceProtocol::Commit c = m_protocol->SetStages(stages, activeStage);
    TraceF("mouse: DPI stages saved %d written %d", c.saved ? 1 : 0, c.written);
    ShowPerformance();
    ReportSettingsWrite(c.written);
}

void CTarvixMouseDevice::ChooseStageColour(int stage) {
    // One picker at a time: a second click while it is open does nothing.
    static bool s_open = false;
    if (s_open || !m_protocol) return;
    s_open = true;
    uint32_t colour = ReadStageColour(stage);
    const bool chosen = CColorSelectWnd::Choose(
        m_pMainWnd, m_pManager ? m_pManager->GetDPI() : CPaintManagerUI::GetAllDPI(), colour);
    s_open = false;
    if (!chosen) return;
    std::vector<DpiStageRecord> stages = m_protocol->Stages();
    EnsureStage(stages, static_cast<size_t>(stage));
    DpiStageRecord& s = stages[static_cast<size_t>(stage)];
    s.red = static_cast<uint8_t>(colour >> 16);
    s.green = static_cast<uint8_t>(colour >> 8);
    s.blue = static_cast<uint8_t>(colour);
    if (CControlUI* swatch = StageControl("DPI_color_option_", stage)) swatch->SetBkColor(colour);
    CommitStages(stages, m_protocol->ActiveStage());
}

void CTarvixMouseDevice::CommitPointer(int index, uint16_t value) {
    CMouseDeviceProtocol::PointerSettings values = m_protocol->GetPointerSettings();
    values[static_cast<size_t>(index)] = value;
    if (!m_protocol->SetPointerSettings(values)) Trace("mouse: pointer settings not saved");
}

bool CTarvixMouseDevice::HandlePerformance(TNotifyUI& msg, const QString& name) {
    if (!m_protocol) return false;
    const QString& type = msg.sType;
    const SplitName split = SplitControlName(name);
    const int i = split.index;
    const bool stageIndex = i >= 0 && i < kStageCount;
    std::vector<DpiStageRecord> stages = m_protocol->Stages();
    int active = m_protocol->ActiveStage();
    auto* option = static_cast<COptionUI*>(msg.pSender->GetInterface(QStringLiteral("Option")));
    const bool selected = option && option->IsSelected();
    const bool select = type == QLatin1String(UINOTIFY_SELECTCHANGED);

    if (type == QLatin1String(UINOTIFY_VALUECHANGED) && PrefixIs(split, "DPI_slider_") &&
        stageIndex) {
        EnsureStage(stages, static_cast<size_t>(i));
        stages[static_cast<size_t>(i)].SetDpiX(static_cast<uint16_t>(ReadStageSlider(i)));
        CommitStages(stages, active);
        return true;
    }
    if ((type == QLatin1String(UINOTIFY_KILLFOCUS) || type == QLatin1String(UINOTIFY_RETURN)) &&
        PrefixIs(split, "DPI_edit_") && stageIndex) {
        // The typed number snaps to the stage value at or below it, within the slider's range.
        const int value =
            DpiToStage(m_protocol->Scale(), TypedDpi(ReadStageEdit(i).toStdString()));
        EnsureStage(stages, static_cast<size_t>(i));
        stages[static_cast<size_t>(i)].SetDpiX(static_cast<uint16_t>(value));
        CommitStages(stages, active);
        return true;
    }
    if (select && PrefixIs(split, "DPI_enable_check_") && stageIndex) {
        // Refused for the stage in use and the last one on: the page shows it as it was.
        if (SetStageEnabled(stages, active, i, selected)) CommitStages(stages, active);
        else ShowPerformance();
        return true;
    }
    if (select && PrefixIs(split, "DPI_select_check_") && stageIndex) {
        if (!selected) return true;  // the option left behind
        std::array<uint16_t, kDpiStageCount> sliders{};
        for (int k = 0; k < kStageCount; ++k)
            sliders[static_cast<size_t>(k)] = static_cast<uint16_t>(ReadStageSlider(k));
        if (SelectStage(stages, active, i, sliders)) CommitStages(stages, active);
        return true;
    }
    if (type == QLatin1String(UINOTIFY_CLICK) && PrefixIs(split, "DPI_color_option_") &&
        stageIndex) {
        ChooseStageColour(i);
        return true;
    }
    if (select && PrefixIs(split, "polling_rate_option_")) {
        if (selected && i >= 0 && i < kReportRateCount) {
            const CMouseDeviceProtocol::Commit c = m_protocol->SetReportRate(i);
            TraceF("mouse: report rate saved %d written %d", c.saved ? 1 : 0, c.written);
            ShowReportRate(m_protocol->ReportRate());
            ReportSettingsWrite(c.written);
        }
        return true;
    }
    auto slider = [&] {
        auto* s = static_cast<CSliderUI*>(msg.pSender->GetInterface(QStringLiteral("Slider")));
        return static_cast<uint16_t>(s ? std::max(0, s->GetValue()) : 0);
    };
    if (type == QLatin1String(UINOTIFY_VALUECHANGED)) {
        if (NameIs(name, "pointer_speed_slider")) {
            CommitPointer(kPointerSpeed, slider());
        } else if (NameIs(name, "double_click_slider")) {
            CommitPointer(kDoubleClick, slider());
        } else if (NameIs(name, "scroll_speed_slider")) {
            // Lines at a time: the page-at-a-time choice goes.
            CommitPointer(kScrollLines, slider());
            CommitPointer(kPageScroll, 0);
            if (CControlUI* c = Find(QStringLiteral("scrolls_page_check")))
                if (auto* page = static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))))
                    page->Selected(false, false);
        } else {
            return false;
        }
        return true;
    }
    if (select && NameIs(name, "pointer_precision_check")) {
        CommitPointer(kPrecision, selected ? 1 : 0);
        return true;
    }
    if (select && NameIs(name, "scrolls_page_check")) {
        CommitPointer(kPageScroll, selected ? 1 : 0);
        return true;
    }
    return false;
}
