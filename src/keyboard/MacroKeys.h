#pragma once
// Macro events and the master key table: the code a captured key is recorded with, and the
// text key of the name a row of the macro editor shows.
#include <cstdint>
#include <optional>
#include <string>

#include "macro/MacroRecorder.h"

// A modifier records as "Type" 10 with its modifier bit ("Button" 1 left Ctrl ... 0x80 right
// Win), any other key as "Type" 9 with its HID usage; nothing for keys the table lacks.
std::optional<MacroKeyCode> MacroKeyOfScanCode(uint8_t scan, bool extended);

// The language text key naming an event's key or button ("keyboard_key_A", "mouse_key_left",
// "macro_move_x_text", ...); empty when the code names nothing we know.
std::string MacroEventNameKey(int type, int button);
