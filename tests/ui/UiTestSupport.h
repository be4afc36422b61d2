#pragma once
// Shared pieces of the window library tests: the application object, a window built from a
// skin that records its notifications and messages, and real input sent to controls.
#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "ui/UILib.h"

QApplication* EnsureApp();
QString TestSkinPath();

struct Seen {
    QString type;
    QString sender;
    WPARAM wParam;
    LPARAM lParam;
};

class TestWnd : public WindowImplBase {
public:
    explicit TestWnd(QString skin, QString cls = "TestWnd")
        : m_skin(std::move(skin)), m_cls(std::move(cls)) {}
    QString GetWindowClassName() const override { return m_cls; }
    QString GetSkinFile() override { return m_skin; }
    void Notify(TNotifyUI& msg) override;
    CControlUI* CreateControl(const QString& cls) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Opens the window shown and waits until it is on screen and "windowinit" has arrived.
    bool Open(int cx = 0, int cy = 0);
    CControlUI* Find(const QString& name) { return m_pm.FindControl(name); }
    int Count(const QString& type) const;
    const Seen* Last(const QString& type) const;
    std::vector<QString> Types() const;

    std::vector<Seen> seen;
    std::function<void(TNotifyUI&)> onNotify;
    std::function<LRESULT(UINT, WPARAM, LPARAM, bool&)> onMessage;
    std::function<CControlUI*(const QString&)> onCreate;

private:
    QString m_skin;
    QString m_cls;
};

// Real input, as a user's: pointer to the control's centre (or a point of it, in its own
// coordinates).
void ClickAt(CControlUI* c, QPoint local = QPoint(-1, -1), Qt::KeyboardModifiers mods = {});
void DoubleClickAt(CControlUI* c, QPoint local = QPoint(-1, -1));
void PressAt(QWidget* w, QPoint local);
void MoveTo(QWidget* w, QPoint local);
void ReleaseAt(QWidget* w, QPoint local);
// Runs the event loop until `done` or the time-out.
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
