#pragma once
// The program's start: fonts, the single-instance rule, skin resources, control registration,
// the main window and its message loop. Returns the process exit code.
int RunApplication(int argc, char** argv);

// Registers every control class the skins may name, with the control factory.
void RegisterAppControls();
