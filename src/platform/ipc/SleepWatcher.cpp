/*
 * Connects logind's PrepareForSleep signal on the system bus to a slot that forwards the signal's
 * flag to the callback.
 */
#include "platform/ipc/SleepWatcher.h"

#include <QDBusConnection>

SleepWatcher::SleepWatcher(std::function<void(bool)> onSleep) : m_onSleep(std::move(onSleep)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a system bus m_watching stays false and the callback never runs.
    if (!bus.isConnected()) return;
    m_watching = bus.connect(QStringLiteral("org.freedesktop.login1"),
                             QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"),
                             QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
}

void SleepWatcher::PrepareForSleep(bool start) {
    if (m_onSleep) m_onSleep(start);
}
