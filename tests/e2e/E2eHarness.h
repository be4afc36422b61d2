#pragma once
// Runs the real program for one test: a private X server, the device emulator in a folder of
// its own, and `tarvix` with the automation interface, all ended when the harness goes (and by
// the kernel should the test process die first).
#include <QDBusInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class E2eHarness {
public:
    E2eHarness();
    ~E2eHarness();

    // Xvfb, the emulator and the program; false (with the reason in Error()) when any fails.
    bool Start();
    // The X screen's size, before Start (default 1280x800).
    void SetScreen(const QString& size) { m_screen = size; }
    // The desktop language the program sees ("en" unless set before Start).
    void SetLanguage(const QString& language) { m_language = language; }
    // A notification area on the X server, before Start (none unless set, as on many desktops).
    void SetTrayHost(bool on) { m_trayHost = on; }
    QString Error() const { return m_error; }

    // One line to the emulator ("plug keyboard"); waits for its answer.
    bool Vdev(const QString& command);
    // An emulator dump command ("keytable keyboard") writing `file` in the harness's folder
    // (words after the file name go after it); the file's text, empty when it failed.
    QString VdevDump(const QString& command, const QString& file, const QString& after = {});
    // The emulated device's settings memory as bytes ("settings DEVICE" dump; `profile` picks one
    // block, empty for all); empty when it could not be read.
    std::vector<int> SettingsBytes(const QString& device, const QString& profile = {});
    // Another start of the program in the same session; its exit code, or -1 if it never ended.
    int RunSecondInstance();
    // Ends the program (as the session would) and starts it again on the same data.
    bool RestartProgram();
    // The harness's own folder (the emulator's files, XDG_DATA_HOME under "data").
    QString Folder() const { return m_dir.path(); }
    // Waits for the program to end; its exit code, or -1.
    int WaitForExit();
    bool ProgramRunning() const;
    // The running program's process id (0 when none), for reading its /proc figures.
    qint64 ProgramPid() const;

    // Automation calls.
    QStringList Windows();
    bool Click(const QString& window, const QString& control);
    bool SetChecked(const QString& window, const QString& control, bool on);
    bool Select(const QString& window, const QString& control, int index);
    bool SetValue(const QString& window, const QString& control, int value);
    bool SetText(const QString& window, const QString& control, const QString& text);
    // Sends notification `type` from `control`, as the control itself would.
    bool Notify(const QString& window, const QString& type, const QString& control, int wParam = 0);
    QVariantMap Control(const QString& window, const QString& control);
    bool Screenshot(const QString& window, const QString& path);

    // Runs xdotool on the test's X display (keys and pointer as the X server's test devices
    // make them: they reach the program the way a user's would); true when it succeeded.
    bool XdoTool(const QStringList& arguments);

    // A session bus of this test process alone, used by everything started afterwards.
    static bool StartPrivateBus();

    // Polls `condition` until it holds or a generous time has passed.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

private:
    QProcessEnvironment Environment() const;
    bool StartXvfb();
    bool StartTrayHost();
    bool StartProgram();
    void Stop(QProcess* process);
    QTemporaryDir m_dir;
    int m_display = -1;
    std::unique_ptr<QProcess> m_xvfb, m_tray, m_vdev, m_program;
    std::unique_ptr<QDBusInterface> m_automation;
    QString m_error;
    QString m_screen = QStringLiteral("1280x800");
    QString m_language = QStringLiteral("en");
    bool m_trayHost = false;
};
