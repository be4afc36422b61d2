#pragma once
// One running program per user session. The first start owns a name on the session bus and
// answers "Activate" on it; a later start finds the name taken, asks the owner to come forward
// and is told to exit. Without a session bus a lock file in the user's runtime folder keeps the
// rule (a later start then exits without being able to wake the first).
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvix.Instance1")

public:
    enum class Outcome { First, AnotherRuns, Failed };

    // `busName` and `lockPath` may be changed by tests; the defaults serve the program.
    explicit SingleInstance(QString busName = QStringLiteral("org.tarvix.Instance"),
                            QString lockPath = QString(),
                            QDBusConnection bus = QDBusConnection::sessionBus());
    ~SingleInstance() override;

    // Claims the instance. With AnotherRuns the running program has been asked to come forward
    // (when a bus is there to ask it).
    Outcome Claim();
    // Called on the interface thread when another start asks this one to come forward.
    void SetActivateHandler(std::function<void(qlonglong wParam, qlonglong lParam)> handler) {
        m_onActivate = std::move(handler);
    }
    bool UsesLockFile() const { return m_lockFd >= 0; }
    static QString DefaultLockPath();

public slots:
    void Activate(qlonglong wParam, qlonglong lParam);

private:
    Outcome ClaimLockFile();
    QDBusConnection m_bus;
    QString m_busName;
    QString m_lockPath;
    int m_lockFd = -1;
    bool m_ownsName = false;
    std::function<void(qlonglong, qlonglong)> m_onActivate;
};
