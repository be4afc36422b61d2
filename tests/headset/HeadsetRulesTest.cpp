// The rules of the headset's audio controls on the simulated configuration: what reaches the
// layer, what the page shows and what the profile keeps.
#include <gtest/gtest.h>

#include "headset/HeadsetRig.h"

namespace {

TEST(HeadsetRules, StartChoosesTheEndpointsWritesDefaultsAndReadsTheState) {
    HeadsetRig rig;
    ASSERT_TRUE(rig.started);
    EXPECT_EQ(rig.audio.Output(), CSimAudioConfig::kPlayback);
    EXPECT_EQ(rig.audio.Input(), CSimAudioConfig::kRecording);
    EXPECT_EQ(rig.audio.InputFeatures(), CHeadsetAudio::kVoiceReadable);
    // Nothing could be read yet: every default was written.
    EXPECT_EQ(rig.Out("EQ_Slider10"), 0);
    EXPECT_EQ(rig.Out("VirtualSurroundEffectControl"), 0);
    EXPECT_EQ(rig.In("MagicVoice_Selection"), 0);
    EXPECT_EQ(rig.In("VolumeScalarControl"), 0);
    // A second start reads what is there and writes nothing over it.
    ASSERT_TRUE(rig.audio.SetMicLevel(57));
    CSimAudioConfig again(rig.store);
    CHs6533Profiledata profile;
    CHeadsetAudio audio(&again, profile);
    ASSERT_TRUE(audio.Start());
    EXPECT_EQ(again.Stored(AudioFlow::Recording, "VolumeScalarControl"), static_cast<double>(0.57f));
    // 0.57 kept as a float reads back as 0.569999993: shown as 57, not 56.
    EXPECT_EQ(audio.View().micLevel, 57);
    EXPECT_TRUE(audio.View().micOn);
}

TEST(HeadsetRules, NoLayerMeansNothingHappens) {
    CHs6533Profiledata profile;
    CHeadsetAudio audio(nullptr, profile);
    EXPECT_FALSE(audio.Start());
    EXPECT_FALSE(audio.SetMicLevel(40));
    EXPECT_FALSE(audio.SetVoiceType(2));
}

TEST(HeadsetRules, EqualiserPresetsAndBands) {
    HeadsetRig rig;
    // EqType 5: ten zeros and the equaliser on; the record and the preset's row kept.
    rig.audio.MoveBand(0, 9);  // something to be overwritten
    rig.audio.ChooseEq(5);
    EXPECT_EQ(rig.Out("Enable_EQ_GFX"), 1);
    for (int b = 1; b <= 10; ++b) EXPECT_EQ(rig.Out("EQ_Slider" + std::to_string(b)), 0) << b;
    EXPECT_EQ(rig.audio.View().eqType, 5);
    EXPECT_FALSE(rig.audio.View().presetAreaEnabled);
    EXPECT_EQ(rig.File()["SystemSetStages"]["EqType"].asInt(), 5);
    EXPECT_EQ(rig.File()["EQHzValueInfo"][5][9]["value"].asInt(), 0);

    // Band 3 moved under EqType 4: the page shows the user presets, nothing is stored.
    rig.audio.ChooseEq(4);
    const Json::Value before = rig.File();
    rig.audio.MoveBand(3, -7);
    EXPECT_EQ(rig.Out("EQ_Slider4"), -7);
    EXPECT_EQ(rig.audio.View().eqType, 13);
    EXPECT_EQ(rig.audio.View().presetSelected, -1);
    EXPECT_TRUE(rig.audio.View().presetAreaEnabled);
    EXPECT_EQ(rig.File(), before);

    // Out-of-range choices do nothing.
    rig.audio.ChooseEq(0);
    rig.audio.ChooseEq(14);
    rig.audio.MoveBand(10, 3);
    EXPECT_EQ(rig.audio.View().eqType, 13);
    EXPECT_EQ(rig.File(), before);
}

TEST(HeadsetRules, UserPresetsSaveChooseAndDelete) {
    HeadsetRig rig;
    struct Save {
        const char* name;
        int band0;
        int result;
    };
    // Saved with the sliders as they are; a name differing only in case is taken.
    const Save saves[] = {{"Bass", 1, 1}, {"Voice", 2, 1}, {"Game", 3, 1}, {"bASS", 4, 0}};
    for (const Save& s : saves) {
        rig.audio.MoveBand(0, s.band0);
        EXPECT_EQ(rig.audio.SaveUserPreset(s.name), s.result) << s.name;
    }
    EXPECT_EQ(rig.audio.View().presetNames, (std::vector<std::string>{"Bass", "Voice", "Game"}));
    EXPECT_EQ(rig.audio.View().presetSelected, 2);
    // An empty name overwrites the chosen one.
    rig.audio.MoveBand(9, 5);
    EXPECT_EQ(rig.audio.SaveUserPreset(""), 1);
    EXPECT_EQ(rig.File()["CustomEQHzValueInfo"][2][9]["value"].asInt(), 5);

    // Choosing one writes its values.
    rig.audio.ChooseUserPreset(0);
    EXPECT_EQ(rig.Out("EQ_Slider1"), 1);
    EXPECT_EQ(rig.File()["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 0);

    // Deleting the middle of three keeps names and values paired and leaves the layer alone.
    rig.audio.ChooseUserPreset(1);
    const std::string storeBefore = ReadJsonFile(rig.store).toStyledString();
    ASSERT_TRUE(rig.audio.DeleteUserPreset());
    const Json::Value file = rig.File();
    ASSERT_EQ(file["CustomEQNameInfo"].size(), 2u);
    EXPECT_EQ(file["CustomEQNameInfo"][0]["Name"].asString(), "Bass");
    EXPECT_EQ(file["CustomEQNameInfo"][1]["Name"].asString(), "Game");
    ASSERT_EQ(file["CustomEQHzValueInfo"].size(), 2u);
    EXPECT_EQ(file["CustomEQHzValueInfo"][0][0]["value"].asInt(), 1);
    EXPECT_EQ(file["CustomEQHzValueInfo"][1][0]["value"].asInt(), 4);  // "Game" as overwritten above
    EXPECT_EQ(rig.audio.View().presetSelected, 0);
    EXPECT_EQ(ReadJsonFile(rig.store).toStyledString(), storeBefore);

    // Deleting the last returns the page to EqType 1.
    ASSERT_TRUE(rig.audio.DeleteUserPreset());
    ASSERT_TRUE(rig.audio.DeleteUserPreset());
    EXPECT_FALSE(rig.audio.DeleteUserPreset());
    EXPECT_EQ(rig.audio.View().eqType, 1);
    EXPECT_EQ(rig.audio.View().bands, EqPreset(1));
    EXPECT_FALSE(rig.audio.View().presetAreaEnabled);
    EXPECT_EQ(rig.File()["SystemSetStages"]["EqType"].asInt(), 1);
    EXPECT_EQ(rig.audio.SaveUserPreset(""), -1);  // nothing chosen
}

TEST(HeadsetRules, TheTwentyFirstUserPresetIsNotSaved) {
    HeadsetRig rig;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(rig.audio.SaveUserPreset("p" + std::to_string(i)), 1) << i;
    EXPECT_EQ(rig.audio.SaveUserPreset("one more"), -1);
    EXPECT_EQ(rig.File()["CustomEQNameInfo"].size(), 20u);
}

TEST(HeadsetRules, VoiceChangerAndRefusedWritesLeaveEverythingAsItWas) {
    HeadsetRig rig;
    ASSERT_TRUE(rig.audio.SetVoiceEnabled(true));
    EXPECT_EQ(rig.In("Enable_MAGICVOICE"), 1);
    EXPECT_EQ(rig.In("Enable_MICECHO"), 0);
    ASSERT_TRUE(rig.audio.SetVoiceType(4));
    EXPECT_EQ(rig.In("MagicVoice_Selection"), 3);
    EXPECT_EQ(rig.File()["SystemSetStages"]["MagicType"].asInt(), 4);
    EXPECT_FALSE(rig.audio.SetVoiceType(0));

    struct Refused {
        const char* property;
        std::function<bool(CHeadsetAudio&)> act;
    };
    const Refused cases[] = {
        {"VolumeScalarControl", [](CHeadsetAudio& a) { return a.SetMicLevel(80); }},
        {"MuteControl", [](CHeadsetAudio& a) { return a.ToggleMicMute(); }},
        {"AAVolumeScalarControl", [](CHeadsetAudio& a) { return a.SetMonitorLevel(80); }},
        {"AAMuteControl", [](CHeadsetAudio& a) { return a.ToggleMonitorMute(); }},
        {"Enable_MAGICVOICE", [](CHeadsetAudio& a) { return a.SetVoiceEnabled(false); }},
        {"MagicVoice_Selection", [](CHeadsetAudio& a) { return a.SetVoiceType(2); }},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.property);
        rig.sim.SetFailing(c.property, true);
        const Json::Value file = rig.File();
        const HeadsetView view = rig.audio.View();
        EXPECT_FALSE(c.act(rig.audio));
        EXPECT_EQ(rig.File(), file);
        EXPECT_EQ(rig.audio.View().micOn, view.micOn);
        EXPECT_EQ(rig.audio.View().micLevel, view.micLevel);
        EXPECT_EQ(rig.audio.View().monitorOn, view.monitorOn);
        EXPECT_EQ(rig.audio.View().monitorLevel, view.monitorLevel);
        EXPECT_EQ(rig.audio.View().magicEnabled, view.magicEnabled);
        EXPECT_EQ(rig.audio.View().magicType, view.magicType);
        rig.sim.SetFailing(c.property, false);
        EXPECT_TRUE(c.act(rig.audio));  // taken once allowed
    }
    EXPECT_FALSE(rig.audio.View().micOn);  // toggled once
    EXPECT_EQ(rig.In("MuteControl"), 1);
    EXPECT_EQ(rig.File()["SystemSetStages"]["MicInSelect"].asInt(), 0);
    EXPECT_EQ(rig.File()["SystemSetStages"]["MicInValue"].asInt(), 80);
}

}  // namespace
