#pragma once
// The colour picker's file "color_option_info.config": the picker's palette swatches as the
// skin draws them, the user's twenty collected colours with their marks, and which swatch of
// each row was chosen last. Every save reads the file anew and changes only its own members.
#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kColourSwatchCount = 20;

// Eight upper-case hexadecimal digits, alpha first: opaque red is "FFFF0000".
std::string FormatColourText(uint32_t colour);
// Read leniently, as files written by hand may be: leading hexadecimal digits only (none read
// as 0); a value beyond 32 bits reads as 0xFFFFFFFF.
uint32_t ParseColourText(const std::string& text);
// A red, green or blue edit: its leading decimal digits, limited to 0-255. Empty text, text
// without leading digits and negative numbers give 0.
int ParseComponentText(const std::string& text);

struct CollectedSwatchRecord {
    uint32_t colour = 0;
    std::string userData;  // "1": the swatch holds a collected colour
};

class ColourOptionFile {
public:
    ColourOptionFile(std::string path, std::string defaultPath);

    // The file's content; a missing, empty or broken file is first replaced by the default
    // copy (the broken one kept aside). Null when neither can be read.
    Json::Value LoadOrRestore() const;

    // From a value LoadOrRestore gave: the palette row's chosen swatch, when the file says.
    static std::optional<int> PaletteSelection(const Json::Value& file);
    // Collected swatch i as the file has it; nothing for an element without "color".
    static std::optional<CollectedSwatchRecord> Collected(const Json::Value& file, int i);
    static bool HasCollectedSelection(const Json::Value& file);

    // The palette row: swatch colours (missing swatches as nullopt, left as they are) and the
    // chosen index.
    bool SavePalette(const std::vector<std::optional<uint32_t>>& colours, int selected) const;
    bool SaveCollected(const std::vector<std::optional<CollectedSwatchRecord>>& swatches,
                       int selected) const;

private:
    Json::Value ReadForUpdate() const;
    std::string m_path;
    std::string m_defaultPath;
};
