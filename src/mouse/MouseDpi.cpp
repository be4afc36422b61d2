/*
 * Converts between the mouse's DPI stage values and DPI using the scale held in the device info,
 * and applies the rules for the stage list, report rate and correction bytes. The scale gives a
 * linear grid from base DPI in fixed steps. For the two-slope sensor, values above kTwoSlopeKnee
 * rise by kTwoSlopeStep instead. Stage edits go through FiveStages and EnsureStage, so shorter
 * lists are padded with zeroed records.
 */
#include "mouse/MouseDpi.h"

#include <algorithm>
#include <charconv>

namespace {

uint16_t Get16(std::span<const uint8_t> bytes, size_t at) {
    // The value is little-endian: the low byte comes first.
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool TwoSlope(const DpiScale& scale) {
    return scale.sensor == kTwoSlopeSensor;
}

int KneeDpi(const DpiScale& scale) {
    return scale.step * kTwoSlopeKnee + scale.baseDpi;
}

}  // namespace

DpiScale DpiScaleFromInfo(std::span<const uint8_t> info) {
    DpiScale scale;
    // Info shorter than 16 bytes leaves the scale at its defaults.
    if (info.size() < 16) return scale;
    // Bytes 9-10 hold the sensor, byte 11 the step, bytes 12-13 the max stage and bytes 14-15 the
    // base DPI.
    scale.sensor = Get16(info, 9);
    scale.step = info[11];
    scale.maxStage = Get16(info, 12);
    scale.baseDpi = Get16(info, 14);
    return scale;
}

int StageToDpi(const DpiScale& scale, int stageValue) {
    // Above the knee, each stage value adds kTwoSlopeStep to the knee's DPI; below it the grid is
    // linear, so step 50 and base 100 turn stage 4 into 300 DPI.
    if (TwoSlope(scale) && stageValue > kTwoSlopeKnee) {
        return KneeDpi(scale) + (stageValue - kTwoSlopeKnee) * kTwoSlopeStep;
    }
    return scale.step * stageValue + scale.baseDpi;
}

int DpiToStage(const DpiScale& scale, int dpi) {
    // A mouse that reports no step has no grid to snap to: every DPI is stage value 0 rather
    // than a division by zero.
    if (scale.step == 0) return 0;
    // A DPI below the base clamps up to it, so the stage value never goes negative before the
    // division.
    dpi = std::max(dpi, static_cast<int>(scale.baseDpi));
    int value;
    if (TwoSlope(scale) && dpi > KneeDpi(scale)) {
        value = kTwoSlopeKnee + (dpi - KneeDpi(scale)) / kTwoSlopeStep;
    } else {
        // The division truncates. With step 50 and base 100, 275 DPI gives value 3, which is 250
        // DPI.
        value = (dpi - scale.baseDpi) / scale.step;
    }
    return std::clamp(value, 0, static_cast<int>(scale.maxStage));
}

int TypedDpi(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters (such as "12a"), non-digits and overflow all give 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

int MaxEditDpi(const DpiScale& scale) {
    return StageToDpi(scale, scale.maxStage);
}

std::array<DpiStageRecord, kDpiStageCount> FiveStages(std::span<const DpiStageRecord> stages) {
    std::array<DpiStageRecord, kDpiStageCount> five{};
    // Stages past the fifth are dropped; missing ones stay value-initialised.
    std::copy_n(stages.begin(), std::min(stages.size(), kDpiStageCount), five.begin());
    return five;
}

void EnsureStage(std::vector<DpiStageRecord>& stages, size_t index) {
    if (stages.size() < index + 1) stages.resize(index + 1);
}

std::array<bool, kDpiStageCount> EnableCheckAvailable(std::span<const DpiStageRecord> stages,
                                                      int activeStage) {
    const auto five = FiveStages(stages);
    const auto enabled = std::count_if(five.begin(), five.end(),
                                       [](const DpiStageRecord& s) { return s.enabled != 0; });
    std::array<bool, kDpiStageCount> available{};
    for (size_t i = 0; i < kDpiStageCount; ++i) {
        // The only enabled stage cannot be switched off, and neither can the active stage.
        const bool lastOne = enabled <= 1 && five[i].enabled != 0;
        available[i] = static_cast<int>(i) != activeStage && !lastOne;
    }
    return available;
}

bool SetStageEnabled(std::vector<DpiStageRecord>& stages, int activeStage, int index, bool on) {
    if (index < 0 || index >= static_cast<int>(kDpiStageCount)) return false;
    // Only switching off is checked; switching on is allowed for any stage in range.
    if (!on && !EnableCheckAvailable(stages, activeStage)[index]) return false;
    EnsureStage(stages, static_cast<size_t>(index));
    stages[index].enabled = on ? 1 : 0;
    return true;
}

bool SelectStage(std::vector<DpiStageRecord>& stages, int& activeStage, int index,
                 const std::array<uint16_t, kDpiStageCount>& sliderValues) {
    if (index < 0 || index >= static_cast<int>(kDpiStageCount)) return false;
    // The list grows to five so every slider value is written; the selected stage is forced on.
    EnsureStage(stages, kDpiStageCount - 1);
    for (size_t i = 0; i < kDpiStageCount; ++i) stages[i].SetDpiX(sliderValues[i]);
    stages[index].enabled = 1;
    activeStage = index;
    return true;
}

int ReportRateOption(int option) {
    // An option out of range falls back to 0.
    return option >= 0 && option < static_cast<int>(kReportRateOptions) ? option : 0;
}

std::array<uint8_t, 2> CorrectionBytes(std::span<const CorrectionEntry> entries) {
    for (const CorrectionEntry& e : entries) {
        // The first selected entry wins; with none selected, both bytes are 0.
        if (e.selected != 0) return {e.minimumSquare, e.pixelThreshold};
    }
    return {0, 0};
}
