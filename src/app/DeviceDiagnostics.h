#pragma once
// Command-line diagnostics of device discovery.
#include <cstdio>

// One discovery pass; prints "<slot> <device type> <role> <path>" per claimed slot, the type
// and role each as its number and in words. Returns 0 when something was found, 1 (with a
// line on `err` saying where it looked) when nothing was, 2 when the interfaces could not be
// listed.
int RunListDevices(FILE* out = stdout, FILE* err = stderr);
// Discovery as the program runs it; prints "arrived <slot> <path>" / "removed <slot> <path>"
// until SIGINT or SIGTERM.
int RunMonitor();
