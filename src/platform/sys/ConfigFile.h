#pragma once
// The program's own settings file, $XDG_CONFIG_HOME/tarvix/tarvix.conf: an INI file whose
// values live in its general section ("[General]", as Qt's settings files write it). Lines
// this program does not write (other sections, comments, keys of other features) are kept
// as they are when a value is saved.
#include <optional>
#include <string>
#include <string_view>

// $XDG_CONFIG_HOME when it holds an absolute path, else $HOME/.config, then "tarvix/tarvix.conf".
std::string ConfigFilePath();

// The value of `key` in the general section of the file at `path`; nothing when the file or
// the key is missing or the file is unreadable. Surrounding blanks and one pair of double
// quotes around the value are dropped.
std::optional<std::string> ReadConfigValue(const std::string& path, std::string_view key);

// Sets `key` in the general section to `value`, creating the folder, the file and the section
// when missing, and writes the file atomically. False when the key or value cannot be written
// as one line, or the write failed (the old file is then intact).
bool WriteConfigValue(const std::string& path, std::string_view key, std::string_view value);
