#include "platform/ipc/AutomationService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <memory>

namespace {
const char* kService = "org.tarvix.Automation";
const char* kPath = "/org/tarvix/Automation";
}  // namespace

AutomationService::AutomationService(IAutomationTarget* target) : m_target(target) {}

AutomationService::~AutomationService() {
    if (!m_registered) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kPath);
    bus.unregisterService(kService);
}

bool AutomationService::Requested() {
    return qEnvironmentVariable("TARVIX_AUTOMATION") == "1";
}

bool AutomationService::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots)) return false;
    if (!bus.registerService(kService)) {
        bus.unregisterObject(kPath);
        return false;
    }
    m_registered = true;
    return true;
}

bool AutomationService::RunAction(const std::function<bool()>& action) {
    if (!calledFromDBus()) return action();
    setDelayedReply(true);
    struct Pending {
        QDBusMessage request;
        QDBusConnection bus;
        bool answered = false;
        void Answer(bool value) {
            if (answered) return;
            answered = true;
            bus.send(request.createReply(value));
        }
    };
    auto pending = std::make_shared<Pending>(Pending{message(), connection()});
    // This timer can only fire inside the action when the action runs an event loop of its
    // own, which is what a modal window does once it is shown.
    QTimer::singleShot(0, this, [pending] { pending->Answer(true); });
    const bool result = action();
    pending->Answer(result);
    return result;
}

QStringList AutomationService::Windows() {
    return m_target->Windows();
}

bool AutomationService::Click(const QString& window, const QString& control) {
    return RunAction([&] { return m_target->Click(window, control); });
}

bool AutomationService::SetChecked(const QString& window, const QString& control, bool on) {
    return RunAction([&] { return m_target->SetChecked(window, control, on); });
}

bool AutomationService::Select(const QString& window, const QString& control, int index) {
    return RunAction([&] { return m_target->Select(window, control, index); });
}

bool AutomationService::SetValue(const QString& window, const QString& control, int value) {
    return RunAction([&] { return m_target->SetValue(window, control, value); });
}

bool AutomationService::SetText(const QString& window, const QString& control,
                                const QString& text) {
    return RunAction([&] { return m_target->SetText(window, control, text); });
}

bool AutomationService::Notify(const QString& window, const QString& type, const QString& control,
                               int wParam) {
    return RunAction([&] { return m_target->Notify(window, type, control, wParam); });
}

QVariantMap AutomationService::Control(const QString& window, const QString& control) {
    return m_target->Control(window, control);
}

bool AutomationService::Screenshot(const QString& window, const QString& path) {
    return m_target->Screenshot(window, path);
}
