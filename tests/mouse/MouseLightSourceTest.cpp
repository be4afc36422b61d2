// The mouse's effects as the shared preview draws them: the four modes every device shares
// meet the keyboard's pictures of the same name, and nothing unknown reaches the engine.
#include <gtest/gtest.h>

#include "mouse/MouseLightSource.h"

namespace {

TEST(MouseLightSource, EffectsMeetTheSharedPictures) {
    struct Case {
        int mouse;
        int preview;
    };
    // Colour cycle, breathing, static, blink and off as lighting shared across devices pairs
    // them; then the four-colour kinds, and what the mouse draws on its own.
    for (const Case& c : {Case{1, 4}, Case{2, 5}, Case{3, 6}, Case{4, 23}, Case{9, 20},
                          Case{7, 26}, Case{8, 27}, Case{0, 6}, Case{5, 6}, Case{6, 6},
                          Case{10, 6}, Case{-1, 6}, Case{255, 6}}) {
        EXPECT_EQ(MousePreviewEffect(c.mouse), c.preview) << c.mouse;
    }
}

}  // namespace
