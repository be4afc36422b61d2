// tarvix: the configuration utility. Until the main window exists it offers the discovery
// diagnostics only.
#include <cstdio>
#include <cstring>

#include "app/DeviceDiagnostics.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list-devices") == 0) return RunListDevices();
        if (std::strcmp(argv[i], "--monitor") == 0) return RunMonitor();
    }
    std::fprintf(stderr, "usage: tarvix --list-devices | --monitor\n");
    return 2;
}
