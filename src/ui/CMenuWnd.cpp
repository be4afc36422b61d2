/*
 * Pop-up menus built from a skin. CMenuUI is a list with dark colours and a rounded border, and
 * CMenuElementUI is a one-line list item that can draw a tick when checked. CreateMenu creates the
 * window, which finds its menu control in InitWindow; it then sizes the popup from the items'
 * heights and the skin's width, moves it to stay on screen and shows it. An item click reaches
 * Notify, and Choose posts the item's name, user data, text and check state to the owner in a
 * heap-allocated MenuCmd before closing the window. The m_bChosen flag lets a menu report a choice
 * only once.
 */
#include "ui/CMenuWnd.h"

#include <QApplication>
#include <QPainterPath>
#include <QScreen>

#include "platform/sys/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

CMenuElementUI::CMenuElementUI() {
    m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
}

QString CMenuElementUI::GetClass() const {
    return QStringLiteral("MenuElement");
}

void* CMenuElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("MenuElement")) return this;
    return CListLabelElementUI::GetInterface(name);
}

void CMenuElementUI::PaintText(QPainter& p) {
    CListLabelElementUI::PaintText(p);
    if (!m_bCheckable || !m_bChecked) return;
    // A tick at the right edge for checked items.
    const int s = Scale(5);
    // The tick is centred 18 scaled pixels in from the right edge, half a pixel down so it sits on
    // pixel centres.
    const QPointF c(m_rcItem.right() - Scale(18), m_rcItem.center().y() + 0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(UIUtils::ToQColor(ListItem::TextColor(this, this, m_uButtonState)), Scale(2),
                  Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    // With s = 5 the stroke runs from (cx-5, cy) down to (cx-1.67, cy+3.5) and then up to (cx+5,
    // cy-3.5).
    tick.moveTo(c.x() - s, c.y());
    tick.lineTo(c.x() - s / 3.0, c.y() + s * 0.7);
    tick.lineTo(c.x() + s, c.y() - s * 0.7);
    p.drawPath(tick);
    p.restore();
}

void CMenuElementUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    // Setting "checked" also makes the item checkable.
    if (n == "checked") {
        m_bCheckable = true;
        SetChecked(UIUtils::ParseBool(value));
    } else if (n == "checkable") {
        m_bCheckable = UIUtils::ParseBool(value);
    } else {
        CListLabelElementUI::SetAttribute(name, value);
    }
}

CMenuUI::CMenuUI() {
    m_listInfo.dwSelectedBkColor = 0xFF0099FF;
    m_listInfo.dwHotBkColor = 0xFF232832;
    m_listInfo.nItemHeight = 34;
    m_rcInset = TInsets{6, 6, 6, 6};
    SetBkColor(0xFF171A20);
    SetBorderColor(0xFF2A303A);
    SetBorderSize(1);
    SetBorderRound(QSize(12, 12));
}

QString CMenuUI::GetClass() const {
    return QStringLiteral("Menu");
}

void* CMenuUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Menu")) return this;
    return CListUI::GetInterface(name);
}

CMenuWnd* CMenuWnd::CreateMenu(CWindowWnd* owner, const QString& xml, const QPoint& pt) {
    auto* menu = new CMenuWnd(owner, xml);
    QWidget* parent = owner ? owner->GetHWND() : nullptr;
    // m_pMenu is set only by InitWindow. If it is still null after Create, the window is closed
    // and null is returned.
    menu->Create(parent, QStringLiteral("menu"), WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    if (!menu->m_pMenu) {
        TraceF("ui: menu skin %s holds no <Menu>", qPrintable(xml));
        menu->Close(IDCANCEL);
        return nullptr;
    }
    QWidget* host = menu->GetHWND();
    // Popups close on a click outside them, as menus do.
    host->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    host->setAttribute(Qt::WA_TranslucentBackground);
    CPaintManagerUI* pm = menu->GetPaintManager();
    // The height is the vertical insets plus each visible item's height and the child gap. For
    // example, 6 + 6 plus three items of 34 with a gap of 2 gives 120.
    int h = menu->m_pMenu->GetInset().top + menu->m_pMenu->GetInset().bottom;
    for (int i = 0; i < menu->m_pMenu->GetCount(); ++i) {
        CControlUI* c = menu->m_pMenu->GetItemAt(i);
        if (c->IsVisible())
            h += c->EstimateSize(QSize()).height() + menu->m_pMenu->GetChildPadding();
    }
    const QSize skin = pm->GetInitSize();
    // When the skin gives no initial width, the menu is 180 pixels wide, scaled.
    const int w = skin.width() > 0 ? skin.width() : pm->Scale(180);
    QPoint at = pt;
    if (QScreen* screen = QApplication::screenAt(pt)) {
        const QRect avail = screen->availableGeometry();
        // If the menu would cross the screen's right or bottom edge, it opens to the left of or
        // above the point instead.
        if (at.x() + w > avail.right()) at.setX(at.x() - w);
        if (at.y() + h > avail.bottom()) at.setY(at.y() - h);
    }
    host->setGeometry(QRect(at, QSize(w, h)));
    menu->ShowWindow(true);
    return menu;
}

void CMenuWnd::InitWindow() {
    if (CControlUI* root = m_pm.GetRoot()) {
        m_pMenu = dynamic_cast<CMenuUI*>(root);
        // The root may be the menu itself, or it may contain one.
        if (!m_pMenu) m_pMenu = dynamic_cast<CMenuUI*>(m_pm.FindSubControlByClass(root, "Menu"));
    }
    // The scroll bar is turned off, since the window is sized to hold every item.
    if (m_pMenu) m_pMenu->EnableScrollBar(false);
}

CControlUI* CMenuWnd::CreateControl(const QString& cls) {
    // Only these two class names are built here; any other name returns null.
    if (cls.compare("Menu", Qt::CaseInsensitive) == 0) return new CMenuUI;
    if (cls.compare("MenuElement", Qt::CaseInsensitive) == 0) return new CMenuElementUI;
    return nullptr;
}

void CMenuWnd::Choose(CMenuElementUI* item) {
    // A second choice, a null item and a disabled item are all ignored.
    if (m_bChosen || !item || !item->IsEnabled()) return;
    m_bChosen = true;
    if (m_pOwner) {
        auto* cmd =
            new MenuCmd{item->GetName(), item->GetUserData(), item->GetText(), item->IsChecked()};
        m_pOwner->PostMessage(WM_MENUCLICK, reinterpret_cast<WPARAM>(cmd), 0);
    }
    Close(IDOK);
}

bool CMenuWnd::ChooseItem(const QString& name) {
    auto* item = dynamic_cast<CMenuElementUI*>(m_pm.FindControl(name));
    if (!item || !item->IsEnabled()) return false;
    Choose(item);
    return true;
}

void CMenuWnd::Notify(TNotifyUI& msg) {
    // A sender that is not a menu element casts to null, which Choose ignores. The notification is
    // always passed on to the base class.
    if (msg.sType == UINOTIFY_ITEMCLICK) Choose(dynamic_cast<CMenuElementUI*>(msg.pSender));
    WindowImplBase::Notify(msg);
}
