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
#include <vector>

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

}  // namespace
