// The mouse page's performance controls: what a DPI stage row, the report rate options and the
// colour swatches show. The values behind them and their conversions are the mouse's own
// (src/mouse); these only put them on screen and read them back.
#include <algorithm>

#include "app/mousepage/CTarvixMouseDevice.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"

namespace {

// The active stage's track in the accent colour; the others a quiet grey.
constexpr DWORD kActiveTrack = 0xFF0099FF;
constexpr DWORD kOtherTrack = 0xFF4A5568;

template <typename T>
T* As(CControlUI* c, const char* interfaceName) {
    return c ? static_cast<T*>(c->GetInterface(QString::fromLatin1(interfaceName))) : nullptr;
}

}  // namespace

CControlUI* CTarvixMouseDevice::StageControl(const char* prefix, int stage) const {
    if (stage < 0 || stage >= kStageCount) return nullptr;
    return Find(QString::fromLatin1(prefix) + QString::number(stage));
}

void CTarvixMouseDevice::SetStageRanges(int largestValue, int largestDpi) {
    for (int i = 0; i < kStageCount; ++i) {
        if (auto* slider = As<CSliderUI>(StageControl("DPI_slider_", i), "Slider")) {
            slider->SetMinValue(0);
            slider->SetMaxValue(std::max(0, largestValue));
        }
        // The edit takes digits only; the number is limited when it is read.
        if (auto* edit = As<CEditUI>(StageControl("DPI_edit_", i), "Edit"))
            edit->SetMaxChar(static_cast<int>(QString::number(std::max(0, largestDpi)).size()));
    }
}

void CTarvixMouseDevice::ShowStage(int stage, int value, bool active, int dpi) {
    if (auto* slider = As<CSliderUI>(StageControl("DPI_slider_", stage), "Slider")) {
        slider->SetValue(value);
        slider->SetForeColor(active ? kActiveTrack : kOtherTrack);
    }
    // The stage in use cannot be switched off.
    if (auto* enable = As<COptionUI>(StageControl("DPI_enable_check_", stage), "Option");
        enable && active)
        enable->SetEnabled(false);
    if (auto* select = As<COptionUI>(StageControl("DPI_select_check_", stage), "Option");
        select && select->IsSelected() != active)
        select->Selected(active, false);
    if (CControlUI* edit = StageControl("DPI_edit_", stage)) edit->SetText(QString::number(dpi));
}

void CTarvixMouseDevice::ShowStageEnabled(int stage, bool on, int activeStage) {
    if (CControlUI* row = StageControl("DPI_layout_", stage)) {
        // The row's controls follow, but its switch stays usable to turn the stage back on.
        for (const char* part : {"DPI_slider_", "DPI_edit_", "DPI_color_option_"})
            if (CControlUI* c = StageControl(part, stage)) c->SetEnabled(on);
        row->Invalidate();
    }
    if (auto* enable = As<COptionUI>(StageControl("DPI_enable_check_", stage), "Option");
        enable && enable->IsSelected() != on)
        enable->Selected(on, false);
    // The last stage switched on, and the stage in use, cannot be switched off.
    int onCount = 0;
    for (int i = 0; i < kStageCount; ++i)
        if (ReadStageEnabled(i)) ++onCount;
    for (int i = 0; i < kStageCount; ++i)
        if (auto* enable = As<COptionUI>(StageControl("DPI_enable_check_", i), "Option"))
            enable->SetEnabled(i != activeStage && !(onCount == 1 && enable->IsSelected()));
}

bool CTarvixMouseDevice::ReadStageEnabled(int stage) const {
    auto* enable = As<COptionUI>(StageControl("DPI_enable_check_", stage), "Option");
    return enable && enable->IsSelected();
}

int CTarvixMouseDevice::ReadStageSlider(int stage) const {
    auto* slider = As<CSliderUI>(StageControl("DPI_slider_", stage), "Slider");
    return slider ? slider->GetValue() : 0;
}

QString CTarvixMouseDevice::ReadStageEdit(int stage) const {
    CControlUI* edit = StageControl("DPI_edit_", stage);
    return edit ? edit->GetText() : QString();
}

void CTarvixMouseDevice::ShowStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue) {
    if (CControlUI* swatch = StageControl("DPI_color_option_", stage))
        swatch->SetBkColor(0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue);
}

uint32_t CTarvixMouseDevice::ReadStageColour(int stage) const {
    CControlUI* swatch = StageControl("DPI_color_option_", stage);
    return swatch ? swatch->GetBkColor() : 0;
}

void CTarvixMouseDevice::ShowReportRate(int option) {
    if (option < 0 || option >= kReportRateCount) option = 0;
    for (int k = 0; k < kReportRateCount; ++k)
        if (auto* o = As<COptionUI>(Find(QStringLiteral("polling_rate_option_%1").arg(k)), "Option");
            o && o->IsSelected() != (k == option))
            o->Selected(k == option, false);
}
