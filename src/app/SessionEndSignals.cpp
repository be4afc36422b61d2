/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the interface thread through a self-pipe.
 * The handler writes one byte into the pipe, and a socket notifier on the read end drains it and
 * runs m_onEnd. The pipe is process-wide, so only the instance that opens it installs the
 * handlers. The destructor puts the default actions back and closes the pipe.
 */
#include "app/SessionEndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {

int g_pipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int number) {
    // Only async-signal-safe work here: one byte into the pipe.
    const char byte = static_cast<char>(number);
    const ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
}

}  // namespace

SessionEndSignals::SessionEndSignals(std::function<void()> onEnd) : m_onEnd(std::move(onEnd)) {
    // If the pipe is already open, or pipe2 fails, m_notifier stays null: no handler is installed
    // and the destructor does nothing.
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char buffer[16];
        while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        if (m_onEnd) m_onEnd();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

SessionEndSignals::~SessionEndSignals() {
    if (!m_notifier) return;
    for (int s : kSignals) std::signal(s, SIG_DFL);
    m_notifier.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
