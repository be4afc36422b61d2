/*
 * Reads, writes and checks one gun's pattern as a JSON value whose "Events" array holds six events
 * per bullet. ReadShootBullet takes a bullet from its horizontal and vertical move events, the
 * third and fourth of its six. MakeShootBulletEvents builds the six events from a bullet, and
 * StoreShootBullet places them in the bullet's slot, padding shorter arrays first.
 * CheckShootPattern decides whether every event fits the device's byte ranges.
 */
#include "mouse/shoot/ShootPattern.h"

#include <algorithm>

#include "profile/JsonFields.h"

using namespace jsonfields;

namespace {

constexpr int kTypeClick = 1;
constexpr int kTypeHorizontal = 4;
constexpr int kTypeVertical = 5;
constexpr int kLeftButton = 1;
constexpr int kClickHoldMs = 10;
constexpr int kMoveStepMs = 5;

Json::Value Event(bool down, int button, int delay, int type) {
    Json::Value e(Json::objectValue);
    e["Action"] = down ? "down" : "up";
    e["Button"] = button;
    e["Delay"] = delay;
    e["Type"] = type;
    return e;
}

// Anything but the exact string "down", a missing Action included, reads as up.
bool IsDown(const Json::Value& event) {
    return Text(Member(event, "Action")) == "down";
}

// Negative values read as 0, and values past `most` as `most`; for example, a Button of 300 reads
// as 255.
int Clamped(int value, int most) {
    return std::clamp(value, 0, most);
}

// A non-negative whole number no larger than `most`.
bool Fits(const Json::Value& v, unsigned most) {
    // isUInt is false for negative numbers and non-numbers, so those fail along with values over
    // `most`; for example, a Delay of 70000 fails against 0xFFFF.
    return v.isUInt() && v.asUInt() <= most;
}

}  // namespace

std::string ShootFileName(int gun) {
    return "ShootData_" + std::to_string(gun) + ".Shoot";
}

ShootBullet ReadShootBullet(const Json::Value& file, int bullet) {
    ShootBullet b;
    if (bullet < 0 || bullet >= kShootBulletCount) return b;
    const Json::Value& events = Member(file, "Events");
    // For example, bullet 2 starts at event 12, and its moves are events 14 and 15.
    const auto first = static_cast<Json::ArrayIndex>(bullet * kShootEventsPerBullet);
    const Json::Value& horizontal = Element(events, first + 2);
    const Json::Value& vertical = Element(events, first + 3);
    b.x = Clamped(Int32(Member(horizontal, "Button")), kMaxShootOffset);
    b.y = Clamped(Int32(Member(vertical, "Button")), kMaxShootOffset);
    // The bullet's pause is the vertical move's delay; the horizontal move always carries
    // kMoveStepMs.
    b.delay = Clamped(Int32(Member(vertical, "Delay")), kMaxShootDelay);
    b.xLeft = IsDown(horizontal);
    b.yUp = IsDown(vertical);
    return b;
}

Json::Value MakeShootBulletEvents(const ShootBullet& value) {
    const int x = Clamped(value.x, kMaxShootOffset);
    const int y = Clamped(value.y, kMaxShootOffset);
    const int delay = Clamped(value.delay, kMaxShootDelay);
    Json::Value events(Json::arrayValue);
    events.append(Event(true, kLeftButton, kClickHoldMs, kTypeClick));
    events.append(Event(false, kLeftButton, 0, kTypeClick));
    // The direction rides on Action (down means left for X and up for Y), and the offset goes in
    // Button.
    events.append(Event(value.xLeft, x, kMoveStepMs, kTypeHorizontal));
    events.append(Event(value.yUp, y, delay, kTypeVertical));
    // The closing moves keep the same direction but carry zero offsets.
    events.append(Event(value.xLeft, 0, 0, kTypeHorizontal));
    events.append(Event(value.yUp, 0, 0, kTypeVertical));
    return events;
}

bool StoreShootBullet(Json::Value& file, int bullet, const ShootBullet& value) {
    if (bullet < 0 || bullet >= kShootBulletCount) return false;
    Json::Value& events = Slot(file, "Events");
    AsArray(events);
    const auto first = static_cast<Json::ArrayIndex>(bullet * kShootEventsPerBullet);
    // A short pattern (an older or hand-made file) grows by whole still bullets: null events
    // in the gap would reach the mouse as events of type 0.
    const Json::Value still = MakeShootBulletEvents(ShootBullet{});
    // Padding copies each event from a still bullet by its position within a bullet, so a length
    // that is not a multiple of six is completed properly: with 8 events and bullet 3 (first =
    // 18), still[2..5] are appended, then still[0..5].
    while (events.size() < first) {
        const Json::ArrayIndex at = events.size() % kShootEventsPerBullet;
        events.append(still[at]);
    }
    const Json::Value mine = MakeShootBulletEvents(value);
    // Events after this bullet's six stay as they were; when the array is exactly `first` long,
    // these assignments extend it.
    for (Json::ArrayIndex i = 0; i < kShootEventsPerBullet; ++i) events[first + i] = mine[i];
    return true;
}

ShootPatternCheck CheckShootPattern(const Json::Value& file) {
    if (!file.isObject()) return ShootPatternCheck::NotAnObject;
    const Json::Value& events = Member(file, "Events");
    if (!events.isArray()) return ShootPatternCheck::NoEvents;
    // Checked before the loop, so an oversized array is refused without any of its events being
    // examined.
    if (events.size() > kMaxShootEvents) return ShootPatternCheck::TooManyEvents;
    for (const Json::Value& e : events) {
        if (!e.isObject()) return ShootPatternCheck::BadEvent;
        const Json::Value& action = Member(e, "Action");
        if (!action.isString() || (action.asString() != "down" && action.asString() != "up"))
            return ShootPatternCheck::BadEvent;
        // Button must fit the one-byte offset, Delay the 16-bit pause, and Type 0x7F.
        if (!Fits(Member(e, "Button"), 0xFF) || !Fits(Member(e, "Delay"), 0xFFFF) ||
            !Fits(Member(e, "Type"), 0x7F))
            return ShootPatternCheck::BadEvent;
    }
    return ShootPatternCheck::Ok;
}
