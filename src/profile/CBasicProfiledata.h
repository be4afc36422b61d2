#pragma once
// The current profile of one device in memory: the profile file's device element (the master
// copy) plus typed copies of the sections device code reads often. Section writers change only
// the in-memory element; SaveCurrent merges it back into the profile file.
//
// Used from the interface thread only.
#include <json/json.h>

#include <string>
#include <vector>

#include "profile/AudioLightInfo.h"
#include "profile/KeyListEntry.h"
#include "profile/LightInfo.h"

class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = delete;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = delete;

    // Saving. Each returns false when the file could not be written; the file then keeps its
    // previous content.
    virtual bool SaveCurrent();
    // Read-modify-write: only "Device"[deviceIndex] changes; the file's other members stay.
    virtual bool SaveDeviceSection(const std::string& path, const Json::Value& value);
    virtual bool SaveOtherSection(const std::string& path);
    virtual bool WriteProfileFile(const std::string& path, const Json::Value& value);

    // Paths; an empty text is ignored by the setters.
    void SetProfilePath(const std::string& path);
    const std::string& GetProfilePath() const { return profilePath_; }
    void SetDefaultProfilePath(const std::string& path);
    const std::string& GetDefaultProfilePath() const { return defaultProfilePath_; }
    void SetLightConfigPath(const std::string& path) { lightConfigPath_ = path; }
    const std::string& GetLightConfigPath() const { return lightConfigPath_; }
    // Every device uses element 0; kept as a setting because the file format allows more.
    void SetDeviceIndex(int index);
    int GetDeviceIndex() const { return deviceIndex_; }

    // Loads a profile's device element. A file without one (missing, damaged or incomplete)
    // gets the default profile's element and is written back with its other members kept;
    // a damaged file is first moved aside so nothing of it is lost.
    Json::Value LoadDeviceSection(const std::string& path);
    Json::Value LoadOtherSection(const std::string& path);
    Json::Value ReadLightConfig(const std::string& path);

    const Json::Value& DeviceSection() const { return deviceSection_; }
    // Takes a device element as the current one (imports, tests).
    void SetDeviceSection(const Json::Value& value) { deviceSection_ = value; }
    const Json::Value& OtherSection() const { return otherSection_; }

    // Light sections.
    LightInfo GetLightInfo();
    void SetLightInfo(const LightInfo& info);
    AudioLightInfo GetAudioLightInfo();
    void SetAudioLightInfo(const AudioLightInfo& info);
    std::vector<LightInfo> GetLightList();
    // The steps of the custom effect the current light mode selects, from its ".light" file.
    // Without a light configuration or a readable steps file the stored steps stay.
    std::vector<LedEffectStep> LoadCustomLightSteps();
    const std::vector<LedEffectStep>& CustomLightSteps() const { return customSteps_; }

    // Key list: "Assignment" is read and written, "DefaultAssignment" only read.
    std::vector<KeyListEntry> GetKeyList();
    void SetKeyList(const std::vector<KeyListEntry>& list);
    std::vector<KeyListEntry> GetOtherKeyList();
    void SetOtherKeyList(const std::vector<KeyListEntry>& list);

protected:
    Json::Value& MutableDeviceSection() { return deviceSection_; }

private:
    Json::Value LoadSection(const std::string& path, Json::Value& section);

    std::string profilePath_;
    std::string defaultProfilePath_;
    LightInfo lightInfo_;
    LightInfo defaultLightInfo_;
    AudioLightInfo audioLightInfo_;
    std::vector<LightInfo> lightList_;
    Json::Value deviceSection_;
    Json::Value otherSection_;
    std::string lightConfigPath_;
    std::vector<LedEffectStep> customSteps_;
    Json::Value lightConfig_;
    std::vector<KeyListEntry> keyList_;
    std::vector<KeyListEntry> otherKeyList_;
    int deviceIndex_ = 0;
};
