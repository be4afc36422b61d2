/*
 * Reads and writes the system settings and equalizer tables of the device element held by
 * CBasicProfiledata, through DeviceSection and MutableDeviceSection. System settings map fixed
 * JSON keys to array positions. Each equalizer row is an array of ten objects, each holding
 * "value". Preset rows are chosen by EQ type and custom rows by index. Changes stay in memory
 * until the base class saves.
 */
#include "profile/CHs6533Profiledata.h"

#include "profile/JsonFields.h"
#include "profile/ProfileLimits.h"

using namespace jsonfields;

namespace {

// Position i of SystemSetStages maps to key i. The keys must match the stored files exactly,
// spelling included.
const char* const kSystemKeys[8] = {"MagicEnable",        "MagicType",      "EqType",
                                    "CustomEqSeletIndex", "MicInSelect",    "MicInValue",
                                    "MicMoniterSelect",   "MicMoniterValue"};

constexpr Json::ArrayIndex kBands = 10;

Json::Value BandJson(int32_t value) {
    Json::Value v(Json::objectValue);
    v["value"] = value;
    return v;
}

}  // namespace

CHs6533Profiledata::SystemSetStages CHs6533Profiledata::GetSystemSetStages() {
    const Json::Value& s = Member(DeviceSection(), "SystemSetStages");
    for (size_t i = 0; i < systemSetStages_.size(); ++i)
        systemSetStages_[i] = Int32(Member(s, kSystemKeys[i]));
    return systemSetStages_;
}

void CHs6533Profiledata::SetSystemSetStages(const SystemSetStages& values) {
    systemSetStages_ = values;
    Json::Value s(Json::objectValue);
    for (size_t i = 0; i < values.size(); ++i) s[kSystemKeys[i]] = values[i];
    Slot(MutableDeviceSection(), "SystemSetStages") = s;
}

int CHs6533Profiledata::EqRowOfType(int eqType) {
    // Casting to unsigned makes negative types huge, so they fall to row 1 like other unknown
    // types. So -1 and 0 give row 1, 5 gives row 5, and 13 gives -1 (no row).
    auto t = static_cast<unsigned>(eqType);
    if (t == 13) return -1;
    if (t >= 1 && t <= 12) return static_cast<int>(t);
    return 1;
}

std::vector<int32_t> CHs6533Profiledata::ReadRow(const char* table, Json::ArrayIndex row) {
    Json::Value& rows = Slot(MutableDeviceSection(), table);
    const Json::Value& bands = Element(rows, row);
    // A missing row is written into the section as ten zero bands, so this getter changes the
    // section, and the next save stores that row.
    if (!bands.isArray()) {
        Json::Value zeros(Json::arrayValue);
        for (Json::ArrayIndex b = 0; b < kBands; ++b) zeros[b] = BandJson(0);
        Slot(rows, row) = zeros;
        return std::vector<int32_t>(kBands, 0);
    }
    std::vector<int32_t> values(kBands, 0);
    for (Json::ArrayIndex b = 0; b < kBands; ++b)
        values[b] = Int32(Member(Element(bands, b), "value"));
    return values;
}

void CHs6533Profiledata::WriteRow(const char* table, Json::ArrayIndex row, const EqRow& values) {
    Json::Value& bands = Slot(Slot(MutableDeviceSection(), table), row);
    // Each band object is replaced whole, so any other members in it are dropped.
    for (Json::ArrayIndex b = 0; b < kBands; ++b) Slot(bands, b) = BandJson(values[b]);
}

std::vector<int32_t> CHs6533Profiledata::GetEqValues(int eqType) {
    int row = EqRowOfType(eqType);
    // Type 13 has no stored row. The getter returns an empty vector and SetEqValues does nothing
    // for it.
    if (row < 0) return {};
    return ReadRow("EQHzValueInfo", static_cast<Json::ArrayIndex>(row));
}

void CHs6533Profiledata::SetEqValues(int eqType, const EqRow& values) {
    int row = EqRowOfType(eqType);
    if (row < 0) return;
    WriteRow("EQHzValueInfo", static_cast<Json::ArrayIndex>(row), values);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames() {
    std::vector<std::string> names;
    const Json::Value& list = Member(DeviceSection(), "CustomEQNameInfo");
    if (!list.isArray()) return names;
    for (const Json::Value& e : list) names.push_back(Text(Member(e, "Name")));
    return names;
}

void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value e(Json::objectValue);
        e["Name"] = name;
        list.append(e);
    }
    Slot(MutableDeviceSection(), "CustomEQNameInfo") = list;
}

std::vector<int32_t> CHs6533Profiledata::GetCustomEqValues(int k) {
    // An out-of-range index returns ten zeros without writing anything, unlike a missing row
    // within range.
    if (k < 0 || k > kMaxProfileTableIndex) return std::vector<int32_t>(kBands, 0);
    return ReadRow("CustomEQHzValueInfo", static_cast<Json::ArrayIndex>(k));
}

void CHs6533Profiledata::SetCustomEqValues(int k, const EqRow& values) {
    if (k < 0 || k > kMaxProfileTableIndex) return;
    WriteRow("CustomEQHzValueInfo", static_cast<Json::ArrayIndex>(k), values);
}

void CHs6533Profiledata::SetCustomEqTable(const std::vector<std::string>& names,
                                          const std::vector<EqRow>& rows) {
    SetCustomEqNames(names);
    // The whole custom table is replaced. Its row count follows rows, regardless of how many names
    // were given.
    Json::Value table(Json::arrayValue);
    for (const EqRow& row : rows) {
        Json::Value bands(Json::arrayValue);
        for (Json::ArrayIndex b = 0; b < kBands; ++b) bands.append(BandJson(row[b]));
        table.append(bands);
    }
    Slot(MutableDeviceSection(), "CustomEQHzValueInfo") = table;
}
