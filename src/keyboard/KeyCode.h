#pragma once
// The 3-byte key function code of key and button assignments: type, then two parameters whose
// meaning depends on the type.
#include <cstdint>

#include "profile/KeyListEntry.h"

struct KeyCode {
    uint8_t type = 0;
    uint8_t p1 = 0;
    uint8_t p2 = 0;

    constexpr uint32_t Value() const {
        return (uint32_t{type} << 16) | (uint32_t{p1} << 8) | uint32_t{p2};
    }
    static constexpr KeyCode FromValue(uint32_t value) {
        return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value)};
    }
    static KeyCode From(const KeyAssignment& a) { return {a.code[0], a.code[1], a.code[2]}; }
    void StoreIn(KeyAssignment& a) const {
        a.code[0] = type;
        a.code[1] = p1;
        a.code[2] = p2;
    }
    constexpr bool operator==(const KeyCode&) const = default;
};

// Key code types.
namespace keytype {
constexpr uint8_t kDefault = 0x00;
constexpr uint8_t kMouseButton = 0x10;
constexpr uint8_t kMouseSwing = 0x11;
constexpr uint8_t kMouseWheel = 0x12;
constexpr uint8_t kDpiAction = 0x13;
constexpr uint8_t kFire = 0x14;
constexpr uint8_t kDpiShift = 0x16;
constexpr uint8_t kKeyboardKey = 0x20;
constexpr uint8_t kOfficeShortcut = 0x22;
constexpr uint8_t kShowWindow = 0x23;
constexpr uint8_t kMedia = 0x30;
constexpr uint8_t kSystem = 0x40;
constexpr uint8_t kMacro = 0x70;
constexpr uint8_t kMacroRepeated = 0x71;
constexpr uint8_t kGameAction = 0x72;
constexpr uint8_t kKeyboardFunction = 0xA0;
constexpr uint8_t kCombination = 0xB0;
constexpr uint8_t kOnboardMacro = 0xD0;
}  // namespace keytype

// Right Ctrl as the modifier byte of a keyboard key: such codes are the combination keys.
constexpr uint8_t kCombinationModifier = 0x10;
// 20 00 00: no key.
constexpr KeyCode kNoKeyCode{keytype::kKeyboardKey, 0, 0};
