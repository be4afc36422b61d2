#pragma once
// Bounds on indices and counts that reach the profile from outside (a group or custom
// equaliser index stored in the profile itself): a huge value must not make us build a huge
// array in memory and on disk.
#include <cstddef>

inline constexpr int kMaxProfileTableIndex = 255;    // colour groups, custom equalisers
inline constexpr size_t kMaxProfileKeyCount = 1024;  // keys of a colour group
