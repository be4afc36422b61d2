// tarvix-vdev: plugs emulated devices in as virtual HID interfaces and lets a person (or a
// test) plug, unplug and poke them from standard input while the program runs.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid/HidEnumeration.h"
#include "vdev/FirmwareCommands.h"
#include "vdev/VirtualDeviceSet.h"

namespace {

// Flushes after each line, so a program reading stdout through a pipe gets every reply as soon as
// it is written.
void Say(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void PrintUsage() {
    Say("usage: tarvix-vdev [--dir DIR] [--log FILE] [--all | DEVICE...]");
    std::string names;
    for (const auto& p : VirtualProducts()) names += " " + p.name;
    Say("devices:" + names);
}

void PrintHelp() {
    Say("plug DEVICE|all      plug a device in");
    Say("unplug DEVICE|all    pull a device out");
    Say("list                 devices and whether they are plugged");
    for (const auto& line : FirmwareCommandHelp()) Say(line);
    Say("quit                 unplug everything and end");
}

// Listed in VirtualProducts order. This list serves list, "all" and --all.
std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const auto& p : VirtualProducts()) names.push_back(p.name);
    return names;
}

// One console line; false to end the program.
bool Execute(VirtualDeviceSet& devices, const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Blank lines and lines whose first word starts with # are ignored. Any word read by >> is
    // non-empty, so words[0][0] exists.
    if (words.empty() || words[0][0] == '#') return true;
    const std::string& command = words[0];
    if (command == "quit" || command == "exit") return false;
    if (command == "help") {
        PrintHelp();
        return true;
    }
    if (command == "list") {
        for (const auto& name : AllNames())
            Say(name + (devices.IsPlugged(name) ? " plugged" : " unplugged"));
        return true;
    }
    if (words.size() < 2) {
        Say("error: " + command + " needs a device name (try help)");
        return true;
    }
    // An unknown name is reported for its own target and the loop goes on, so "all" never stops
    // partway.
    std::vector<std::string> targets =
        words[1] == "all" ? AllNames() : std::vector<std::string>{words[1]};
    for (const auto& name : targets) {
        if (!FindVirtualProduct(name)) {
            Say("error: no device called " + name);
            continue;
        }
        if (command == "plug") {
            Say(devices.Plug(name) ? "plugged " + name
                                   : "error: could not plug " + name + " (served already in " +
                                         devices.Directory() + ", or that folder is not writable)");
        } else if (command == "unplug") {
            // Reported as unplugged whether or not the device was plugged.
            devices.Unplug(name);
            Say("unplugged " + name);
        } else {
            // Any other word is a firmware command for the named device. It is an error when
            // Firmware returns null or HandleFirmwareCommand does not take the words.
            std::string reply;
            VirtualFirmware* firmware = devices.Firmware(name);
            if (firmware && HandleFirmwareCommand(*firmware, words, &reply))
                Say(reply.empty() ? "ok" : reply);
            else
                Say("error: unknown command " + command + " (try help)");
        }
    }
    return true;
}

}  // namespace

// --all replaces the names gathered so far; names after it are appended. A trailing --dir or --log
// with no value is tested as a device name and, unless a product has that name, ends with status
// 2.
int main(int argc, char** argv) {
    std::string directory = VhidDirectory();
    std::vector<std::string> initial;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--dir" && i + 1 < argc) {
            directory = argv[++i];
        } else if (arg == "--log" && i + 1 < argc) {
            logPath = argv[++i];
        } else if (arg == "--all") {
            initial = AllNames();
        } else if (arg == "-h" || arg == "--help") {
            PrintUsage();
            return 0;
        } else if (FindVirtualProduct(arg)) {
            initial.push_back(arg);
        } else {
            std::fprintf(stderr, "tarvix-vdev: unknown argument %s\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }

    // Signals are taken by the main thread alone, so a ^C or a kill unplugs cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Blocked before any thread starts, so threads started later inherit the mask and sigwait
    // below is the only receiver.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a closed pipe then returns an error instead of killing the process before
    // UnplugAll.
    signal(SIGPIPE, SIG_IGN);

    VirtualDeviceSet devices(directory);
    Say("vhid directory " + directory);
    if (!logPath.empty() && !devices.SetFrameLogFile(logPath)) {
        std::fprintf(stderr, "tarvix-vdev: cannot write the frame log %s\n", logPath.c_str());
        return 1;
    }
    // Sent through Execute so start-up plugs print the same replies as typed ones.
    for (const auto& name : initial) Execute(devices, "plug " + name);

    // Keeps the final UnplugAll from running in the middle of a console command.
    std::mutex consoleLock;
    std::thread console([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard<std::mutex> lock(consoleLock);
            if (!Execute(devices, line)) {
                // quit raises SIGTERM against this process, so it ends through the same sigwait
                // path as an outside signal.
                kill(getpid(), SIGTERM);
                return;
            }
        }
        // Standard input closed: keep serving until a signal ends the program.
    });
    // Detached because it may block in getline forever; nothing ever joins it.
    console.detach();

    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    {
        std::lock_guard<std::mutex> lock(consoleLock);
        devices.UnplugAll();
    }
    std::fflush(stdout);
    // _exit runs no static destructors and does not flush stdio, hence the explicit flush above.
    // The detached console thread ends with the process.
    _exit(0);
}
