#pragma once
// The simulated audio configuration: one playback endpoint (type 1, state 1) and one
// recording endpoint (type 2, state 1). "GetSupportFeature" answers "131072,0,0,0,0,0,0" (the
// voice changer readable); the six volume ranges ("GetMaxVol" ...) answer fixed values; any
// other property reads what was last written to it and fails before.
//
// With a store file the state outlives the program: a JSON object {"output": {name: number},
// "input": {name: number}, "fail": [name, ...]}, read at ConfLibInit (an unreadable file reads
// as empty) and rewritten atomically after each successful write, the scalar volumes as the
// single-precision value written. A write of a name listed in "fail" is refused.
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/audio/AudioConfig.h"

class CSimAudioConfig final : public IAudioConfig {
public:
    // `storePath`: the store file; empty keeps everything in memory.
    explicit CSimAudioConfig(std::string storePath = {});

    int ConfLibInit() override;
    int CreateDeviceList() override { return kOk; }
    int GetDeviceCount(AudioFlow flow, uint32_t* count) override;
    int GetDeviceById(AudioFlow flow, uint32_t index, AudioEndpoint* endpoint) override;
    int PropertyControl(const AudioEndpoint& endpoint, std::string_view name, AudioValue* value,
                        const AudioParam* param, AudioOp op) override;
    const char* BackendName() const override { return "simulated"; }

    static constexpr AudioEndpoint kPlayback{1, 1, 0, 1};
    static constexpr AudioEndpoint kRecording{2, 2, 0, 1};

    // Test helpers: a stored value (nan when none) and refusing a name's writes.
    double Stored(AudioFlow flow, const std::string& name) const;
    void SetFailing(const std::string& name, bool fail);

private:
    bool Save() const;  // under m_lock
    std::map<std::string, double>& Side(const AudioEndpoint& endpoint);

    std::string m_path;
    mutable std::mutex m_lock;
    std::map<std::string, double> m_output;
    std::map<std::string, double> m_input;
    std::set<std::string> m_fail;
};

// The fixed answers of the read-only properties, shared with the PulseAudio backend; null
// when `name` is not one.
const char* FixedAudioAnswer(std::string_view name);
// A value as a read answers it: integers plainly, numbers with the digits of a float.
std::string AudioValueText(double value);
