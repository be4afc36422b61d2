#pragma once
// Which audio configuration serves the headset page: the simulation with its store file while
// TARVIX_AUDIO_SIM names one; otherwise the PulseAudio (or PipeWire) server's sink and source
// of the headset (USB 0x0C76:0x1630); and the simulation in memory when no such sink is there,
// which the trace says once.
#include <memory>

#include "platform/audio/AudioConfig.h"

std::unique_ptr<IAudioConfig> MakeAudioConfig();

// The headset's sink and source on the sound server, or null when the server is not reachable
// or has no such sink (PulseAudioConfig.cpp).
std::unique_ptr<IAudioConfig> OpenPulseHeadsetConfig();
