/*
 * Picks the headset page's audio configuration: a stored simulation when the variable is set, else
 * the sound server's headset, else an in-memory simulation.
 */
#include "platform/audio/AudioBackend.h"

#include <cstdlib>

#include "platform/audio/SimAudioConfig.h"
#include "platform/sys/Trace.h"

std::unique_ptr<IAudioConfig> MakeAudioConfig() {
    if (const char* store = std::getenv("TARVIX_AUDIO_SIM"); store && *store)
        return std::make_unique<CSimAudioConfig>(store);
    if (std::unique_ptr<IAudioConfig> pulse = OpenPulseHeadsetConfig()) return pulse;
    Trace("audio: no headset sink on the sound server; the simulated audio configuration serves");
    return std::make_unique<CSimAudioConfig>();
}
