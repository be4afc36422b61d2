#pragma once
// Names read from our own list files (profile UUIDs, macro guids) become file names in the
// device's folder; one that could reach outside it is not used.
#include <string_view>

// True for a non-empty name without "/" or NUL that is not "." or "..".
bool IsPlainFileName(std::string_view name);
