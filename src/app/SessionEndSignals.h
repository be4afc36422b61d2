#pragma once
// The session ending (SIGTERM at logout, SIGHUP, Ctrl+C in a terminal) ends the program the
// way its own "exit" does: the callback runs on the interface thread, so the window shuts down
// in order (worker threads stopped, the recorder told goodbye) instead of the process dying.
#include <QSocketNotifier>
#include <functional>
#include <memory>

class SessionEndSignals {
public:
    explicit SessionEndSignals(std::function<void()> onEnd);
    ~SessionEndSignals();
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

private:
    std::function<void()> m_onEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
