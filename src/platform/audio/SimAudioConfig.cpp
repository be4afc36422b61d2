/*
 * Simulates the audio configuration with one endpoint per flow, each side's properties as a
 * name-to-number map, and a set of names whose writes are refused. ConfLibInit fills the maps and
 * the set from the store file; reads answer a fixed value first, then a stored one; each accepted
 * write saves the whole state and is undone when the save fails. One mutex guards the maps, the
 * set and the saving.
 */
#include "platform/audio/SimAudioConfig.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/sys/JsonFile.h"

namespace {

// A read-only property and the text every read of it answers.
struct Fixed {
    const char* name;
    const char* answer;
};
// Feature word 0 with bit 0x20000: the voice changer can be read. Volumes run 0-100 in steps
// of 1 (the scalar properties are the same levels as fractions).
constexpr Fixed kFixed[] = {
    {"GetSupportFeature", "131072,0,0,0,0,0,0"},
    {"GetMaxVol", "100"},   {"GetMinVol", "0"},   {"GetVolStep", "1"},
    {"GetAAMaxVol", "100"}, {"GetAAMinVol", "0"}, {"GetAAVolStep", "1"},
};

// Members that are not numbers are skipped; a side that is not an object leaves the map as it was.
void ReadSide(const Json::Value& side, std::map<std::string, double>& into) {
    if (!side.isObject()) return;
    for (const std::string& name : side.getMemberNames())
        if (side[name].isNumeric()) into[name] = side[name].asDouble();
}

}  // namespace

// Fixed names win over stored values on read and make every write to them fail.
const char* FixedAudioAnswer(std::string_view name) {
    for (const Fixed& f : kFixed)
        if (name == f.name) return f.answer;
    return nullptr;
}

// 50.0 answers "50"; 0.1f widened answers "0.100000001", as %.9g keeps enough digits to give back
// the same float.
std::string AudioValueText(double value) {
    char text[32];
    if (std::nearbyint(value) == value && std::fabs(value) < 1e9)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

CSimAudioConfig::CSimAudioConfig(std::string storePath) : m_path(std::move(storePath)) {}

// Clearing first makes a second start reload the store instead of merging; without a store it
// empties the memory. It always answers kOk.
int CSimAudioConfig::ConfLibInit() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_output.clear();
    m_input.clear();
    m_fail.clear();
    if (m_path.empty()) return kOk;
    // A missing or unreadable store is an empty one.
    const Json::Value store = ReadJsonFile(m_path);
    // A store that is not an object leaves every map empty.
    if (!store.isObject()) return kOk;
    ReadSide(store["output"], m_output);
    ReadSide(store["input"], m_input);
    if (store["fail"].isArray())
        for (const Json::Value& name : store["fail"])
            if (name.isString()) m_fail.insert(name.asString());
    return kOk;
}

// One endpoint per flow, whatever the flow.
int CSimAudioConfig::GetDeviceCount(AudioFlow, uint32_t* count) {
    if (!count) return kFailed;
    *count = 1;
    return kOk;
}

// Only index 0 exists.
int CSimAudioConfig::GetDeviceById(AudioFlow flow, uint32_t index, AudioEndpoint* endpoint) {
    if (!endpoint || index != 0) return kFailed;
    *endpoint = flow == AudioFlow::Playback ? kPlayback : kRecording;
    return kOk;
}

// Any endpoint other than kPlayback maps to the input side; PropertyControl refuses unknown
// endpoints before calling this.
std::map<std::string, double>& CSimAudioConfig::Side(const AudioEndpoint& endpoint) {
    return endpoint == kPlayback ? m_output : m_input;
}

// The parameter words are ignored: every channel shares one stored value.
int CSimAudioConfig::PropertyControl(const AudioEndpoint& endpoint, std::string_view name,
                                     AudioValue* value, const AudioParam*, AudioOp op) {
    if (!value || (endpoint != kPlayback && endpoint != kRecording)) return kFailed;
    std::lock_guard<std::mutex> lock(m_lock);
    std::map<std::string, double>& side = Side(endpoint);
    const std::string key(name);
    // A name neither fixed nor written before fails to read.
    if (op == AudioOp::Read) {
        if (const char* fixed = FixedAudioAnswer(name)) {
            value->text = fixed;
            return kOk;
        }
        const auto it = side.find(key);
        if (it == side.end()) return kFailed;
        value->text = AudioValueText(it->second);
        return kOk;
    }
    // A refused write changes nothing, not even the store.
    if (FixedAudioAnswer(name) || m_fail.count(key)) return kFailed;
    // NaN marks that the name had no value, so a failed save removes it again.
    const double before = side.count(key) ? side[key] : std::numeric_limits<double>::quiet_NaN();
    // An integer write is kept as a double; a float is widened.
    side[key] = value->isFloat ? static_cast<double>(value->number) : value->integer;
    if (!Save()) {
        // A write that did not last did not happen.
        if (std::isnan(before))
            side.erase(key);
        else
            side[key] = before;
        return kFailed;
    }
    return kOk;
}

// The whole state, the fail list included, is written again on each save.
bool CSimAudioConfig::Save() const {
    if (m_path.empty()) return true;
    Json::Value store(Json::objectValue);
    store["output"] = Json::Value(Json::objectValue);
    store["input"] = Json::Value(Json::objectValue);
    // Integers as integers; the scalar volumes as the float written, widened.
    auto number = [](double v) {
        // Whole values within the 32-bit range are stored as JSON integers, others as doubles:
        // 42.0 as 42, 0.5f as 0.5.
        return std::nearbyint(v) == v && std::fabs(v) < 2147483648.0
                   ? Json::Value(static_cast<Json::Int>(v))
                   : Json::Value(v);
    };
    for (const auto& [name, v] : m_output) store["output"][name] = number(v);
    for (const auto& [name, v] : m_input) store["input"][name] = number(v);
    Json::Value fail(Json::arrayValue);
    for (const std::string& name : m_fail) fail.append(name);
    store["fail"] = fail;
    return WriteJsonFile(m_path, store);
}

// Reads under the lock, so tests can ask while another thread writes.
double CSimAudioConfig::Stored(AudioFlow flow, const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto& side = flow == AudioFlow::Playback ? m_output : m_input;
    const auto it = side.find(name);
    return it == side.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

// Changes only the memory; the store file gets the list at the next accepted write.
void CSimAudioConfig::SetFailing(const std::string& name, bool fail) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (fail)
        m_fail.insert(name);
    else
        m_fail.erase(name);
}
