#pragma once
// One macro event as macro files keep it ({"Action", "Button", "Delay", "Type"}) and the
// 4-byte form the device's macro memory takes.
#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>

// Event kinds ("Type").
inline constexpr int kMacroEventMouseButton = 1;
inline constexpr int kMacroEventKey = 9;
inline constexpr int kMacroEventModifierKey = 10;
// Pointer movements the editor inserts: "Type" 4 moves along x, 5 along y; "Button" is the
// signed step in counts as a byte (two's complement: 5 right or down, 251 = -5 left or up);
// "Action" is always "down".
inline constexpr int kMacroEventMoveX = 4;
inline constexpr int kMacroEventMoveY = 5;
inline constexpr int kMaxMacroMoveStep = 127;

using MacroDeviceEvent = std::array<uint8_t, 4>;

// Bytes 0-1: the delay (low byte first, low 16 bits of the decimal "Delay"); byte 2: "Type"
// in bits 0-6 with bit 7 set for "down"; byte 3: "Button". Members of the wrong type count as 0.
MacroDeviceEvent MacroEventToDevice(const Json::Value& event);

// The delay of an event in milliseconds, low 16 bits: a text is read from its leading digits
// (none gives 0), a number as it is.
uint16_t MacroEventDelay(const Json::Value& event);

// An event in the stored form; the delay is written as decimal text.
Json::Value MakeMacroEvent(bool down, int button, uint32_t delayMs, int type);
