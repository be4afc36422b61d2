#pragma once
// The small windows of the shell: the about window, the message window every feature asks and
// reports through, and the skin window that picks the main window's background.
#include <QColor>
#include <QString>
#include <functional>
#include <memory>

#include "ui/WindowImplBase.h"

class CAboutWnd : public WindowImplBase {
public:
    QString GetWindowClassName() const override { return QStringLiteral("AboutWnd"); }
    QString GetSkinFile() override { return QStringLiteral("AboutWnd.xml"); }
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    // "software_rev_text" and the application's version into "software_ver_label".
    void ShowVersion();

protected:
    void OnFinalMessage() override { delete this; }
};

class CMsgWnd : public WindowImplBase {
public:
    QString GetWindowClassName() const override { return QStringLiteral("MsgWnd"); }
    QString GetSkinFile() override { return QStringLiteral("XML_MSG"); }
    void Notify(TNotifyUI& msg) override;
    // Scaling of every window; values other than the usual steps fall back to 96.
    void SetDPI(int dpi);
    // Button modes: 0 confirm only, 1 confirm and cancel, others keep the skin's buttons.
    // Returns 1 when confirmed, 0 when cancelled or closed.
    static int ShowMessage(CWindowWnd* parent, const QString& title, const QString& text, int dpi,
                           bool textIsId, int buttonMode);
    // A question whose two buttons say what they do (text ids); 1 for the confirm button.
    static int Ask(CWindowWnd* parent, const QString& text, int dpi, const QString& confirmId,
                   const QString& cancelId);

protected:
    void OnFinalMessage() override { delete this; }

private:
    static int Show(CWindowWnd* parent, const QString& title, const QString& text, int dpi,
                    bool textIsId, int buttonMode, const QString& confirmId,
                    const QString& cancelId);
    int m_nDPI = CPaintManagerUI::GetAllDPI();
};

// A skin choice: a background colour (colourFlag 1) or an image (0).
struct SkinChangedParam {
    bool colourFlag = false;
    unsigned int colour = 0;
    QString image;
};

// The process-wide skin-change observer: receivers get every change, in registration order.
class SkinObserver {
public:
    using Receiver = std::function<void(SkinChangedParam)>;
    static SkinObserver& Instance();
    int AddReceiver(Receiver receiver);
    void RemoveReceiver(int id);
    void Broadcast(const SkinChangedParam& param);

private:
    QList<QPair<int, Receiver>> m_receivers;
    int m_nextId = 1;
};

class CSkinFrame : public WindowImplBase {
public:
    CSkinFrame(CWindowWnd* mainWnd, CControlUI* anchor) : m_pMainWnd(mainWnd), m_pAnchor(anchor) {}
    QString GetWindowClassName() const override { return QStringLiteral("UISkinFrame"); }
    QString GetSkinFile() override { return QStringLiteral("skin.xml"); }
    void Notify(TNotifyUI& msg) override;
    // Where "main.ini" lives (tests point it elsewhere).
    static QString IniPath();

protected:
    void OnFinalMessage() override;
    // Losing the focus closes the window, as a drop-down would.
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

private:
    CWindowWnd* m_pMainWnd;
    CControlUI* m_pAnchor;
};

// Opens a skin window under the "skinbtn" control of the main window.
void OpenSkinWindow(CWindowWnd* mainWnd, CControlUI* anchor);
