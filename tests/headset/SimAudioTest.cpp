// The simulated audio configuration and its store file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/SimAudioConfig.h"
#include "platform/sys/JsonFile.h"
#include "support/TempDir.h"

namespace {

// Passes one AudioValue and a null fourth argument with AudioOp::Read, copies the value's text out
// even when the call fails, and returns the call's status, where 0 is success as the tests below
// use it.
int Read(CSimAudioConfig& sim, const AudioEndpoint& e, const char* name, std::string* text) {
    AudioValue v;
    const int result = sim.PropertyControl(e, name, &v, nullptr, AudioOp::Read);
    *text = v.text;
    return result;
}

// The value is taken by copy so a temporary from AudioValue::Int or AudioValue::Float can be
// passed and its address handed to the same entry point with AudioOp::Write.
int Write(CSimAudioConfig& sim, const AudioEndpoint& e, const char* name, AudioValue v) {
    return sim.PropertyControl(e, name, &v, nullptr, AudioOp::Write);
}

// A simulation built without a store path: one endpoint per side, a fixed answer for
// GetSupportFeature, and properties that cannot be read until they are written and then read back
// as decimal text.
TEST(SimAudio, EndpointsFixedAnswersAndLastWritten) {
    CSimAudioConfig sim;
    ASSERT_EQ(sim.ConfLibInit(), 0);
    uint32_t count = 0;
    ASSERT_EQ(sim.GetDeviceCount(AudioFlow::Playback, &count), 0);
    EXPECT_EQ(count, 1u);
    AudioEndpoint e;
    ASSERT_EQ(sim.GetDeviceById(AudioFlow::Recording, 0, &e), 0);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.state, 1);
    // Only id 0 exists on each side, so id 1 is refused.
    EXPECT_NE(sim.GetDeviceById(AudioFlow::Recording, 1, &e), 0);
    std::string text;
    ASSERT_EQ(Read(sim, CSimAudioConfig::kRecording, "GetSupportFeature", &text), 0);
    EXPECT_EQ(text, "131072,0,0,0,0,0,0");
    EXPECT_NE(Read(sim, CSimAudioConfig::kPlayback, "EQ_Slider3", &text), 0);  // never written
    ASSERT_EQ(Write(sim, CSimAudioConfig::kPlayback, "EQ_Slider3", AudioValue::Int(-11)), 0);
    ASSERT_EQ(Read(sim, CSimAudioConfig::kPlayback, "EQ_Slider3", &text), 0);
    EXPECT_EQ(text, "-11");
    // The two sides are apart; a read-only property cannot be written.
    EXPECT_NE(Read(sim, CSimAudioConfig::kRecording, "EQ_Slider3", &text), 0);
    EXPECT_NE(Write(sim, CSimAudioConfig::kRecording, "GetMaxVol", AudioValue::Int(5)), 0);
    // An endpoint built from values other than the two constants is refused, even for a property
    // that is writable on playback.
    EXPECT_NE(Write(sim, AudioEndpoint{9, 1, 0, 1}, "EQ_Slider3", AudioValue::Int(1)), 0);
}

// The store layout as seeded here: "output" holds playback properties, "input" holds recording
// ones, and "fail" lists property names whose writes are refused.
TEST(SimAudio, StoreFileIsReadAtStartRewrittenAfterEachWriteAndNamesItsFailures) {
    TempDir dir;
    const std::string path = dir.Path() + "/audio.json";
    {
        std::ofstream f(path);
        f << R"({"output": {"EQ_Slider1": 4}, "input": {"MuteControl": 1}, "fail": ["AAMuteControl"]})";
    }
    CSimAudioConfig sim(path);
    ASSERT_EQ(sim.ConfLibInit(), 0);
    std::string text;
    ASSERT_EQ(Read(sim, CSimAudioConfig::kPlayback, "EQ_Slider1", &text), 0);
    EXPECT_EQ(text, "4");
    // AAMuteControl is listed under "fail", so the write returns non-zero and, as checked below,
    // no key is added under "input".
    EXPECT_NE(Write(sim, CSimAudioConfig::kRecording, "AAMuteControl", AudioValue::Int(1)), 0);
    ASSERT_EQ(Write(sim, CSimAudioConfig::kRecording, "VolumeScalarControl", AudioValue::Float(0.57f)), 0);
    const Json::Value file = ReadJsonFile(path);
    // Compared against 0.57f widened to double, because the stored float does not equal the double
    // literal 0.57.
    EXPECT_EQ(file["input"]["VolumeScalarControl"].asDouble(), static_cast<double>(0.57f));
    // The file is rewritten whole after a write, so values loaded at start and the "fail" list are
    // kept next to the new key.
    EXPECT_EQ(file["input"]["MuteControl"].asInt(), 1);
    EXPECT_EQ(file["output"]["EQ_Slider1"].asInt(), 4);
    EXPECT_EQ(file["fail"][0].asString(), "AAMuteControl");
    EXPECT_FALSE(file["input"].isMember("AAMuteControl"));

    // An unreadable store is an empty one; the next write makes it whole again.
    {
        std::ofstream f(path);
        f << "{not json";
    }
    // Malformed JSON fails neither construction nor ConfLibInit; it only loses what was there, so
    // EQ_Slider1 reads as never written.
    CSimAudioConfig broken(path);
    ASSERT_EQ(broken.ConfLibInit(), 0);
    EXPECT_NE(Read(broken, CSimAudioConfig::kPlayback, "EQ_Slider1", &text), 0);
    ASSERT_EQ(Write(broken, CSimAudioConfig::kPlayback, "EQ_Slider2", AudioValue::Int(3)), 0);
    EXPECT_EQ(ReadJsonFile(path)["output"]["EQ_Slider2"].asInt(), 3);

    // A store that cannot be written refuses the write and keeps the value it had.
    CSimAudioConfig nowhere(dir.Path() + "/missing/folder/audio.json");
    ASSERT_EQ(nowhere.ConfLibInit(), 0);
    // The missing parent folders are not created, so the write is refused; the next read then
    // fails because the value was not kept in memory either.
    EXPECT_NE(Write(nowhere, CSimAudioConfig::kPlayback, "EQ_Slider2", AudioValue::Int(3)), 0);
    EXPECT_NE(Read(nowhere, CSimAudioConfig::kPlayback, "EQ_Slider2", &text), 0);
}

}  // namespace
