// The colour picker's option file: colour text as hand-edited files have it, the default copy
// taking the place of a missing or broken file, and saves that leave other members alone.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/sys/JsonFile.h"
#include "profile/ColourOptionFile.h"

// ParseColourText reads hex digits up to the first other character, so "12G4" gives 0x12 and text
// without a leading digit gives 0; a value too large for 32 bits saturates to 0xFFFFFFFF, while
// leading zeros add nothing, so "00000000FF" is 0xFF.
TEST(ColourText, ReadsLenientlyAndWritesEightUpperCaseDigits) {
    const struct {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"FFFF0000", 0xFFFF0000u}, {"ff00ff00", 0xFF00FF00u}, {"12G4", 0x12u},
        {"", 0u},                  {"xyz", 0u},               {"123456789", 0xFFFFFFFFu},
        {"00000000FF", 0xFFu},     {"FFFFFFFF", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColourText(c.text), c.colour) << c.text;
    // FormatColourText always pads to eight digits, so 0x10 becomes "00000010".
    EXPECT_EQ(FormatColourText(0xFF0A0B0Cu), "FF0A0B0C");
    EXPECT_EQ(FormatColourText(0x10u), "00000010");
}

// ParseComponentText reads leading decimal digits and clamps into 0..255: "300" and a
// fourteen-digit number give 255, "-4" and "" give 0, and "7x" stops at the x to give 7.
TEST(ColourText, ComponentEditsClampToAByte) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"16", 16}, {"300", 255}, {"", 0}, {"-4", 0}, {"255", 255},
                 {"7x", 7},  {"99999999999999", 255}};
    for (const auto& c : cases) EXPECT_EQ(ParseComponentText(c.text), c.value) << c.text;
}

TEST(ColourOptionFile, MissingEmptyOrBrokenFileTakesTheDefaultCopy) {
    TempFolder dir;
    Json::Value defaults;
    defaults["coloroptioninfo"]["palletDialogcoloroption_selectitem"] = 3;
    ASSERT_TRUE(WriteJsonFile(dir / "default.config", defaults));
    // nullptr leaves no file at all, "" leaves an empty file and "{ broken" leaves unparsable
    // text; each of the three must fall back to the default copy.
    for (const char* content : {static_cast<const char*>(nullptr), "", "{ broken"}) {
        // Removing the file first makes each pass start without the copy that the previous pass
        // restored.
        std::remove((dir / "option.config").c_str());
        if (content) WriteText(dir / "option.config", content);
        ColourOptionFile file(dir / "option.config", dir / "default.config");
        const Json::Value loaded = file.LoadOrRestore();
        EXPECT_EQ(ColourOptionFile::PaletteSelection(loaded), 3) << (content ? content : "none");
        // Restoring writes the default copy over the option file, so the file on disk then reads
        // equal to defaults.
        EXPECT_EQ(ReadJsonFile(dir / "option.config"), defaults) << "the copy is written back";
    }
    // When neither the option file nor the default copy exists, LoadOrRestore gives a null value.
    ColourOptionFile neither(dir / "x.config", dir / "missing.config");
    EXPECT_TRUE(neither.LoadOrRestore().isNull());
}

TEST(ColourOptionFile, SavesChangeOnlyTheirOwnMembers) {
    TempFolder dir;
    Json::Value start;
    start["coloroptioninfo"]["other"] = "kept";
    start["coloroptioninfo"]["palletDialogcollectcoloroption"][1]["color"] = "FF123456";
    start["coloroptioninfo"]["palletDialogcollectcoloroption"][1]["UserData"] = "1";
    ASSERT_TRUE(WriteJsonFile(dir / "option.config", start));
    ColourOptionFile file(dir / "option.config", dir / "default.config");

    std::vector<std::optional<uint32_t>> palette(kColourSwatchCount);
    palette[0] = 0xFFFF0000u;
    ASSERT_TRUE(file.SavePalette(palette, 0));
    // Only swatch 0 is given here; swatch 1 stays empty, so the save must keep the FF123456 entry
    // already in start.
    std::vector<std::optional<CollectedSwatchRecord>> collected(kColourSwatchCount);
    collected[0] = CollectedSwatchRecord{0xFF00FF00u, "1"};
    ASSERT_TRUE(file.SaveCollected(collected, 0));

    const Json::Value saved = file.LoadOrRestore();
    // The unrelated member under coloroptioninfo must survive both saves.
    EXPECT_EQ(saved["coloroptioninfo"]["other"], "kept");
    EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcoloroption"][0]["color"], "FFFF0000");
    EXPECT_EQ(ColourOptionFile::PaletteSelection(saved), 0);
    const auto first = ColourOptionFile::Collected(saved, 0);
    const auto second = ColourOptionFile::Collected(saved, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->colour, 0xFF00FF00u);
    EXPECT_EQ(second->colour, 0xFF123456u) << "a swatch not given is left as it was";
    EXPECT_EQ(second->userData, "1");
    // Indices outside the swatches, 25 and -1, give an empty result rather than a read past either
    // end.
    EXPECT_FALSE(ColourOptionFile::Collected(saved, 25));
    EXPECT_FALSE(ColourOptionFile::Collected(saved, -1));
}
