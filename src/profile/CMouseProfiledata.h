#pragma once
// The mouse's profile: the shared sections plus DPI stages, pointer settings and the lift-off
// correction list.
#include <array>
#include <cstdint>
#include <vector>

#include "profile/CBasicProfiledata.h"
#include "profile/MouseRecords.h"

class CMouseProfiledata : public CBasicProfiledata {
public:
    // "DoubleClickTime", "MouseSpeed", "PointerPrecision", "ScorllPage", "WheelScorlllinse",
    // then the report-rate stage ("ReportStages"."StageActive").
    using SystemStages = std::array<uint16_t, 6>;

    // Merges the profile's stages into the stored list: stage i of the file replaces stored
    // stage i, more stages extend the list, stored stages beyond the file's count stay.
    // Without "DPIStages"."StageDPIs" the stored list and active stage stay as they are.
    std::vector<DpiStageRecord> GetDpiStages();
    void SetDpiStages(const std::vector<DpiStageRecord>& stages);
    int GetActiveStage() const { return activeStage_; }
    void SetActiveStage(int stage);

    SystemStages GetSystemStages();
    void SetSystemStages(const SystemStages& values);

    // Read only: the entries come from the default profile.
    std::vector<CorrectionEntry> GetCorrections();

private:
    std::vector<DpiStageRecord> dpiStages_;
    int activeStage_ = 0;
    SystemStages systemStages_{};
    std::vector<CorrectionEntry> corrections_;
};
