#pragma once
// The four named colour styles of the sound-reactive lighting, kept in "AudioFile.json" in the
// product folder, and the colour record the recorder program takes.
#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>

struct AudioStyleSet {
    int current = 0;  // 0-3
    std::array<std::string, 4> names;
    std::array<std::array<uint8_t, 3>, 4> colours{};  // red, green, blue

    // From "Device"."AudioLightInfo"; missing members read as 0 or "", the style index
    // limited to 0-3.
    static AudioStyleSet FromDevice(const Json::Value& device);
    // Writes every member into "AudioLightInfo" of `device`, leaving its other members.
    void IntoDevice(Json::Value& device) const;

    bool operator==(const AudioStyleSet&) const = default;
};

// The 40-byte record the recorder takes (identifier 10): the current style's red, green and
// blue as 32-bit little-endian values, green 0 sent as 1, then zeros.
std::array<uint8_t, 40> AudioStyleColourRecord(const AudioStyleSet& set);

class AudioStyleFile {
public:
    AudioStyleFile(std::string path, std::string defaultPath);
    // The user file's styles; a file without "Device" first takes the default file's "Device"
    // and is written back.
    AudioStyleSet Load() const;
    // Replaces "AudioLightInfo" in the file's "Device" and writes it back (atomically).
    bool Save(const AudioStyleSet& set) const;

private:
    std::string m_path;
    std::string m_defaultPath;
};
