#include "mousepad/PadLightSource.h"

#include "keyboard/light/PreviewSettings.h"

namespace {

// Any effect the preview engine has no picture of runs the effect sequence.
constexpr int kSequence = 99;
constexpr std::array<int, 9> kPreviewEffect = {
    kPadWaveEffect, 4, 5, 6, 23, kSequence, kPadFlowEffect, kPadRippleEffect, 20};

}  // namespace

int PadPreviewEffect(int padEffect) {
    if (padEffect < 0 || padEffect >= static_cast<int>(kPreviewEffect.size())) return kSequence;
    return kPreviewEffect[static_cast<size_t>(padEffect)];
}
