#pragma once
// Which of the page's key buttons a physical key press belongs to: the capture layer reports a
// PC set-1 scan code with its extended flag; the master key table names the key it captures,
// and the UI key whose default code is that key is the button showing it.
#include <cstdint>
#include <optional>

// Nothing for scan codes no capturable key has, and for keys no UI key shows by default.
std::optional<int> UiKeyOfScanCode(uint8_t scanCode, bool extended);
