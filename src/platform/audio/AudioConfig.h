#pragma once
// The audio configuration layer the headset page talks to: the same five calls the headset's
// chip maker's configuration library offers (start, build the endpoint lists, count and fetch
// endpoints, read or write a named property of one), so the page's rules stay as designed
// whatever answers them. Backends: PulseAudio (the headset's own sink and source) and a
// simulation (tests, demos, and machines without the headset).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One endpoint record: identifier, type (1 playback, 2 recording, ...), a further word, state
// (1 active).
struct AudioEndpoint {
    int32_t id = 0;
    int32_t type = 0;
    int32_t word = 0;
    int32_t state = 0;
    bool operator==(const AudioEndpoint&) const = default;
};

enum class AudioFlow : int { Playback = 0, Recording = 1 };
enum class AudioOp : int { Read = 0, Write = 1 };

// A property's value. A write carries one 32-bit value, an integer or (the two scalar volumes)
// a single-precision number; a read answers with the value as text.
struct AudioValue {
    bool isFloat = false;
    int32_t integer = 0;
    float number = 0;
    std::string text;  // what a read answered

    static AudioValue Int(int32_t v) { return {false, v, 0, {}}; }
    static AudioValue Float(float v) { return {true, 0, v, {}}; }
};

// The parameter words some properties take: a channel (-1 all, 0 the first) for the volumes,
// {4, -1, 0} for "VirtualSurroundEffectControl".
using AudioParam = std::vector<int32_t>;

class IAudioConfig {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;

    virtual ~IAudioConfig() = default;
    // 0 when started.
    virtual int ConfLibInit() = 0;
    virtual int CreateDeviceList() = 0;
    virtual int GetDeviceCount(AudioFlow flow, uint32_t* count) = 0;
    virtual int GetDeviceById(AudioFlow flow, uint32_t index, AudioEndpoint* endpoint) = 0;
    // Reads `name` into value->text, or writes value; 0 on success.
    virtual int PropertyControl(const AudioEndpoint& endpoint, std::string_view name,
                                AudioValue* value, const AudioParam* param, AudioOp op) = 0;
    // What serves the calls ("pulseaudio", "simulated"), for traces.
    virtual const char* BackendName() const = 0;
};
