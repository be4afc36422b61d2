#pragma once
// Wakes the discovery thread when the set of HID interfaces may have changed, so it can sleep
// between changes instead of scanning on a timer. Two sources:
//   - a udev monitor of the hidraw subsystem, for real devices;
//   - an inotify watch on the vhid directory, for virtual ones (a sidecar renamed in, a socket
//     bound, either unlinked).
// A wake only means "look again": the discovery pass finds out what changed. Events are
// consumed by the wait that reports them, so a pass started after the wait returns sees every
// change they announced, and a change during that pass wakes the next wait.
#include <string>

struct udev;
struct udev_monitor;

class HidChangeWatcher {
public:
    enum class WaitResult { Changed, TimedOut, Cancelled };

    // `watchHidraw` false leaves real devices to the caller's timer (tests that serve only
    // virtual interfaces). A missing vhid directory is created as servers create it.
    explicit HidChangeWatcher(std::string vhidDirectory, bool watchHidraw = true);
    ~HidChangeWatcher();
    HidChangeWatcher(const HidChangeWatcher&) = delete;
    HidChangeWatcher& operator=(const HidChangeWatcher&) = delete;

    // False when not even the cancel event could be made: Wait cannot work then.
    bool IsValid() const { return m_cancelFd >= 0; }
    // True when every source asked for is watched, so no change can go unnoticed by Wait.
    bool Complete() const { return (!m_wantHidraw || HidrawWatched()) && VhidWatched(); }
    bool HidrawWatched() const { return m_monitor != nullptr; }
    // The directory, or at least its parent while the directory is gone (its return wakes).
    bool VhidWatched() const { return m_dirWatch >= 0 || m_parentWatch >= 0; }

    // Waits until a watched source reports a change, `timeoutMs` passes (-1: no limit) or
    // Cancel is called.
    WaitResult Wait(int timeoutMs);
    // Any thread. Every Wait from then on returns Cancelled at once.
    void Cancel();

private:
    void OpenUdev();
    bool ArmVhid(bool createMissing);
    void DropDirWatch(bool alreadyGone);
    bool DrainUdev();
    bool DrainInotify();

    std::string m_vhidDir;
    bool m_wantHidraw;
    int m_cancelFd = -1;
    int m_inotifyFd = -1;
    int m_dirWatch = -1;
    int m_parentWatch = -1;
    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
};
