#pragma once
// The headset's audible side as its page shows it and the rules of its controls: microphone
// and monitoring level and mute, the equaliser (twelve presets and up to twenty user presets),
// the voice changer. Every change goes to the audio configuration layer first; the profile
// (system settings record, preset rows, user presets) follows only a write that was taken, so a
// refused write leaves both the profile and what the page shows as they were. No widgets: the
// page shows View() after each call.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "headset/HeadsetEqPresets.h"
#include "platform/audio/AudioConfig.h"
#include "profile/CHs6533Profiledata.h"

// What the page shows.
struct HeadsetView {
    bool micOn = true;        // "6533_MicIn_option" selected: not muted
    int micLevel = 0;         // "6533_MicIn_slider"
    bool monitorOn = false;   // "6533_MicMoniter_option"
    int monitorLevel = 0;     // "6533_MicMoniter_slider"
    int eqType = 1;           // "6533_eq_option_" N selected (0: none)
    EqBands bands{};          // "6533_eq_hz_slider_" 0-9
    std::vector<std::string> presetNames;  // "custom_eq_name_combo"
    int presetSelected = -1;
    bool presetAreaEnabled = false;        // "custom_eq_option_layout"
    bool magicEnabled = false;             // "magic_enable_option", "magic_option_layout"
    int magicType = 0;                     // "magic_option_" N selected (0: none)
};

class CHeadsetAudio {
public:
    static constexpr size_t kMaxUserPresets = 20;
    // SaveUserPreset's results.
    static constexpr int kSaved = 1;
    static constexpr int kNameUsed = 0;
    static constexpr int kNotSaved = -1;
    // Feature bit of the recording endpoint: the voice changer can be read.
    static constexpr uint32_t kVoiceReadable = 0x20000;

    // `audio` may be null: the audio features then stay inactive.
    CHeadsetAudio(IAudioConfig* audio, CHs6533Profiledata& profile);

    // Starts the layer, chooses the endpoints, writes the defaults of what cannot be read, and
    // reads the state. False when the layer is missing or did not start.
    bool Start();
    bool Active() const { return m_active; }
    const AudioEndpoint& Output() const { return m_output; }
    const AudioEndpoint& Input() const { return m_input; }
    uint32_t InputFeatures() const { return m_inputFeatures; }

    // The profile's record, preset rows and user presets into the view.
    void LoadProfile();
    // The layer's microphone, monitoring and voice changer state into the record and view.
    void ReadState();

    const HeadsetView& View() const { return m_view; }
    const CHs6533Profiledata::SystemSetStages& Record() const { return m_record; }

    // Each returns whether the layer took the change (and the profile was saved).
    bool SetMicLevel(int level);
    bool ToggleMicMute();
    bool SetMonitorLevel(int level);
    bool ToggleMonitorMute();
    bool SetVoiceEnabled(bool on);
    bool SetVoiceType(int type);  // 1-4; 0 does nothing

    // Equaliser.
    void ChooseEq(int eqType);
    void MoveBand(int band, int value);
    void ChooseUserPreset(int index);
    int SaveUserPreset(const std::string& name);
    bool DeleteUserPreset();

private:
    enum Field { kMagicEnable, kMagicType, kEqType, kPresetIndex, kMicIn, kMicValue, kMonIn, kMonValue };

    bool Write(const AudioEndpoint& endpoint, const char* name, AudioValue value,
               const AudioParam* param = nullptr);
    bool Read(const AudioEndpoint& endpoint, const char* name, double* value,
              const AudioParam* param = nullptr);
    void WriteDefaults();
    void WriteBands(const EqBands& bands);
    // The view's values into the record, the record into the profile, the file written.
    bool Store();
    void ShowRecord();

    IAudioConfig* m_audio;
    CHs6533Profiledata& m_profile;
    bool m_active = false;
    AudioEndpoint m_output;
    AudioEndpoint m_input;
    uint32_t m_inputFeatures = 0;
    CHs6533Profiledata::SystemSetStages m_record{};
    std::vector<EqBands> m_presetValues;  // paired with m_view.presetNames
    HeadsetView m_view;
};
