#pragma once
// The automation interface on the session bus (service "org.tarvix.Automation", object
// "/org/tarvix/Automation", interface "org.tarvix.Automation1"). Tests drive the real program
// through it as a user would. The service only carries calls; what they do is the target's.
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// What the program offers the automation interface; every call runs on the interface thread.
class IAutomationTarget {
public:
    virtual ~IAutomationTarget() = default;
    virtual QStringList Windows() = 0;
    virtual bool Click(const QString& window, const QString& control) = 0;
    virtual bool SetChecked(const QString& window, const QString& control, bool on) = 0;
    virtual bool Select(const QString& window, const QString& control, int index) = 0;
    virtual bool SetValue(const QString& window, const QString& control, int value) = 0;
    virtual bool SetText(const QString& window, const QString& control, const QString& text) = 0;
    virtual bool Notify(const QString& window, const QString& type, const QString& control,
                        int wParam) = 0;
    virtual QVariantMap Control(const QString& window, const QString& control) = 0;
    virtual bool Screenshot(const QString& window, const QString& path) = 0;
};

class AutomationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvix.Automation1")

public:
    explicit AutomationService(IAutomationTarget* target);
    ~AutomationService() override;
    // Registers on the session bus; false when the bus or the name is not available.
    bool Register();
    // True when TARVIX_AUTOMATION is "1".
    static bool Requested();

public slots:
    QStringList Windows();
    bool Click(const QString& window, const QString& control);
    bool SetChecked(const QString& window, const QString& control, bool on);
    bool Select(const QString& window, const QString& control, int index);
    bool SetValue(const QString& window, const QString& control, int value);
    bool SetText(const QString& window, const QString& control, const QString& text);
    bool Notify(const QString& window, const QString& type, const QString& control, int wParam);
    QVariantMap Control(const QString& window, const QString& control);
    bool Screenshot(const QString& window, const QString& path);

private:
    // Runs an action that may open a modal window: the caller gets its answer once the action
    // returned or, when it opened a modal loop, once that loop runs (the modal window is then
    // open, as the contract promises).
    bool RunAction(const std::function<bool()>& action);
    IAutomationTarget* m_target;
    bool m_registered = false;
};
