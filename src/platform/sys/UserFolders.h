#pragma once
// Where the program finds its shipped data and where each device keeps the user's files.
// Every folder path returned here ends in "/".
#include <string>
#include <string_view>

// The folder of the running executable (resolved from /proc/self/exe), or the folder set with
// SetProgramFolderOverride. When installed, the shipped data lies in <prefix>/share/tarvix/
// instead of beside the binary; that folder is returned when the executable's own folder has
// no DefaultData/ and the shared one does.
std::string ProgramFolder();
// Tests point the program folder somewhere else; an empty text restores the real one.
void SetProgramFolderOverride(std::string folder);

// ProgramFolder() + "DefaultData/": read-only defaults shipped with the program.
std::string DefaultDataFolder();
// DefaultDataFolder() + device name + ".Json".
std::string DefaultProfilePath(std::string_view deviceName);

// The name of the folder under the user's data home that holds one folder per device.
inline constexpr std::string_view kUserDataFolderName = "ZEKO  Q90三模";

// $XDG_DATA_HOME (default ~/.local/share) + "/ZEKO  Q90三模/", created when missing: the files
// that belong to no one device (the colour picker's swatches).
std::string ProductDataFolder();

// $XDG_DATA_HOME (default ~/.local/share) + "/ZEKO  Q90三模/" + device name + "/".
// Each missing level is created every time the path is built; a failure to create is traced
// and the path is still returned, so readers simply find nothing and writers report failure.
// A device name that could leave the folder ("", ".", "..", or one holding "/") is refused
// with an empty result.
std::string UserDataFolder(std::string_view deviceName);

// $XDG_DATA_HOME when it holds an absolute path, else $HOME/.local/share, ending in "/".
std::string UserDataHome();

// Creates the folder and its missing parents (mode 0700 for new levels). True when the folder
// exists afterwards.
bool MakeFolders(const std::string& folder);
