#pragma once
// The mouse's performance values as the page shows and edits them: DPI stage values and the
// DPI they stand for, which stages may be switched off or chosen, the report rate option and
// the two lift-off correction bytes. Plain functions: the page and the protocol half share
// them, and the tests need no mouse.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "profile/MouseRecords.h"

constexpr size_t kDpiStageCount = 5;
constexpr size_t kReportRateOptions = 5;
// The sensor whose stage values above kTwoSlopeKnee step by kTwoSlopeStep DPI each.
constexpr uint16_t kTwoSlopeSensor = 0x3325;
constexpr int kTwoSlopeKnee = 48;
constexpr int kTwoSlopeStep = 200;

// How this mouse turns stage values into DPI (device info bytes 9-15).
struct DpiScale {
    uint16_t sensor = 0;
    uint8_t step = 0;       // DPI added per stage value
    uint16_t maxStage = 0;  // largest stage value
    uint16_t baseDpi = 0;   // DPI of stage value 0

    bool operator==(const DpiScale&) const = default;
};

// From the 34-byte device info record; a record too short gives an all-zero scale.
DpiScale DpiScaleFromInfo(std::span<const uint8_t> info);

// Stage value -> the DPI the page shows.
int StageToDpi(const DpiScale& scale, int stageValue);
// Typed DPI -> stage value: the exact inverse of StageToDpi on both slopes, truncating down to
// the stage value whose DPI is at or below `dpi`, and kept within 0 .. maxStage (a DPI below the
// base gives 0, one past the largest stage gives the largest).
int DpiToStage(const DpiScale& scale, int dpi);
// The edit's text as the page reads it: a decimal number; empty or anything else reads 0.
int TypedDpi(std::string_view text);
// What the DPI edits accept: up to the DPI of the largest stage value.
int MaxEditDpi(const DpiScale& scale);

// The stage list the settings block carries: always five, missing ones zero.
std::array<DpiStageRecord, kDpiStageCount> FiveStages(std::span<const DpiStageRecord> stages);
// Grows `stages` with zero records so that stage `index` exists.
void EnsureStage(std::vector<DpiStageRecord>& stages, size_t index);

// Whether stage i's enable check may be used: never for the active stage (it cannot be
// switched off), and not for the one enabled stage left (a mouse needs one).
std::array<bool, kDpiStageCount> EnableCheckAvailable(std::span<const DpiStageRecord> stages,
                                                      int activeStage);
// Switches stage `index` on or off. Switching off the active or the last enabled stage is
// refused (false, nothing changed), as is an index past the five.
bool SetStageEnabled(std::vector<DpiStageRecord>& stages, int activeStage, int index, bool on);
// Makes stage `index` the active one: the list grows to five, every stage's X value is taken
// from its slider, and the chosen stage is enabled (the mouse must not switch to a stage that
// is off). False, nothing changed, for an index past the five.
bool SelectStage(std::vector<DpiStageRecord>& stages, int& activeStage, int index,
                 const std::array<uint16_t, kDpiStageCount>& sliderValues);

// Report rate option as shown: anything outside 0-4 is option 0.
int ReportRateOption(int option);

// Settings block bytes 64 and 65: CorrectMinSq and CorrectPixThresh of the first selected
// entry; both 0 when none is selected.
std::array<uint8_t, 2> CorrectionBytes(std::span<const CorrectionEntry> entries);
