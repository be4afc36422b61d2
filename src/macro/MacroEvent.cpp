/*
 * Converts between the stored macro event object and its 4-byte device form, and builds new events
 * in stored form.
 */
#include "macro/MacroEvent.h"

#include "profile/JsonFields.h"

using namespace jsonfields;

uint16_t MacroEventDelay(const Json::Value& event) {
    const Json::Value& delay = Member(event, "Delay");
    if (!delay.isString()) return static_cast<uint16_t>(Integer(delay));
    // Only the low 16 bits matter, so the digits are summed modulo 65536: any length of text
    // gives the same bytes as exact arithmetic would, without overflow.
    uint32_t value = 0;
    for (char c : delay.asString()) {
        // Reading stops at the first non-digit, so "70000ms" is read as 70000 and "ms" as 0.
        if (c < '0' || c > '9') break;
        // With "70000", the value reaches 70000 & 0xFFFF = 4464.
        value = (value * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFF;
    }
    return static_cast<uint16_t>(value);
}

MacroDeviceEvent MacroEventToDevice(const Json::Value& event) {
    const Json::Value& action = Member(event, "Action");
    // Only the exact text "down" sets the down bit; any other action, or a non-string one, counts
    // as up.
    bool down = action.isString() && action.asString() == "down";
    uint16_t delay = MacroEventDelay(event);
    auto type = static_cast<uint8_t>(Integer(Member(event, "Type")) & 0x7F);
    // A delay of 4464 (0x1170) gives bytes 0x70 and 0x11, and type 9 going down gives 0x89.
    return {static_cast<uint8_t>(delay & 0xFF), static_cast<uint8_t>(delay >> 8),
            static_cast<uint8_t>(type | (down ? 0x80 : 0x00)),
            static_cast<uint8_t>(Integer(Member(event, "Button")) & 0xFF)};
}

Json::Value MakeMacroEvent(bool down, int button, uint32_t delayMs, int type) {
    Json::Value e(Json::objectValue);
    e["Action"] = down ? "down" : "up";
    e["Button"] = button;
    // Written as text, so MacroEventDelay reads it back through the digit path.
    e["Delay"] = std::to_string(delayMs);
    e["Type"] = type;
    return e;
}
