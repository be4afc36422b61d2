#pragma once
// The fixed names of the window contract on the session bus, and how a window title becomes the
// well-known name that makes the window findable.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ipc {

inline constexpr const char* kWindowPath = "/org/tarvix/Window";
inline constexpr const char* kWindowInterface = "org.tarvix.Window1";
// The main window's name; owning it is also the single-instance rule.
inline constexpr const char* kMainWindowName = "org.tarvix.Instance";
inline constexpr const char* kWindowNamePrefix = "org.tarvix.Window.";

// Every UTF-8 byte of `title` outside A-Z, a-z and 0-9 as "_" and two lower-case hex digits:
// "WorkTool" stays "WorkTool", "A B" becomes "A_20B".
QString EscapeWindowTitle(const QString& title);
// "org.tarvix.Window." + the escaped title. Titles too long for a bus name (255 bytes) give an
// empty name: such a window cannot be found.
QString WindowBusName(const QString& title);

// Integers travel as 64 bits; a value the window keeps in 32 bits is read back as the low 32.
inline int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace ipc
