/*
 * Converts the four sound-light colour styles between the JSON "Device"."AudioLightInfo" object
 * and AudioStyleSet, and builds the 40-byte colour record from the current style. AudioStyleFile
 * loads the set from a user JSON file. If that file has no "Device", Load copies one from the
 * default file and writes it back. Save rewrites only the style members.
 */
#include "profile/AudioStyleSet.h"

#include <algorithm>

#include "platform/sys/JsonFile.h"

namespace {

constexpr const char* kInfo = "AudioLightInfo";

int IntMember(const Json::Value& info, const std::string& name) {
    // A missing member, or a value that is not an object, reads as null; any value that is not an
    // int reads as 0.
    const Json::Value& v = info.isObject() && info.isMember(name) ? info[name]
                                                                   : Json::Value::nullSingleton();
    return v.isInt() ? v.asInt() : 0;
}

}  // namespace

AudioStyleSet AudioStyleSet::FromDevice(const Json::Value& device) {
    AudioStyleSet set;
    const Json::Value& info = device.isObject() && device.isMember(kInfo)
                                  ? device[kInfo]
                                  : Json::Value::nullSingleton();
    if (!info.isObject()) return set;
    // Out-of-range indexes are pulled to the nearest end: 7 becomes 3, and -2 becomes 0.
    set.current = std::clamp(IntMember(info, "nAudioStyle"), 0, 3);
    for (int i = 0; i < 4; ++i) {
        // Names are numbered 1 to 4 while colours are numbered 0 to 3. Style 0's name is
        // "nStyleName1" and its red is "nStyleR0".
        const std::string name = "nStyleName" + std::to_string(i + 1);
        if (info.isMember(name) && info[name].isString()) set.names[i] = info[name].asString();
        const std::string n = std::to_string(i);
        // Only the low 8 bits are kept, so 300 becomes 44 and -1 becomes 255.
        set.colours[i] = {static_cast<uint8_t>(IntMember(info, "nStyleR" + n)),
                          static_cast<uint8_t>(IntMember(info, "nStyleG" + n)),
                          static_cast<uint8_t>(IntMember(info, "nStyleB" + n))};
    }
    return set;
}

void AudioStyleSet::IntoDevice(Json::Value& device) const {
    if (!device.isObject()) device = Json::Value(Json::objectValue);
    Json::Value& info = device[kInfo];
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    info["nAudioStyle"] = current;
    for (int i = 0; i < 4; ++i) {
        info["nStyleName" + std::to_string(i + 1)] = names[i];
        const std::string n = std::to_string(i);
        info["nStyleR" + n] = colours[i][0];
        info["nStyleG" + n] = colours[i][1];
        info["nStyleB" + n] = colours[i][2];
    }
}

std::array<uint8_t, 40> AudioStyleColourRecord(const AudioStyleSet& set) {
    std::array<uint8_t, 40> record{};
    // The index is clamped again because current is a public field and could have been set out of
    // range.
    const auto& c = set.colours[static_cast<size_t>(std::clamp(set.current, 0, 3))];
    const uint8_t rgb[3] = {c[0], c[1] == 0 ? uint8_t{1} : c[1], c[2]};
    // Each channel goes into the low byte of its own 4-byte slot, at offsets 0, 4 and 8. Red 200
    // therefore becomes c8 00 00 00, and every byte from offset 12 on stays zero.
    for (int i = 0; i < 3; ++i) record[static_cast<size_t>(i) * 4] = rgb[i];
    return record;
}

AudioStyleFile::AudioStyleFile(std::string path, std::string defaultPath)
    : m_path(std::move(path)), m_defaultPath(std::move(defaultPath)) {}

AudioStyleSet AudioStyleFile::Load() const {
    Json::Value file = ReadJsonFileKeepingBad(m_path);
    // Anything other than a JSON object is treated as an empty file.
    if (!file.isObject()) file = Json::Value(Json::objectValue);
    if (!file.isMember("Device")) {
        const Json::Value defaults = ReadJsonFile(m_defaultPath);
        if (defaults.isObject() && defaults.isMember("Device")) {
            // Copied only when the default file has "Device". It is written back so later loads
            // find it. Otherwise FromDevice gets null and returns an all-zero set.
            file["Device"] = defaults["Device"];
            WriteJsonFile(m_path, file);
        }
    }
    return AudioStyleSet::FromDevice(file.get("Device", Json::Value()));
}

bool AudioStyleFile::Save(const AudioStyleSet& set) const {
    Json::Value file = ReadJsonFile(m_path);
    if (!file.isObject()) file = Json::Value(Json::objectValue);
    // Other top-level members, and the other members of "Device", are carried over unchanged.
    Json::Value device = file.get("Device", Json::Value(Json::objectValue));
    set.IntoDevice(device);
    file["Device"] = device;
    return WriteJsonFile(m_path, file);
}
