#pragma once
// Suspend and resume from logind's PrepareForSleep signal on the system bus. Where there is no
// system bus or no logind, nothing is ever reported.
#include <QObject>
#include <functional>

class SleepWatcher : public QObject {
    Q_OBJECT
public:
    // `onSleep(true)` before the machine sleeps, `onSleep(false)` after it woke.
    explicit SleepWatcher(std::function<void(bool)> onSleep);
    bool IsWatching() const { return m_watching; }

private slots:
    void PrepareForSleep(bool start);

private:
    std::function<void(bool)> m_onSleep;
    bool m_watching = false;
};
