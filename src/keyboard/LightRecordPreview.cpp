#include "keyboard/LightRecordPreview.h"

#include <algorithm>

namespace {
constexpr int kMaxLevel = 4;
constexpr int kMaxDirection = 7;

// Records come from profile files and the keyboard: clamp what indexes the preview's tables.
int Clamp(int value, int high) {
    return std::clamp(value, 0, high);
}
}  // namespace

PreviewSettings PreviewSettingsOf(const LightInfo& light, int subMode) {
    PreviewSettings s;
    s.effect = light.mode;
    s.brightness = Clamp(light.brightness, kMaxLevel);
    s.speed = Clamp(light.speed, kMaxLevel);
    s.direction = Clamp(light.direction, kMaxDirection);
    s.multicolour = light.multiColor != 0;
    s.colour = Rgb{light.red, light.green, light.blue};
    s.subMode = subMode;
    return s;
}

std::vector<PreviewStep> PreviewStepsOf(const std::vector<LedEffectStep>& steps) {
    std::vector<PreviewStep> out;
    out.reserve(steps.size());
    for (const LedEffectStep& step : steps) {
        PreviewStep p;
        p.mode = step.light.mode;
        p.brightness = Clamp(step.light.brightness, kMaxLevel);
        p.speed = Clamp(step.light.speed, kMaxLevel);
        p.direction = step.light.direction;
        p.multicolour = step.light.multiColor != 0;
        p.colour = Rgb{step.light.red, step.light.green, step.light.blue};
        // A step without a duration would advance on every pass; give it one tick at least.
        p.timeMs = static_cast<uint32_t>(std::max<int32_t>(step.time, 16));
        out.push_back(p);
    }
    return out;
}
