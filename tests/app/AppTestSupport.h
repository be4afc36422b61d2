#pragma once
// The application object and the program's skin for in-process tests of the shell.
#include <QApplication>
#include <QString>
#include <functional>

#include "ui/CWindowWnd.h"
#include "ui/WindowImplBase.h"

// Offscreen application with the program's skin and control classes; every folder the program
// writes or scans points into a temporary folder of this test process.
QApplication* EnsureShellApp();
QString TempFolder();
QString ShotPath(const QString& file);
// Processes events until `condition` holds or a generous time has passed.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// Runs `action` once the event loop runs again (inside a modal loop opened meanwhile).
void Later(std::function<void()> action);

// The open window of that class, as T; null when none is open.
template <typename T>
T* OpenWindow(const char* cls) {
    for (CWindowWnd* w : CWindowWnd::GetWindows())
        if (w->GetWindowClassName() == QLatin1String(cls) && w->GetHWND())
            return dynamic_cast<T*>(w);
    return nullptr;
}

// A window of the program's skin folder built from skin text, for testing a part of a page.
class SkinTextWnd : public WindowImplBase {
public:
    SkinTextWnd(QString windowClass, QString skin)
        : m_class(std::move(windowClass)), m_skin(std::move(skin)) {}
    QString GetWindowClassName() const override { return m_class; }
    QString GetSkinFile() override { return m_skin; }

private:
    QString m_class, m_skin;
};
