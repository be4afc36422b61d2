/*
 * Hands out process-wide message numbers by name from a mutex-guarded map, counting up from 0xC000
 * in first-registration order.
 */
#include "platform/ipc/RegisteredMessages.h"

#include <QHash>
#include <mutex>

unsigned int RegisterTarvixMessage(const QString& name) {
    static std::mutex lock;
    static QHash<QString, unsigned int> numbers;
    if (name.isEmpty()) return 0;
    std::lock_guard<std::mutex> guard(lock);
    auto it = numbers.constFind(name);
    if (it != numbers.constEnd()) return it.value();
    // The nth new name gets 0xC000 + n, so the third gets 0xC002; the 16385th finds the range
    // exhausted.
    const unsigned int next = 0xC000u + static_cast<unsigned int>(numbers.size());
    if (next > 0xFFFFu) return 0;
    numbers.insert(name, next);
    return next;
}
