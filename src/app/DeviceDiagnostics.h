#pragma once
// Command-line diagnostics of device discovery.

// One discovery pass; prints "<slot> <device type> <role> <path>" per claimed slot.
int RunListDevices();
// Discovery every 100 ms; prints "arrived <slot> <path>" / "removed <slot> <path>" until
// SIGINT or SIGTERM.
int RunMonitor();
