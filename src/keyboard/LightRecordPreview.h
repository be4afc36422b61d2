#pragma once
// Translates the device's light record and a custom effect's steps into what the preview
// engine draws.
#include <vector>

#include "keyboard/light/PreviewSettings.h"
#include "profile/LightInfo.h"

PreviewSettings PreviewSettingsOf(const LightInfo& light, int subMode);
std::vector<PreviewStep> PreviewStepsOf(const std::vector<LedEffectStep>& steps);
