// Without an X server the display-wide key watcher says so and runs nothing; the page then
// falls back to its own windows' key events. (With one, the keyboard page's end-to-end test
// presses keys through it.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/input/CGlobalKeyWatcher.h"

namespace {

TEST(CGlobalKeyWatcher, NoXServerMeansNoWatcher) {
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old ? old : "";
    for (const char* display : {"", ":9876", "not a display"}) {
        setenv("DISPLAY", display, 1);
        CGlobalKeyWatcher watcher;
        EXPECT_FALSE(watcher.Start([](ScanCode) {})) << display;
        EXPECT_FALSE(watcher.Running());
        watcher.Stop();  // stopping what never ran is harmless
    }
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace
