/*
 * Drives the headset's audio settings through an IAudioConfig layer and mirrors them in a view and
 * a profile record. Start initialises the layer and picks one playback and one recording endpoint.
 * It then reads the recording endpoint's feature word, writes defaults for properties that cannot
 * be read, and reads the live state into the record. LoadProfile pulls the record and the user
 * presets from the profile, and ShowRecord turns them into the view. Each setter writes to the
 * layer first through Write, and only when the write is taken does it update the view and call
 * Store, which copies the view into the record and saves the profile.
 */
#include "headset/CHeadsetAudio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/sys/Trace.h"

namespace {

// Passed as the param of the input's level properties; each read and its matching write use the
// same block, so both address the same target.
const AudioParam kAllChannels{-1};
const AudioParam kFirstChannel{0};
const AudioParam kSurroundDefault{4, -1, 0};
// Playback endpoint types in order of preference, each active (state 1).
constexpr int32_t kPlaybackTypes[] = {1, 12, 7, 4};
// Only a recording endpoint of this type becomes m_input; its state is not checked, unlike the
// playback choice.
constexpr int32_t kRecordingType = 2;
constexpr int32_t kActive = 1;
// Matches the ten entries of EqBands; the band properties are named EQ_Slider1 to EQ_Slider10.
constexpr int kBandCount = 10;

// Gives an ASCII lower-case copy so preset names can be compared without regard to case; the
// unsigned char cast keeps tolower defined for bytes above 127.
std::string Folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Copies at most ten values into a zeroed EqBands, so a short row leaves the rest at 0 and a long
// one is cut: {3, -2} gives {3, -2, 0, ..., 0}.
EqBands BandsOf(const std::vector<int32_t>& values) {
    EqBands bands{};
    for (size_t b = 0; b < bands.size() && b < values.size(); ++b) bands[b] = values[b];
    return bands;
}

// A level the layer answers as a fraction (0-1), as the slider's 0-100. Rounded: 0.57 kept
// as a float reads back as 0.569999993, which is 57, not 56.
int LevelOf(double fraction) {
    // Answers outside 0-1 are clamped, so 1.2 gives 100 and -0.1 gives 0.
    return static_cast<int>(std::clamp(std::lround(fraction * 100.0), 0L, 100L));
}

}  // namespace

// The profile is held by reference and must outlive this object; with a null audio, Start returns
// false and every Write and Read keeps refusing.
CHeadsetAudio::CHeadsetAudio(IAudioConfig* audio, CHs6533Profiledata& profile)
    : m_audio(audio), m_profile(profile) {}

bool CHeadsetAudio::Write(const AudioEndpoint& endpoint, const char* name, AudioValue value,
                          const AudioParam* param) {
    // Refuses until Start has set m_active, and for any endpoint whose type is not positive,
    // returning false without calling the layer.
    if (!m_active || endpoint.type <= 0) return false;
    // One PropertyControl call serves reads and writes, with AudioOp choosing which; only kOk
    // counts as taken.
    return m_audio->PropertyControl(endpoint, name, &value, param, AudioOp::Write) ==
           IAudioConfig::kOk;
}

bool CHeadsetAudio::Read(const AudioEndpoint& endpoint, const char* name, double* value,
                         const AudioParam* param) {
    // Uses the same guard as Write, so a refused read leaves *value untouched.
    if (!m_active || endpoint.type <= 0) return false;
    AudioValue v;
    if (m_audio->PropertyControl(endpoint, name, &v, param, AudioOp::Read) != IAudioConfig::kOk)
        return false;
    // The answer is text from outside: a number or nothing.
    const char* text = v.text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // strtod skips leading space and stops at the first character it cannot use, so "0.57" and
    // "0.57 dB" both give 0.57. Empty text, text with no number, and inf or nan are refused.
    if (end == text || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

bool CHeadsetAudio::Start() {
    // Cleared first so that a failed start leaves Write and Read refusing.
    m_active = false;
    if (!m_audio) return false;
    // A failed ConfLibInit is only traced; Start goes on and fails only if no playback device is
    // counted.
    if (m_audio->ConfLibInit() != IAudioConfig::kOk) Trace("ConfLibInit called failed!");
    m_audio->CreateDeviceList();
    uint32_t playbackCount = 0;
    // With no playback device, Start returns false here, before m_output and m_input are reset,
    // and m_active stays false.
    if (m_audio->GetDeviceCount(AudioFlow::Playback, &playbackCount) != IAudioConfig::kOk ||
        playbackCount == 0)
        return false;
    std::vector<AudioEndpoint> playback;
    for (uint32_t i = 0; i < playbackCount; ++i) {
        AudioEndpoint e;
        // Ids the layer fails on are skipped rather than ending the scan.
        if (m_audio->GetDeviceById(AudioFlow::Playback, i, &e) == IAudioConfig::kOk) playback.push_back(e);
    }
    m_output = {};
    // Preference follows the type order, not the device order. With an active type-12 device
    // listed first and an active type-1 device second, the type-1 device is chosen. If nothing
    // matches, m_output stays as reset.
    for (int32_t type : kPlaybackTypes) {
        const auto it = std::find_if(playback.begin(), playback.end(), [&](const AudioEndpoint& e) {
            return e.type == type && e.state == kActive;
        });
        if (it != playback.end()) {
            m_output = *it;
            break;
        }
    }
    m_input = {};
    uint32_t recordingCount = 0;
    // A recording endpoint is optional: a failed count or no device of kRecordingType leaves
    // m_input as reset, and Start still succeeds.
    if (m_audio->GetDeviceCount(AudioFlow::Recording, &recordingCount) == IAudioConfig::kOk) {
        for (uint32_t i = 0; i < recordingCount; ++i) {
            AudioEndpoint e;
            if (m_audio->GetDeviceById(AudioFlow::Recording, i, &e) == IAudioConfig::kOk &&
                e.type == kRecordingType) {
                m_input = e;
                break;
            }
        }
    }
    // Set before the feature query and the defaults, because Write and Read refuse while it is
    // false.
    m_active = true;
    // Feature words: fields 0, 4 and 6 of "GetSupportFeature"; the recording endpoint's first.
    m_inputFeatures = 0;
    // Both endpoints are queried, but only the recording endpoint's first field is kept; the
    // playback answer is only checked for its shape.
    for (const AudioEndpoint* e : {&m_input, &m_output}) {
        if (e->type <= 0) continue;
        AudioValue v;
        if (m_audio->PropertyControl(*e, "GetSupportFeature", &v, nullptr, AudioOp::Read) !=
            IAudioConfig::kOk) {
            Trace("UpdateAPOAvailable failed!");
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream in(v.text);
        // Splits on commas, so "a,,b" gives three fields with an empty one in the middle.
        for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
        // An answer with fewer than seven fields counts as failed and leaves m_inputFeatures at 0.
        if (fields.size() < 7) {
            Trace("UpdateAPOAvailable failed!");
            continue;
        }
        // Parsed in base 10 with no end check: " 131072" gives 0x20000 (kVoiceReadable), and a
        // field with no digits gives 0.
        if (e == &m_input) m_inputFeatures = static_cast<uint32_t>(std::strtoul(fields[0].c_str(), nullptr, 10));
    }
    TraceF("audio: %s configuration started", m_audio->BackendName());
    // ReadState runs after WriteDefaults, so any property that could not be read has had its
    // default written before it is read again.
    WriteDefaults();
    ReadState();
    return true;
}

void CHeadsetAudio::WriteDefaults() {
    // Without a playback endpoint nothing is written, not even the input properties.
    if (m_output.type <= 0) return;
    // Each property first read; only one that cannot be read gets its default.
    auto ensure = [&](const AudioEndpoint& e, const char* name, AudioValue value,
                      const AudioParam* param = nullptr) {
        double now = 0;
        // The result of the write is ignored, so a property that can be neither read nor written
        // is left alone.
        if (!Read(e, name, &now, param)) Write(e, name, value, param);
    };
    ensure(m_output, "VirtualSurroundEffectControl", AudioValue::Int(0), &kSurroundDefault);
    ensure(m_input, "Enable_ENC_LFX", AudioValue::Int(0));
    ensure(m_input, "VolumeControl", AudioValue::Int(0), &kAllChannels);
    ensure(m_output, "Enable_EQ_GFX", AudioValue::Int(0));
    for (int b = 1; b <= kBandCount; ++b)
        ensure(m_output, ("EQ_Slider" + std::to_string(b)).c_str(), AudioValue::Int(0));
    ensure(m_output, "Enable_RFX_GFX", AudioValue::Int(0));
    ensure(m_output, "RFX_ENVIRONMENT", AudioValue::Int(0));
    ensure(m_output, "RFX_ROOMSIZE", AudioValue::Int(0));
    ensure(m_input, "MuteControl", AudioValue::Int(0));
    ensure(m_input, "VolumeScalarControl", AudioValue::Float(0), &kAllChannels);
    ensure(m_input, "AAVolumeControl", AudioValue::Int(0), &kFirstChannel);
    ensure(m_input, "AAMuteControl", AudioValue::Int(0));
    ensure(m_input, "AAVolumeScalarControl", AudioValue::Float(0), &kFirstChannel);
    ensure(m_input, "Enable_MAGICVOICE", AudioValue::Int(0));
    ensure(m_input, "MagicVoice_Selection", AudioValue::Int(0));
}

// Each view field changes only when its read succeeds, so an unreadable property keeps the value
// the view already held.
void CHeadsetAudio::ReadState() {
    double v = 0;
    // The layer's mute flag is inverted for the view: 0 means not muted, so micOn is true, and any
    // other value reads as muted.
    if (Read(m_input, "MuteControl", &v)) m_view.micOn = v == 0;
    if (Read(m_input, "VolumeScalarControl", &v, &kAllChannels)) m_view.micLevel = LevelOf(v);
    // GetAAMaxVol is only probed and its value is overwritten; a failed probe leaves both
    // monitoring fields untouched.
    if (Read(m_input, "GetAAMaxVol", &v)) {
        if (Read(m_input, "AAMuteControl", &v)) m_view.monitorOn = v == 0;
        if (Read(m_input, "AAVolumeScalarControl", &v, &kFirstChannel))
            m_view.monitorLevel = LevelOf(v);
    }
    // The enable state is read only when the recording endpoint reported kVoiceReadable among its
    // features.
    if ((m_inputFeatures & kVoiceReadable) && Read(m_input, "Enable_MAGICVOICE", &v))
        m_view.magicEnabled = v != 0;
    // The layer numbers voices 0-3 and the view 1-4, so 2 becomes 3. A fractional 2.5 passes the
    // range check and truncates to 2, which also gives 3.
    if (Read(m_input, "MagicVoice_Selection", &v) && v >= 0 && v <= 3)
        m_view.magicType = static_cast<int>(v) + 1;
    // The record follows what the layer has; the file is written with the next change.
    m_record[kMagicEnable] = m_view.magicEnabled ? 1 : 0;
    m_record[kMagicType] = m_view.magicType;
    m_record[kMicIn] = m_view.micOn ? 1 : 0;
    m_record[kMicValue] = m_view.micLevel;
    m_record[kMonIn] = m_view.monitorOn ? 1 : 0;
    m_record[kMonValue] = m_view.monitorLevel;
    m_profile.SetSystemSetStages(m_record);
}

void CHeadsetAudio::LoadProfile() {
    // Replaces the whole record with the profile's. After LoadProfile, ReadState shows the layer's
    // state; after ReadState, LoadProfile shows the profile's.
    m_record = m_profile.GetSystemSetStages();
    m_view.presetNames = m_profile.GetCustomEqNames();
    m_presetValues.clear();
    // Fetches one EqBands per name by position, so m_presetValues stays as long as presetNames.
    for (size_t k = 0; k < m_view.presetNames.size(); ++k)
        m_presetValues.push_back(BandsOf(m_profile.GetCustomEqValues(static_cast<int>(k))));
    ShowRecord();
}

void CHeadsetAudio::ShowRecord() {
    m_view.magicEnabled = m_record[kMagicEnable] != 0;
    // Stored values out of range fall back to 0, which the view treats as no selection.
    m_view.magicType = m_record[kMagicType] >= 1 && m_record[kMagicType] <= 4 ? m_record[kMagicType] : 0;
    m_view.eqType = m_record[kEqType] >= 0 && m_record[kEqType] <= kEqUserPreset ? m_record[kEqType] : 0;
    const int32_t index = m_record[kPresetIndex];
    // A stored index past the list gives -1; for example, index 3 with two names.
    m_view.presetSelected =
        index >= 0 && static_cast<size_t>(index) < m_view.presetNames.size() ? index : -1;
    m_view.micOn = m_record[kMicIn] != 0;
    m_view.micLevel = std::clamp(m_record[kMicValue], 0, 100);
    m_view.monitorOn = m_record[kMonIn] != 0;
    m_view.monitorLevel = std::clamp(m_record[kMonValue], 0, 100);
    m_view.presetAreaEnabled = m_view.eqType == kEqUserPreset;
    // In user-preset mode the view shows the selected preset's bands, or zeros when none is
    // selected. Any other type, 0 included, shows EqPreset, which gives preset 1 outside 1-12.
    if (m_view.eqType == kEqUserPreset)
        m_view.bands = m_view.presetSelected >= 0 ? m_presetValues[static_cast<size_t>(m_view.presetSelected)]
                                                  : EqBands{};
    else
        m_view.bands = EqPreset(m_view.eqType);
}

bool CHeadsetAudio::Store() {
    m_record[kMagicEnable] = m_view.magicEnabled ? 1 : 0;
    m_record[kMagicType] = m_view.magicType;
    m_record[kEqType] = m_view.eqType;
    // A selection of -1 leaves the stored index as it was, so moving a band, which clears the
    // selection, does not lose the saved choice.
    if (m_view.presetSelected >= 0) m_record[kPresetIndex] = m_view.presetSelected;
    m_record[kMicIn] = m_view.micOn ? 1 : 0;
    m_record[kMicValue] = m_view.micLevel;
    m_record[kMonIn] = m_view.monitorOn ? 1 : 0;
    m_record[kMonValue] = m_view.monitorLevel;
    m_profile.SetSystemSetStages(m_record);
    // The preset table is rewritten in full on every Store, names and rows together.
    std::vector<CHs6533Profiledata::EqRow> rows(m_presetValues.begin(), m_presetValues.end());
    m_profile.SetCustomEqTable(m_view.presetNames, rows);
    // A failed save is only traced; the record and the profile object keep the new values.
    const bool saved = m_profile.SaveCurrent();
    if (!saved) Trace("headset: the profile could not be saved");
    return saved;
}

bool CHeadsetAudio::SetMicLevel(int level) {
    // Clamped before the write, so the view and the record never hold a level outside 0-100; 57
    // goes out as 0.57f.
    level = std::clamp(level, 0, 100);
    if (!Write(m_input, "VolumeScalarControl", AudioValue::Float(level / 100.0f), &kAllChannels))
        return false;
    m_view.micLevel = level;
    Store();
    return true;
}

bool CHeadsetAudio::ToggleMicMute() {
    // The new state is derived from the view, not read back from the layer; turning the microphone
    // off writes mute 1.
    const bool on = !m_view.micOn;
    if (!Write(m_input, "MuteControl", AudioValue::Int(on ? 0 : 1))) return false;
    m_view.micOn = on;
    Store();
    return true;
}

bool CHeadsetAudio::SetMonitorLevel(int level) {
    level = std::clamp(level, 0, 100);
    if (!Write(m_input, "AAVolumeScalarControl", AudioValue::Float(level / 100.0f), &kFirstChannel))
        return false;
    m_view.monitorLevel = level;
    Store();
    return true;
}

bool CHeadsetAudio::ToggleMonitorMute() {
    // Works like ToggleMicMute, on the monitoring mute property.
    const bool on = !m_view.monitorOn;
    if (!Write(m_input, "AAMuteControl", AudioValue::Int(on ? 0 : 1))) return false;
    m_view.monitorOn = on;
    Store();
    return true;
}

bool CHeadsetAudio::SetVoiceEnabled(bool on) {
    // The enable is written first; turning the echo off is best effort, and its failure does not
    // undo the change.
    if (!Write(m_input, "Enable_MAGICVOICE", AudioValue::Int(on ? 1 : 0))) return false;
    // The echo would double the changed voice.
    if (on) Write(m_input, "Enable_MICECHO", AudioValue::Int(0));
    m_view.magicEnabled = on;
    Store();
    return true;
}

bool CHeadsetAudio::SetVoiceType(int type) {
    // 0 and 5 return false without reaching the layer; type 4 is written as 3.
    if (type < 1 || type > 4) return false;
    if (!Write(m_input, "MagicVoice_Selection", AudioValue::Int(type - 1))) return false;
    m_view.magicType = type;
    Store();
    return true;
}

void CHeadsetAudio::WriteBands(const EqBands& bands) {
    // Equaliser writes are not checked: the sliders show what was asked.
    Write(m_output, "Enable_EQ_GFX", AudioValue::Int(1));
    // The ten band writes follow the enable, with index b going to EQ_Slider(b+1).
    for (int b = 0; b < kBandCount; ++b)
        Write(m_output, ("EQ_Slider" + std::to_string(b + 1)).c_str(),
              AudioValue::Int(bands[static_cast<size_t>(b)]));
    m_view.bands = bands;
}

void CHeadsetAudio::ChooseEq(int eqType) {
    // Re-applies the selected preset. With none selected, ChooseUserPreset returns early and the
    // device's bands stay as they were, but the mode is still stored.
    if (eqType == kEqUserPreset) {
        m_view.eqType = kEqUserPreset;
        m_view.presetAreaEnabled = true;
        ChooseUserPreset(m_view.presetSelected);
        Store();
        return;
    }
    // Types outside 1-12, other than kEqUserPreset, are ignored.
    if (eqType < 1 || eqType > kEqPresetCount) return;
    const EqBands& preset = EqPreset(eqType);
    WriteBands(preset);
    m_view.eqType = eqType;
    m_view.presetAreaEnabled = false;
    // The preset's bands are also recorded in the profile under its type before Store saves the
    // file.
    m_profile.SetEqValues(eqType, preset);
    Store();
}

void CHeadsetAudio::MoveBand(int band, int value) {
    // Out-of-range band indices are ignored; the value itself is not clamped.
    if (band < 0 || band >= kBandCount) return;
    if (m_view.eqType != kEqUserPreset) {
        // The sliders no longer show a preset; nothing is kept until a user preset is saved.
        m_view.eqType = kEqUserPreset;
        m_view.presetSelected = -1;
        m_view.presetAreaEnabled = true;
    }
    m_view.bands[static_cast<size_t>(band)] = value;
    // The view changes before the write and is not rolled back, so the slider keeps the asked
    // value even if the layer refuses it.
    Write(m_output, ("EQ_Slider" + std::to_string(band + 1)).c_str(), AudioValue::Int(value));
}

void CHeadsetAudio::ChooseUserPreset(int index) {
    // An invalid index, -1 included, does nothing, not even Store.
    if (index < 0 || static_cast<size_t>(index) >= m_presetValues.size()) return;
    WriteBands(m_presetValues[static_cast<size_t>(index)]);
    m_view.presetSelected = index;
    Store();
}

int CHeadsetAudio::SaveUserPreset(const std::string& name) {
    // An empty name overwrites the selected preset with the current bands; with no preset
    // selected, nothing is saved.
    if (name.empty()) {
        if (m_view.presetSelected < 0) return kNotSaved;
        m_presetValues[static_cast<size_t>(m_view.presetSelected)] = m_view.bands;
        Store();
        return kSaved;
    }
    // A new name is refused once twenty presets exist. A name equal to an existing one ignoring
    // ASCII case, such as "Bass" against "bass", returns kNameUsed.
    if (m_view.presetNames.size() >= kMaxUserPresets) return kNotSaved;
    const std::string folded = Folded(name);
    for (const std::string& existing : m_view.presetNames)
        if (Folded(existing) == folded) return kNameUsed;
    m_view.presetNames.push_back(name);
    m_presetValues.push_back(m_view.bands);
    // The new preset becomes the selected one; with three presets before it, that is index 3.
    m_view.presetSelected = static_cast<int>(m_view.presetNames.size()) - 1;
    Store();
    return kSaved;
}

bool CHeadsetAudio::DeleteUserPreset() {
    const int k = m_view.presetSelected;
    if (k < 0 || static_cast<size_t>(k) >= m_presetValues.size()) return false;
    // Names and values go together, so the presets after it stay paired.
    m_view.presetNames.erase(m_view.presetNames.begin() + k);
    m_presetValues.erase(m_presetValues.begin() + k);
    // When the last preset goes, the view falls back to preset 1 and the stored index to 0.
    // Otherwise the first remaining preset becomes selected and the type stays kEqUserPreset.
    if (m_presetValues.empty()) {
        m_view.eqType = 1;
        m_view.presetSelected = -1;
        m_view.bands = EqPreset(1);
        m_view.presetAreaEnabled = false;
        m_record[kPresetIndex] = 0;
    } else {
        m_view.presetSelected = 0;
        m_view.bands = m_presetValues[0];
    }
    Store();
    return true;
}
