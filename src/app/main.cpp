// tarvix: the configuration utility. "--list-devices" and "--monitor" run the discovery
// diagnostics without a window; anything else starts the program.
#include <cstring>

#include "app/AppStartup.h"
#include "app/DeviceDiagnostics.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list-devices") == 0) return RunListDevices();
        if (std::strcmp(argv[i], "--monitor") == 0) return RunMonitor();
    }
    return RunApplication(argc, argv);
}
