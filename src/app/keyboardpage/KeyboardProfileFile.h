#pragma once
// Which profile file the keyboard page loads: the selected entry of the device's
// "ProfileList.ini". A folder without a usable list gets one with a single "profile1", so the
// keyboard always has a file its assignments are saved to.
#include <string>

// The full path of the selected profile's file, or "" when no list could be read or written.
std::string SelectedProfilePath(const std::string& deviceFolder);
