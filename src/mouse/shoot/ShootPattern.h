#pragma once
// One gun's fire-key pattern as its ".Shoot" file holds it: {"Events": [...]}, six macro-style
// events per bullet (click down, click up, horizontal move, vertical move with the bullet's
// pause, horizontal end, vertical end).
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kShootGunCount = 4;
inline constexpr int kShootBulletCount = 30;
inline constexpr int kShootEventsPerBullet = 6;
// The mouse replays at most this many events a gun; it also keeps the image's 16-bit lengths
// far from overflowing (a full image is 2920 bytes).
inline constexpr size_t kMaxShootEvents = size_t{kShootBulletCount} * kShootEventsPerBullet;
// Our own pattern files are about 20 KB; anything far beyond that is not a pattern.
inline constexpr size_t kMaxShootFileBytes = 1024 * 1024;
// The device keeps an offset in one byte and a pause in sixteen bits.
inline constexpr int kMaxShootOffset = 255;
inline constexpr int kMaxShootDelay = 65535;

// One bullet as the editor shows it.
struct ShootBullet {
    int x = 0;            // horizontal offset
    bool xLeft = false;   // X direction "down": a move to the left
    int y = 0;            // vertical offset
    bool yUp = false;     // Y direction "down": a move up
    int delay = 0;        // pause after the bullet, ms

    bool operator==(const ShootBullet&) const = default;
};

// "ShootData_" + gun + ".Shoot".
std::string ShootFileName(int gun);

// Bullet k of a pattern file's value; events that are missing or of the wrong form read as 0
// (and as the "up" direction), so any file can be shown.
ShootBullet ReadShootBullet(const Json::Value& file, int bullet);

// Writes the six events of bullet k (0-29) into the pattern, leaving every other event as it
// was. A value that is not a pattern object becomes one; bullets before k that the pattern
// lacks are filled with still bullets (a click, no move, no pause), which is what the editor
// showed for them. Offsets and the delay are clamped to what the device keeps. False for a
// bullet outside 0-29 (nothing changed).
bool StoreShootBullet(Json::Value& file, int bullet, const ShootBullet& value);

// The six events of a bullet as the file holds them.
Json::Value MakeShootBulletEvents(const ShootBullet& value);

enum class ShootPatternCheck {
    Ok,
    NotAnObject,   // not {"Events": [...]}
    NoEvents,      // "Events" missing or not an array
    TooManyEvents, // more than kMaxShootEvents
    BadEvent,      // an event that is not {"Action": "down"|"up", "Button", "Delay", "Type"}
                   // with numbers the device can hold
};

// Whether a parsed file is a pattern this program can show and send as it is.
ShootPatternCheck CheckShootPattern(const Json::Value& file);
