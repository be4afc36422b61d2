/*
 * Maps the keyboard's settings between the profile's device section and cached members: seven
 * named system words, custom colours per group under "CustomLightMode"."LightColorInfo", and the
 * custom group index. Each getter reads the section and refreshes its cache before returning it,
 * and each setter updates the cache and writes the JSON. Reads go through the jsonfields helpers,
 * so a member of the wrong type reads as 0.
 */
#include "profile/CKeyboardProfiledata.h"

#include "profile/JsonFields.h"
#include "profile/ProfileLimits.h"

using namespace jsonfields;

namespace {

// Indexed in step with SystemStages: entry i names element i.
const char* const kSystemKeys[7] = {"Repeat", "RepeatDelay", "Key6Flag", "PollingRate",
                                    "WFlag",  "WinFlag",     "WheelMode"};

Json::Value ColourJson(const RgbaColour& c) {
    Json::Value v(Json::objectValue);
    v["Red"] = c.red;
    v["Green"] = c.green;
    v["Blue"] = c.blue;
    v["Alpha"] = c.alpha;
    return v;
}

}  // namespace

CKeyboardProfiledata::SystemStages CKeyboardProfiledata::GetSystemStages() {
    const Json::Value& s = Member(DeviceSection(), "SystemStages");
    for (size_t i = 0; i < systemStages_.size(); ++i)
        systemStages_[i] = Word(Member(s, kSystemKeys[i]));
    return systemStages_;
}

void CKeyboardProfiledata::SetSystemStages(const SystemStages& values) {
    systemStages_ = values;
    Json::Value s(Json::objectValue);
    for (size_t i = 0; i < values.size(); ++i) s[kSystemKeys[i]] = values[i];
    Slot(MutableDeviceSection(), "SystemStages") = s;
}

std::vector<RgbaColour> CKeyboardProfiledata::GetCustomColours(int group, size_t count) {
    // Sized first, so an early return still yields count zeros, or an empty list when count is
    // past the bound.
    customColours_.assign(count > kMaxProfileKeyCount ? 0 : count, RgbaColour{});
    if (group < 0 || group > kMaxProfileTableIndex || count > kMaxProfileKeyCount)
        return customColours_;
    // Uses the mutable section because missing elements are filled in below; Slot turns a
    // non-object or non-array on the path into an empty one.
    Json::Value& groups = Slot(Slot(MutableDeviceSection(), "CustomLightMode"), "LightColorInfo");
    Json::Value& row = Slot(groups, static_cast<Json::ArrayIndex>(group));
    if (!row.isArray()) row = Json::Value(Json::arrayValue);
    // An element past the row's end, or one that is not an object, gets a zero colour written in
    // its place (growing the row) and keeps the zero already in the result.
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& e = Element(row, i);
        if (!e.isObject()) {
            row[i] = ColourJson(RgbaColour{});
            continue;
        }
        RgbaColour& c = customColours_[i];
        c.red = Byte(Member(e, "Red"));
        c.green = Byte(Member(e, "Green"));
        c.blue = Byte(Member(e, "Blue"));
        c.alpha = Byte(Member(e, "Alpha"));
    }
    return customColours_;
}

void CKeyboardProfiledata::SetCustomColours(int group, const std::vector<RgbaColour>& colours) {
    if (group < 0 || group > kMaxProfileTableIndex || colours.size() > kMaxProfileKeyCount) return;
    customColours_ = colours;
    Json::Value& groups = Slot(Slot(MutableDeviceSection(), "CustomLightMode"), "LightColorInfo");
    Json::Value& row = Slot(groups, static_cast<Json::ArrayIndex>(group));
    for (Json::ArrayIndex i = 0; i < colours.size(); ++i) Slot(row, i) = ColourJson(colours[i]);
}

int CKeyboardProfiledata::GetCustomGroupIndex() {
    customGroupIndex_ =
        Int32(Member(Member(DeviceSection(), "CustomLightMode"), "CustomLightModeGroupIndex"));
    return customGroupIndex_;
}

void CKeyboardProfiledata::SetCustomGroupIndex(int index) {
    customGroupIndex_ = index;
    Slot(Slot(MutableDeviceSection(), "CustomLightMode"), "CustomLightModeGroupIndex") = index;
}
