/*
 * Answers null, so MakeAudioConfig falls back to the simulation.
 */
#include "platform/audio/AudioBackend.h"

std::unique_ptr<IAudioConfig> OpenPulseHeadsetConfig() {
    return nullptr;
}
