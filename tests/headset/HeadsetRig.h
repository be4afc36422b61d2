#pragma once
// The headset's audio rules over the simulated configuration with a store file, on a profile
// of its own that starts as the shipped one.
#include <json/json.h>

#include <cmath>
#include <memory>
#include <string>

#include "headset/CHeadsetAudio.h"
#include "platform/audio/SimAudioConfig.h"
#include "platform/sys/JsonFile.h"
#include "support/TempDir.h"

struct HeadsetRig {
    HeadsetRig() : store(dir.Path() + "/audio.json"), sim(store), audio(&sim, profile) {
        profilePath = dir.Path() + "/profile.Json";
        profile.SetProfilePath(profilePath);
        Json::Value device(Json::objectValue);
        device["SystemSetStages"]["EqType"] = 4;
        device["SystemSetStages"]["MicInSelect"] = 1;
        device["SystemSetStages"]["MicInValue"] = 30;
        profile.SetDeviceSection(device);
        profile.SaveCurrent();
        started = audio.Start();
        audio.LoadProfile();
    }
    // The profile file as it is on disk now.
    Json::Value File() const { return ReadJsonFile(profilePath)["Device"][0]; }
    double Out(const std::string& name) const { return sim.Stored(AudioFlow::Playback, name); }
    double In(const std::string& name) const { return sim.Stored(AudioFlow::Recording, name); }

    TempDir dir;
    std::string store;
    std::string profilePath;
    CSimAudioConfig sim;
    CHs6533Profiledata profile;
    CHeadsetAudio audio;
    bool started = false;
};
