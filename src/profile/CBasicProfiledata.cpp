/*
 * Keeps one device element of a JSON profile file in memory as deviceSection_, or as otherSection_
 * for a second file. Loading falls back to the default profile's element, and saving is a
 * read-modify-write of the file. Getters parse the section into typed structs and cache them.
 * Setters update both the cache and the section, and nothing reaches disk until a save call.
 * LoadCustomLightSteps depends on ReadLightConfig and on lightInfo_.mode, which GetLightInfo or
 * SetLightInfo sets.
 */
#include "profile/CBasicProfiledata.h"

#include "platform/sys/AtomicFile.h"
#include "platform/sys/JsonFile.h"
#include "profile/JsonFields.h"
#include "profile/LightRecordFields.h"
#include "profile/LightStepsFile.h"

using namespace jsonfields;

namespace {

// The format allows several device elements; no device uses more than a handful.
constexpr int kMaxDeviceIndex = 63;

// Each entry's key index is its position in the array. Current and factory codes come from
// "Assignment" and "DefaultAssignment" of the same element.
void ReadKeyList(const Json::Value& section, std::vector<KeyListEntry>& out) {
    out.clear();
    const Json::Value& list = Member(section, "KeyList");
    if (!list.isArray()) return;
    out.reserve(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        KeyListEntry e;
        e.current.keyIndex = e.factory.keyIndex = static_cast<uint16_t>(i);
        e.current.SetCode(static_cast<uint32_t>(Integer(Member(list[i], "Assignment"))));
        e.factory.SetCode(static_cast<uint32_t>(Integer(Member(list[i], "DefaultAssignment"))));
        out.push_back(e);
    }
}

// Writes only "Assignment" of elements 0 to list.size()-1. "DefaultAssignment" and any elements
// past the list are left as they are.
void WriteKeyList(Json::Value& section, const std::vector<KeyListEntry>& list) {
    Json::Value& keys = Slot(section, "KeyList");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        Slot(Slot(keys, i), "Assignment") = Json::Int(list[i].current.Code());
}

}  // namespace

bool CBasicProfiledata::SaveCurrent() {
    return SaveDeviceSection(profilePath_, deviceSection_);
}

bool CBasicProfiledata::SaveDeviceSection(const std::string& path, const Json::Value& value) {
    // An empty path returns false without touching any file.
    if (path.empty()) return false;
    // A file we cannot use is kept aside; the new one then holds only the device element.
    Json::Value file = ReadJsonFileKeepingBad(path);
    if (!file.isObject()) {
        // A null read starts a fresh object without moving anything. Any other content that is not
        // an object is moved aside first.
        if (!file.isNull()) MoveFileAside(path);
        file = Json::Value(Json::objectValue);
    }
    // Only element deviceIndex_ of "Device" is replaced; the other elements and top-level members
    // stay.
    Slot(Slot(file, "Device"), static_cast<Json::ArrayIndex>(deviceIndex_)) = value;
    return WriteProfileFile(path, file);
}

bool CBasicProfiledata::SaveOtherSection(const std::string& path) {
    return SaveDeviceSection(path, otherSection_);
}

bool CBasicProfiledata::WriteProfileFile(const std::string& path, const Json::Value& value) {
    return WriteJsonFile(path, value);
}

void CBasicProfiledata::SetProfilePath(const std::string& path) {
    if (!path.empty()) profilePath_ = path;
}

void CBasicProfiledata::SetDefaultProfilePath(const std::string& path) {
    if (!path.empty()) defaultProfilePath_ = path;
}

void CBasicProfiledata::SetDeviceIndex(int index) {
    // Clamps the index to 0-63, so -5 becomes 0 and 100 becomes 63.
    deviceIndex_ = index < 0 ? 0 : (index > kMaxDeviceIndex ? kMaxDeviceIndex : index);
}

Json::Value CBasicProfiledata::LoadSection(const std::string& path, Json::Value& section) {
    Json::Value file = ReadJsonFileKeepingBad(path);
    // Null passes through as "no usable file". Only other content that is not an object is moved
    // aside.
    if (!file.isNull() && !file.isObject()) {
        // Valid JSON but not a profile (an array, a number): keep it and start afresh.
        MoveFileAside(path);
        file = Json::Value();
    }
    auto index = static_cast<Json::ArrayIndex>(deviceIndex_);
    section = Element(Member(file, "Device"), index);
    // A missing element is taken from the default profile and written back. The write result is
    // ignored, so the section is returned even if saving failed. If the default also lacks the
    // element, null is stored and returned.
    if (section.isNull()) {
        Json::Value defaults = ReadJsonFile(defaultProfilePath_);
        section = Element(Member(defaults, "Device"), index);
        Slot(Slot(file, "Device"), index) = section;
        WriteProfileFile(path, file);
    }
    return section;
}

Json::Value CBasicProfiledata::LoadDeviceSection(const std::string& path) {
    return LoadSection(path, deviceSection_);
}

Json::Value CBasicProfiledata::LoadOtherSection(const std::string& path) {
    return LoadSection(path, otherSection_);
}

Json::Value CBasicProfiledata::ReadLightConfig(const std::string& path) {
    lightConfig_ = ReadJsonFile(path);
    return lightConfig_;
}

LightInfo CBasicProfiledata::GetLightInfo() {
    const Json::Value& s = Member(deviceSection_, "LightInfo");
    if (!s.isObject()) {
        // Without a "LightInfo" object, the cache is reset to defaultLightInfo_ rather than
        // keeping the previous value.
        lightInfo_ = defaultLightInfo_;
        return lightInfo_;
    }
    LightInfo li;
    ReadByteFields(s, kLightInfoFields, &li);
    lightInfo_ = li;
    return li;
}

void CBasicProfiledata::SetLightInfo(const LightInfo& li) {
    lightInfo_ = li;
    Slot(deviceSection_, "LightInfo") = WriteByteFields(li, kLightInfoFields);
}

AudioLightInfo CBasicProfiledata::GetAudioLightInfo() {
    const Json::Value& s = Member(deviceSection_, "AudioLightInfo");
    AudioLightInfo a;
    // A missing object gives an AudioLightInfo with every byte at zero.
    if (s.isObject()) ReadByteFields(s, kAudioLightFields, &a);
    audioLightInfo_ = a;
    return a;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightInfo& a) {
    audioLightInfo_ = a;
    Slot(deviceSection_, "AudioLightInfo") = WriteByteFields(a, kAudioLightFields);
}

std::vector<LightInfo> CBasicProfiledata::GetLightList() {
    lightList_.clear();
    const Json::Value& list = Member(deviceSection_, "LightList");
    if (list.isArray()) {
        lightList_.reserve(list.size());
        for (const Json::Value& e : list) {
            LightInfo li;
            if (e.isObject()) {
                ReadByteFields(e, kLightListFields, &li);
                // Only object elements are marked present. Other elements still add a default
                // entry, so positions stay aligned with the file.
                li.present = 1;
            }
            lightList_.push_back(li);
        }
    }
    return lightList_;
}

std::vector<LedEffectStep> CBasicProfiledata::LoadCustomLightSteps() {
    // Without a light configuration, the stored steps are returned unchanged.
    if (lightConfig_.isNull()) return customSteps_;
    const Json::Value& row =
        Element(Member(lightConfig_, "LightInfo"), static_cast<Json::ArrayIndex>(deviceIndex_));
    // Row deviceIndex_ and column lightInfo_.mode pick the Guid. With device 0 and mode 3 it reads
    // "LightInfo"[0][3]."Guid", so the mode must be loaded first.
    std::string guid = Text(Member(Element(row, lightInfo_.mode), "Guid"));
    std::optional<std::vector<LedEffectStep>> steps =
        ParseLightSteps(ReadJsonFile(LightStepsPath(guid, lightConfigPath_)));
    // A missing or unparsable steps file keeps the previous steps.
    if (steps) customSteps_ = std::move(*steps);
    return customSteps_;
}

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() {
    // The section is parsed again on every call, replacing the cached list.
    ReadKeyList(deviceSection_, keyList_);
    return keyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyListEntry>& list) {
    keyList_ = list;
    WriteKeyList(deviceSection_, list);
}

std::vector<KeyListEntry> CBasicProfiledata::GetOtherKeyList() {
    ReadKeyList(otherSection_, otherKeyList_);
    return otherKeyList_;
}

void CBasicProfiledata::SetOtherKeyList(const std::vector<KeyListEntry>& list) {
    otherKeyList_ = list;
    WriteKeyList(otherSection_, list);
}
