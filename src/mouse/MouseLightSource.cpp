#include "mouse/MouseLightSource.h"

#include <array>

namespace {

// Indexed by the mouse's effect: custom, spectrum, breathing, static, flash, wave, reactive,
// breathing in four colours, flash in four colours, off.
constexpr std::array<int, 10> kPreviewEffect = {6, 4, 5, 6, 23, 6, 6, 26, 27, 20};
constexpr int kStill = 6;

}  // namespace

int MousePreviewEffect(int mouseEffect) {
    if (mouseEffect < 0 || mouseEffect >= static_cast<int>(kPreviewEffect.size())) return kStill;
    return kPreviewEffect[static_cast<size_t>(mouseEffect)];
}
