// The display-wide key watcher against a real X server of its own (Xvfb): presses made with the
// server's test keyboard reach the handler as set-1 scan codes, a stop cuts its wait short, and
// a server that goes away ends the watching without taking the program with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/input/CGlobalKeyWatcher.h"

namespace {

class XServer {
public:
    // Xvfb picks a free display and writes its number to the pipe. It must not reset when its
    // last client leaves (the watcher's stop), or the next xdotool meets a server mid-reset.
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(fds[0]);
            // Its complaints about displays already taken are not the test's business.
            if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                     "-screen", "0", "640x480x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~XServer() { Kill(); }
    void Kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    const std::string& Display() const { return m_display; }
    bool XdoTool(const std::string& arguments) const {
        return std::system(("DISPLAY=" + m_display + " xdotool " + arguments).c_str()) == 0;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct Presses {
    std::mutex lock;
    std::vector<ScanCode> seen;
    void Add(ScanCode scan) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(scan);
    }
    // Waits (up to a few seconds) until `count` presses have come.
    std::vector<ScanCode> Wait(size_t count) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (seen.size() >= count) return seen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::lock_guard<std::mutex> guard(lock);
        return seen;
    }
};

TEST(CGlobalKeyWatcherOnX, PressesAnywhereReachTheHandlerAndAStopIsPrompt) {
    XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    Presses presses;
    CGlobalKeyWatcher watcher;
    ASSERT_TRUE(watcher.Start([&](ScanCode scan) { presses.Add(scan); }));
    ASSERT_TRUE(server.XdoTool("key a Right KP_Enter"));
    EXPECT_EQ(presses.Wait(3), (std::vector<ScanCode>{{0x1E, false}, {0x4D, true}, {0x1C, true}}));
    // The thread waits in poll with nothing to read: the stop must reach it all the same.
    watcher.Stop();
    EXPECT_FALSE(watcher.Running());
    ASSERT_TRUE(server.XdoTool("key b"));
    // Started again, it watches again: the "c" arrives, and nothing before it from the time
    // it was stopped.
    ASSERT_TRUE(watcher.Start([&](ScanCode scan) { presses.Add(scan); }));
    ASSERT_TRUE(server.XdoTool("key c"));
    const std::vector<ScanCode> seen = presses.Wait(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back(), (ScanCode{0x2E, false})) << "the stopped watcher reported nothing";
}

TEST(CGlobalKeyWatcherOnX, ServerGoingAwayEndsTheWatchingNotTheProgram) {
    XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    CGlobalKeyWatcher watcher;
    ASSERT_TRUE(watcher.Start([](ScanCode) {}));
    server.Kill();
    for (int i = 0; i < 200 && watcher.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(watcher.Running()) << "the thread ends when the connection hangs up";
    // Xlib would end the process on closing the dropped connection; reaching the end of this
    // test is the check.
    watcher.Stop();
    SUCCEED();
}

struct Inputs {
    std::mutex lock;
    std::vector<CapturedInput> seen;
    void Add(const CapturedInput& input) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(input);
    }
    std::vector<CapturedInput> Wait(size_t count) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (seen.size() >= count) return seen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::lock_guard<std::mutex> guard(lock);
        return seen;
    }
};

// (scan code or button, extended, down) of each event.
std::vector<std::tuple<int, bool, bool>> Described(const std::vector<CapturedInput>& inputs) {
    std::vector<std::tuple<int, bool, bool>> out;
    for (const CapturedInput& in : inputs)
        out.emplace_back(in.kind == CapturedInput::Kind::Key ? in.scanCode : 1000 + in.button,
                         in.extended, in.down);
    return out;
}

// Whether another client could take the keyboard now.
bool KeyboardFree(const std::string& display) {
    Display* other = XOpenDisplay(display.c_str());
    if (!other) return false;
    const bool free = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync,
                                    GrabModeAsync, CurrentTime) == GrabSuccess;
    XUngrabKeyboard(other, CurrentTime);
    XCloseDisplay(other);
    return free;
}

TEST(CGlobalKeyWatcherOnX, CaptureTellsKeysApartTakesButtonsAndGrabsTheKeyboard) {
    XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    Inputs inputs;
    CGlobalKeyWatcher watcher;
    ASSERT_TRUE(watcher.StartCapture([&](const CapturedInput& in) { inputs.Add(in); },
                                     {.buttons = true, .grabKeyboard = true}));
    EXPECT_TRUE(watcher.KeyboardGrabbed());
    EXPECT_FALSE(KeyboardFree(server.Display())) << "nobody else gets the keys meanwhile";

    // By key code, as a keyboard sends them (xdotool would add Num Lock around keypad 6).
    {
        Display* tester = XOpenDisplay(server.Display().c_str());
        ASSERT_NE(tester, nullptr);
        for (unsigned evdev : {106u, 77u, 29u, 97u}) {  // Right, keypad 6, left and right Ctrl
            XTestFakeKeyEvent(tester, evdev + 8, True, CurrentTime);
            XTestFakeKeyEvent(tester, evdev + 8, False, CurrentTime);
        }
        XSync(tester, False);
        XCloseDisplay(tester);
    }
    const std::vector<CapturedInput> keys = inputs.Wait(8);
    EXPECT_EQ(Described(keys), (std::vector<std::tuple<int, bool, bool>>{
                                   {0x4D, true, true}, {0x4D, true, false},     // Right
                                   {0x4D, false, true}, {0x4D, false, false},   // keypad 6
                                   {0x1D, false, true}, {0x1D, false, false},   // left Ctrl
                                   {0x1D, true, true}, {0x1D, true, false}}));  // right Ctrl
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_GE(keys[i].timeMs, keys[i - 1].timeMs) << "the server's times, in order";

    // The wheel (4-7) is never an event; the extra buttons 8 and 9 are.
    {
        std::lock_guard<std::mutex> guard(inputs.lock);
        inputs.seen.clear();
    }
    ASSERT_TRUE(server.XdoTool("mousemove 123 45 click 1 click 4 click 2 click 5 click 3 click 6 "
                               "click 7 click 8 click 9"));
    const std::vector<CapturedInput> buttons = inputs.Wait(10);
    std::vector<std::tuple<int, bool, bool>> want;
    for (int b : {1, 2, 3, 8, 9}) {
        want.emplace_back(1000 + b, false, true);
        want.emplace_back(1000 + b, false, false);
    }
    EXPECT_EQ(Described(buttons), want);
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons[0].x, 123);
    EXPECT_EQ(buttons[0].y, 45);

    watcher.Stop();
    EXPECT_TRUE(KeyboardFree(server.Display())) << "free again once the capture stops";
}

}  // namespace
