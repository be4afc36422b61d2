/*
 * Maps the mouse's DPI stages, pointer settings and lift-off correction list between the profile's
 * device section and cached members. Getters read through the jsonfields helpers, so wrong-typed
 * members read as 0, and cache what they read. Setters update the cache and write through Slot,
 * which creates missing objects on the path.
 */
#include "profile/CMouseProfiledata.h"

#include "profile/JsonFields.h"

using namespace jsonfields;

namespace {

// Entry i names element i of SystemStages; element 5 is kept elsewhere, under "ReportStages".
const char* const kPointerKeys[5] = {"DoubleClickTime", "MouseSpeed", "PointerPrecision",
                                     "ScorllPage", "WheelScorlllinse"};

// No mouse has more than a few stages; a longer list in a file is not ours.
constexpr Json::ArrayIndex kMaxStages = 64;

}  // namespace

std::vector<DpiStageRecord> CMouseProfiledata::GetDpiStages() {
    const Json::Value& dpi = Member(DeviceSection(), "DPIStages");
    const Json::Value& list = Member(dpi, "StageDPIs");
    if (!list.isArray()) return dpiStages_;
    activeStage_ = Int32(Member(dpi, "StageActive"));
    // Caps the count: a list of 100 reads only its first 64 stages.
    Json::ArrayIndex count = list.size() < kMaxStages ? list.size() : kMaxStages;
    if (dpiStages_.size() < count) dpiStages_.resize(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& e = list[i];
        // Each field is read anew, so a non-object element yields an all-zero stage.
        DpiStageRecord r;
        r.enabled = Byte(Member(e, "StageActive"));
        r.separateXY = Byte(Member(e, "StageXY"));
        r.SetDpiX(Word(Member(e, "StageDPIX")));
        r.SetDpiY(Word(Member(e, "StageDPIY")));
        r.red = Byte(Member(e, "StageColorR"));
        r.green = Byte(Member(e, "StageColorG"));
        r.blue = Byte(Member(e, "StageColorB"));
        dpiStages_[i] = r;
    }
    return dpiStages_;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStageRecord>& stages) {
    dpiStages_ = stages;
    Json::Value& list = Slot(Slot(MutableDeviceSection(), "DPIStages"), "StageDPIs");
    // Writes at most 64 elements, each replacing its element whole; file elements at indexes past
    // stages.size() are not touched.
    for (Json::ArrayIndex i = 0; i < stages.size() && i < kMaxStages; ++i) {
        const DpiStageRecord& r = stages[i];
        Json::Value e(Json::objectValue);
        e["StageActive"] = r.enabled;
        e["StageXY"] = r.separateXY;
        e["StageDPIX"] = r.DpiX();
        e["StageDPIY"] = r.DpiY();
        e["StageColorR"] = r.red;
        e["StageColorG"] = r.green;
        e["StageColorB"] = r.blue;
        Slot(list, i) = e;
    }
}

void CMouseProfiledata::SetActiveStage(int stage) {
    activeStage_ = stage;
    Slot(Slot(MutableDeviceSection(), "DPIStages"), "StageActive") = stage;
}

CMouseProfiledata::SystemStages CMouseProfiledata::GetSystemStages() {
    const Json::Value& s = Member(DeviceSection(), "SystemStages");
    // Zeroed first, so a section without a "SystemStages" object reads as all zeros, report stage
    // included.
    systemStages_ = {};
    if (!s.isObject()) return systemStages_;
    for (size_t i = 0; i < 5; ++i) systemStages_[i] = Word(Member(s, kPointerKeys[i]));
    systemStages_[5] = Word(Member(Member(DeviceSection(), "ReportStages"), "StageActive"));
    return systemStages_;
}

void CMouseProfiledata::SetSystemStages(const SystemStages& values) {
    systemStages_ = values;
    Json::Value s(Json::objectValue);
    for (size_t i = 0; i < 5; ++i) s[kPointerKeys[i]] = values[i];
    Slot(MutableDeviceSection(), "SystemStages") = s;
    // The report stage is written outside "SystemStages", so replacing that object whole above
    // does not lose it.
    Slot(Slot(MutableDeviceSection(), "ReportStages"), "StageActive") = values[5];
}

std::vector<CorrectionEntry> CMouseProfiledata::GetCorrections() {
    // Cleared first: each call rebuilds the list from the file, and a missing or non-array list
    // gives an empty result.
    corrections_.clear();
    const Json::Value& list = Member(DeviceSection(), "CorrectInfo");
    if (!list.isArray()) return corrections_;
    // A non-object element still adds an entry, with zeros and an empty name, so indexes match the
    // file's.
    for (const Json::Value& e : list) {
        CorrectionEntry c;
        c.pixelThreshold = Byte(Member(e, "CorrectPixThresh"));
        c.minimumSquare = Byte(Member(e, "CorrectMinSq"));
        c.selected = Byte(Member(e, "CorrectSelect"));
        c.name = Text(Member(e, "CorrectName"));
        corrections_.push_back(std::move(c));
    }
    return corrections_;
}
