/*
 * Implements the shell's small windows. The about window fills its version label from a resource
 * text plus the version of the last product-table entry. The message window is built, set up and
 * run modally by the static Show, which ShowMessage and Ask both call. The skin window broadcasts
 * a chosen colour or image through the process-wide SkinObserver; only the image buttons and the
 * reset also write main.ini. OpenSkinWindow creates a self-deleting skin frame and lines up its
 * right edge under the anchor control's bottom-right corner.
 */
#include "app/AuxWindows.h"

#include <QEvent>
#include <QFileDialog>
#include <QSaveFile>

#include "app/ControlNames.h"
#include "device/DeviceCatalogue.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"

// ---- about window

void CAboutWnd::ShowVersion() {
    // When the skin has a probe control, the text id is resolved through that control, and its
    // result replaces the resource manager's text. Without a probe control, the manager's text is
    // used.
    CControlUI* probe = m_pm.FindControl(QStringLiteral("text_test"));
    QString text = CResourceManager::GetInstance()->GetText(QStringLiteral("software_rev_text"));
    if (probe) {
        probe->SetResourceText(true);
        probe->SetText(QStringLiteral("software_rev_text"));
        text = probe->GetText();
    }
    const auto& products = ProductTable();
    const QString version =
        products.empty() ? QString() : QString::fromUtf8(products.back().version);
    if (CControlUI* label = m_pm.FindControl(QStringLiteral("software_ver_label")))
        label->SetText(text + version);
}

void CAboutWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == QLatin1String("click") && msg.pSender) {
        const QString name = msg.pSender->GetName();
        if (NameIs(name, "closebtn"))
            Close(IDCANCEL);
        else if (NameIs(name, "minbtn"))
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
    // The base class still sees every notification, including the clicks handled above.
    WindowImplBase::Notify(msg);
}

LRESULT CAboutWnd::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, bool& bHandled) {
    // bHandled stays false, so the base class goes on to handle every custom message, this one
    // included.
    bHandled = false;
    if (uMsg == 3089) {  // the language changed
        m_pm.ReloadText();
        m_pm.Invalidate();
    }
    return 0;
}

// ---- message window

void CMsgWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == QLatin1String("click") && msg.pSender) {
        const QString name = msg.pSender->GetName();
        if (NameIs(name, "closebtn") || NameIs(name, "cancel_btn"))
            Close(0);
        else if (NameIs(name, "confirm_btn"))
            Close(1);
    }
    WindowImplBase::Notify(msg);
}

void CMsgWnd::SetDPI(int dpi) {
    // An unchanged value returns early, so no global rescale happens.
    if (dpi == m_nDPI) return;
    if (!CPaintManagerUI::IsScalingStep(dpi)) {
        Trace("MSG_WND DPI SET ERROR");
        dpi = 96;
    }
    m_nDPI = dpi;
    CPaintManagerUI::SetAllDPI(dpi);
}

int CMsgWnd::ShowMessage(CWindowWnd* parent, const QString& title, const QString& text, int dpi,
                         bool textIsId, int buttonMode) {
    return Show(parent, title, text, dpi, textIsId, buttonMode, QString(), QString());
}

int CMsgWnd::Ask(CWindowWnd* parent, const QString& text, int dpi, const QString& confirmId,
                 const QString& cancelId) {
    return Show(parent, QString(), text, dpi, false, 1, confirmId, cancelId);
}

int CMsgWnd::Show(CWindowWnd* parent, const QString& title, const QString& text, int dpi,
                  bool textIsId, int buttonMode, const QString& confirmId,
                  const QString& cancelId) {
    // The window is heap-allocated because it deletes itself in OnFinalMessage. Only the
    // failed-Create path deletes it here, and that path returns 0, as a cancel would.
    auto* wnd = new CMsgWnd;
    if (!wnd->Create(parent, QStringLiteral("msgwnd"), WS_POPUP | WS_CLIPCHILDREN,
                     WS_EX_TOOLWINDOW)) {
        delete wnd;
        return 0;
    }
    CPaintManagerUI& pm = *wnd->GetPaintManager();
    if (!title.isEmpty())
        if (CControlUI* t = pm.FindControl(QStringLiteral("MessageTitle"))) t->SetText(title);
    if (!text.isEmpty())
        if (CControlUI* t = pm.FindControl(QStringLiteral("MessageText"))) {
            // The id-or-literal flag is set before the text, so it applies to this SetText.
            t->SetResourceText(textIsId);
            t->SetText(text);
        }
    wnd->SetDPI(dpi);
    CControlUI* cancel = pm.FindControl(QStringLiteral("cancel_btn"));
    CControlUI* confirm = pm.FindControl(QStringLiteral("confirm_btn"));
    // Modes 0 and 1 set both buttons: for example, mode 0 hides cancel and shows confirm. Any
    // other mode leaves the visibility the skin file declares.
    if (buttonMode == 0 || buttonMode == 1) {
        if (cancel) cancel->SetVisible(buttonMode == 1);
        if (confirm) confirm->SetVisible(true);
    }
    if (confirm && !confirmId.isEmpty()) confirm->SetText(confirmId);
    if (cancel && !cancelId.isEmpty()) cancel->SetText(cancelId);
    wnd->CenterWindow();
    const UINT result = wnd->ShowModal();
    // Any modal result other than 1, such as 0 from the cancel or close buttons, is reported as 0.
    return result == 1 ? 1 : 0;
}

// ---- skin window and the skin-change observer

SkinObserver& SkinObserver::Instance() {
    static SkinObserver observer;
    return observer;
}

int SkinObserver::AddReceiver(Receiver receiver) {
    const int id = m_nextId++;
    // Ids start at 1 and increase with each call, so a stale id passed to RemoveReceiver matches
    // no later receiver.
    m_receivers.append({id, std::move(receiver)});
    return id;
}

void SkinObserver::RemoveReceiver(int id) {
    // Only the first entry with the id is removed; an unknown id is ignored.
    for (int i = 0; i < m_receivers.size(); ++i)
        if (m_receivers[i].first == id) {
            m_receivers.removeAt(i);
            return;
        }
}

void SkinObserver::Broadcast(const SkinChangedParam& param) {
    const auto receivers = m_receivers;  // a receiver may unregister while we call it
    for (const auto& r : receivers) r.second(param);
}

QString CSkinFrame::IniPath() {
    // MakeFolders runs on every call before the path is returned, so a caller can write the file
    // at once.
    const std::string folder = UserDataHome() + std::string(kUserDataFolderName) + "/";
    MakeFolders(folder);
    return QString::fromStdString(folder) + QStringLiteral("main.ini");
}

namespace {

// "main.ini": section SKINIMAGE, keys FLAGS and IMAGE; written whole and atomically.
void WriteMainIni(int flags, const QString& image) {
    QSaveFile file(CSkinFrame::IniPath());
    if (!file.open(QIODevice::WriteOnly)) return;
    // Line breaks are stripped from the image path, so it cannot start a new key or section in the
    // ini text.
    const QByteArray text =
        QStringLiteral("[SKINIMAGE]\nFLAGS=%1\nIMAGE=%2\n")
            .arg(flags)
            .arg(QString(image).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')))
            .toUtf8();
    file.write(text);
    file.commit();
}

}  // namespace

LRESULT CSkinFrame::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    bHandled = false;
    if (uMsg == WM_ACTIVATE && wParam == 0) Close(IDCANCEL);
    return 0;
}

void CSkinFrame::OnFinalMessage() {
    // Because of this self-delete, every CSkinFrame must be heap-allocated, as OpenSkinWindow
    // does.
    delete this;
}

void CSkinFrame::Notify(TNotifyUI& msg) {
    if (msg.sType == QLatin1String("click") && msg.pSender) {
        const QString name = msg.pSender->GetName();
        SkinChangedParam param;
        if (NameIs(name, "skin_image_btn")) {
            param.image = msg.pSender->GetUserData();
            SkinObserver::Instance().Broadcast(param);
            // The broadcast happens before the write, so receivers get the change even if main.ini
            // cannot be opened. Flag 1 records an image taken from a skin button.
            WriteMainIni(1, param.image);
        } else if (NameIs(name, "skin_color_btn")) {
            param.colourFlag = true;
            param.colour = msg.pSender->GetBkColor();
            SkinObserver::Instance().Broadcast(param);
        } else if (NameIs(name, "skin_color") || NameIs(name, "skin_image")) {
            // The tab page is 1 for the colour button and 0 for the image button.
            if (auto* tab =
                    dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(QStringLiteral("skin_tab"))))
                tab->SelectItem(NameIs(name, "skin_color") ? 1 : 0);
        } else if (NameIs(name, "skin_reset")) {
            param.image = QStringLiteral("common/background.png");
            SkinObserver::Instance().Broadcast(param);
            // The reset writes flag 0 together with the default background image path.
            WriteMainIni(0, param.image);
        } else if (NameIs(name, "skin_Custom")) {
            const QString file = QFileDialog::getOpenFileName(
                nullptr, QString(), QStringLiteral("*.png"), QStringLiteral("(*.png);;(*.*)"));
            // A cancelled dialog returns an empty name and nothing is broadcast. A chosen file is
            // broadcast but not written to main.ini.
            if (!file.isEmpty()) {
                param.image = file;
                SkinObserver::Instance().Broadcast(param);
            }
        }
    }
    WindowImplBase::Notify(msg);
}

void OpenSkinWindow(CWindowWnd* mainWnd, CControlUI* anchor) {
    auto* frame = new CSkinFrame(mainWnd, anchor);
    if (!frame->Create(static_cast<QWidget*>(nullptr), QStringLiteral("skinframe"), WS_POPUP,
                       WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) {
        delete frame;
        return;
    }
    QWidget* host = frame->GetHWND();
    // Without an anchor or a main-window host, the popup stays where Create put it.
    if (anchor && mainWnd && mainWnd->GetHWND()) {
        const QRect r = anchor->GetPos();
        // This is the global point one pixel past the anchor's bottom-right corner, mapped from
        // main-window coordinates. Moving left by the popup's own width puts the popup's right
        // edge on that point.
        const QPoint below = mainWnd->GetHWND()->mapToGlobal(QPoint(r.right() + 1, r.bottom() + 1));
        host->move(below.x() - host->width(), below.y());
    }
    frame->ShowWindow(true);
}
