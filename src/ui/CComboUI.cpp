/*
 * Implements a combo box whose list elements live as hidden children of the combo and are lent to
 * a popup window while it is open. Activate builds a CComboWnd, which moves every element into its
 * scrolling CComboBodyUI. Hiding the popup or destroying the combo moves the elements back and
 * hides them. The selection is m_iCurSel, kept in step with inserts, removals and each element's
 * stored index. The popup is held through a QPointer, so once Qt deletes it on close, the combo
 * sees no drop-down and its chevron flips back.
 */
#include "ui/CComboUI.h"
#include "ui/CVerticalLayoutUI.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/CScrollBarUI.h"
#include "ui/UIUtils.h"

// The drop-down's scrolling column. It shows the combo's own elements while open and hands
// them back when it closes, so the elements keep their owner, manager and user data.
class CComboBodyUI : public CVerticalLayoutUI {
public:
    // Items stay in the combo's own list and only their QWidget parent changes, so GetItemAt and
    // ContentHeight keep working while the items are shown here.
    void Adopt(const QList<CControlUI*>& items) {
        for (CControlUI* c : items) {
            c->setParent(this);
            m_items.append(c);
            // Qt hides a widget whose parent changes, so each element's own visibility flag is
            // applied again.
            c->setVisible(c->IsVisible());
        }
        if (m_pVScroll) m_pVScroll->raise();
        Relayout();
    }
    void Release(QWidget* home) {
        for (CControlUI* c : m_items) {
            c->setParent(home);
            // The combo lays out no children, so returned elements must stay hidden.
            c->hide();
        }
        m_items.clear();
    }
};

class CComboWnd : public QWidget {
public:
    CComboWnd(CComboUI* owner)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner) {
        // The popup paints its own rounded background. WA_DeleteOnClose makes close() destroy the
        // window, which clears the combo's QPointer.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        m_body = new CComboBodyUI;
        m_body->setParent(this);
        m_body->SetManager(owner->GetManager(), nullptr, false);
        m_body->EnableScrollBar(true);
        m_body->SetInset(TInsets{4, 4, 4, 4});
        m_body->SetChildPadding(2);
        QList<CControlUI*> items;
        for (int i = 0; i < owner->GetCount(); ++i) items.append(owner->GetItemAt(i));
        m_body->Adopt(items);
    }
    // Give also runs from hideEvent; after the first call the body's list is empty, so the second
    // call does nothing. Without it, elements still parented to the body would be deleted with the
    // window.
    ~CComboWnd() override { Give(); }
    void Give() {
        if (m_body && m_owner) m_body->Release(m_owner);
    }
    int ContentHeight() const {
        // The height is the scaled insets plus, for each visible element, its estimated height and
        // one child padding. Example: insets 4+4, three rows of 30 and padding 2 give 8 + 3*32 =
        // 104.
        int h = m_body->GetInset().top + m_body->GetInset().bottom;
        for (int i = 0; i < m_owner->GetCount(); ++i) {
            CControlUI* c = m_owner->GetItemAt(i);
            if (!c->IsVisible()) continue;
            h += c->EstimateSize(QSize(width(), 0)).height() + m_body->GetChildPadding();
        }
        return h;
    }
    CComboBodyUI* Body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent*) override { m_body->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int r = m_owner && m_owner->GetManager() ? m_owner->GetManager()->Scale(10) : 10;
        p.setPen(QPen(UIUtils::ToQColor(m_owner->m_dwDropBorderColor), 1));
        p.setBrush(UIUtils::ToQColor(m_owner->m_dwDropBkColor));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_owner) return;
        const int cur = m_owner->GetCurSel();
        // Escape and Enter both only close, because the arrows or a click have already changed the
        // selection.
        if (e->key() == Qt::Key_Escape)
            close();
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            close();
        else if (e->key() == Qt::Key_Up && cur > 0)
            m_owner->SelectItem(cur - 1);
        else if (e->key() == Qt::Key_Down && cur + 1 < m_owner->GetCount())
            m_owner->SelectItem(cur + 1);
    }
    // Runs however the popup hides, including the outside click that closes a Qt::Popup, so the
    // elements always return and the chevron is repainted.
    void hideEvent(QHideEvent*) override {
        Give();
        if (m_owner) m_owner->Invalidate();
    }

private:
    QPointer<CComboUI> m_owner;
    CComboBodyUI* m_body;
};

CComboUI::CComboUI() {
    m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    m_rcTextPadding = TInsets{12, 0, 32, 0};
    UpdateFocusPolicy();
}

CComboUI::~CComboUI() {
    if (m_pWindow) {
        // The elements are handed back before the delete, because deleting the window also deletes
        // the body and every widget parented to it.
        m_pWindow->Give();
        delete m_pWindow;
    }
}

QString CComboUI::GetClass() const {
    return QStringLiteral("Combo");
}

void* CComboUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Combo") || name == QLatin1String("IListOwner")) return this;
    return CContainerUI::GetInterface(name);
}

QString CComboUI::GetText() const {
    if (CControlUI* c = GetItemAt(m_iCurSel)) return c->GetText();
    return CContainerUI::GetText();
}

int CComboUI::LayoutChildren(const QRect&) {
    // Elements are never placed inside the combo itself, and returning 0 leaves no content height
    // to scroll.
    return 0;
}

bool CComboUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) return false;
    control->hide();
    const int at = GetItemIndex(control);
    // Inserting at or before the selected index shifts the selection: selection 2 with an insert
    // at 1 becomes 3.
    if (m_iCurSel >= at && GetCount() > 1) ++m_iCurSel;
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i))) {
            item->SetIndex(i);
            item->SetOwner(this);
        }
    // A selectedid read earlier is applied when the element at that index arrives, without focus
    // or notification. For example, selectedid 2 selects the third element as it is added.
    if (m_pendingSel >= 0 && m_pendingSel == at) {
        m_pendingSel = -1;
        SelectItem(at, false, false);
    }
    return true;
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
    // Closing first brings the elements back from the popup before one is taken out.
    CloseDropDown();
    if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
    // Removing the selected element leaves nothing selected; removing one before it moves the
    // selection down by one.
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<IListItemUI*>(GetItemAt(i))) item->SetIndex(i);
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    CloseDropDown();
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    Invalidate();
}

CListLabelElementUI* CComboUI::AddItem(const QString& text, const QString& userData) {
    auto* item = new CListLabelElementUI;
    item->SetText(text);
    item->SetUserData(userData);
    Add(item);
    return item;
}

bool CComboUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
    // Re-selecting the current index returns true and sends nothing.
    if (index == m_iCurSel) return true;
    const int old = m_iCurSel;
    // The old element is deselected first, even if the new choice then fails.
    if (auto* prev = dynamic_cast<IListItemUI*>(GetItemAt(old))) prev->Select(false, false);
    if (index < 0) {
        m_iCurSel = -1;
        Invalidate();
        return false;
    }
    CControlUI* control = GetItemAt(index);
    auto* item = dynamic_cast<IListItemUI*>(control);
    // An index past the end, a non-list element or a disabled one leaves nothing selected and
    // returns false.
    if (!item || !control->IsEnabled()) {
        m_iCurSel = -1;
        Invalidate();
        return false;
    }
    m_iCurSel = index;
    item->Select(true, triggerEvent);
    if (m_pWindow) m_pWindow->Body()->EnsureVisible(control);
    // While the popup is open the element was scrolled into view instead; focus is taken only
    // while it is closed.
    if (takeFocus && !m_pWindow) SetFocus();
    Invalidate();
    if (triggerEvent && m_pManager)
        m_pManager->SendNotify(this, UINOTIFY_ITEMSELECT, static_cast<WPARAM>(index), old);
    return true;
}

bool CComboUI::UnSelectItem(int index) {
    if (index != m_iCurSel) return false;
    return SelectItem(-1, false, false);
}

void CComboUI::OnItemClicked(int) {
    // Closed after the click is done: the element is still inside its release handler.
    QPointer<CComboUI> self = this;
    QTimer::singleShot(0, [self]() {
        if (self) self->CloseDropDown();
    });
}

void CComboUI::CloseDropDown() {
    if (m_pWindow) m_pWindow->close();
}

QSize CComboUI::GetDropBoxSize() const {
    return QSize(Scale(m_szDropBox.width()), Scale(m_szDropBox.height()));
}

bool CComboUI::Activate() {
    if (!CControlUI::Activate()) return false;
    // An open popup is kept rather than rebuilt.
    if (m_pWindow) return true;
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_DROPDOWN);
    m_pWindow = new CComboWnd(this);
    const QRect rc = GetPos();
    const QPoint below = mapToGlobal(QPoint(0, height() + Scale(4)));
    const QSize box = GetDropBoxSize();
    // The width comes from dropboxsize when that is set, otherwise from the combo. The height is
    // the content height capped by the box height, which defaults to 240.
    const int w = box.width() > 0 ? box.width() : rc.width();
    int h = m_pWindow->ContentHeight();
    if (box.height() > 0) h = qMin(h, box.height());
    QPoint at = below;
    if (QScreen* screen = QApplication::screenAt(below)) {
        const QRect avail = screen->availableGeometry();
        // The popup opens above instead when the list would pass the screen's bottom and fits
        // above. Example at scale 1: the combo's top is at global 700, its height is 30, the list
        // is 240 and the screen bottom is 800. Since 734 + 240 passes 800 while 700 - 240 clears
        // the top, the popup's top goes to 456.
        if (at.y() + h > avail.bottom() && mapToGlobal(QPoint(0, 0)).y() - h > avail.top())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - h - Scale(4));
    }
    // The popup is never shorter than 8 scaled pixels, even with no elements.
    m_pWindow->setGeometry(QRect(at, QSize(w, qMax(h, Scale(8)))));
    m_pWindow->show();
    if (CControlUI* cur = GetItemAt(m_iCurSel)) m_pWindow->Body()->EnsureVisible(cur);
    Invalidate();
    return true;
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled()) {
                // The press opens the popup at once; the release only clears the pushed look.
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Activate();
            }
            return;
        case UIEVENT_BUTTONUP:
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            return;
        case UIEVENT_KEYDOWN:
            if (!IsEnabled()) break;
            if (event.chKey == VK_UP && m_iCurSel > 0)
                SelectItem(m_iCurSel - 1);
            else if (event.chKey == VK_DOWN && m_iCurSel + 1 < GetCount())
                SelectItem(m_iCurSel + 1);
            else if (event.chKey == VK_RETURN || event.chKey == VK_SPACE)
                Activate();
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            SetHot(false);
            return;
        case UIEVENT_MOUSEMOVE:
        case UIEVENT_DBLCLICK:
        case UIEVENT_SCROLLWHEEL:
            return;
        default:
            break;
    }
    CContainerUI::DoEvent(event);
}

void CComboUI::PaintBkColor(QPainter& p) {
    // A hot colour of zero means none, and the base background is painted instead.
    if ((m_uButtonState & UISTATE_HOT) && m_dwHotBkColor) {
        const QSize r = GetBorderRound();
        CRenderEngine::DrawRoundColor(p, m_rcItem, r.width(), r.height(), m_dwHotBkColor);
        return;
    }
    CContainerUI::PaintBkColor(p);
}

void CComboUI::PaintStatusImage(QPainter& p) {
    // Images are tried in the order disabled, pushed, hot, normal; a state whose image is empty or
    // fails to draw falls through to the next.
    if (!IsEnabled() && !m_sDisabledImage.isEmpty() && DrawImage(p, m_sDisabledImage)) return;
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.isEmpty() &&
        DrawImage(p, m_sPushedImage))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.isEmpty() && DrawImage(p, m_sHotImage))
        return;
    if (!m_sNormalImage.isEmpty()) DrawImage(p, m_sNormalImage);
}

QList<TTextLayoutUI> CComboUI::GetTextLayouts() const {
    const TInsets pad = GetTextPadding();
    const QRect room = rect().adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
    const QFont font = m_pManager ? m_pManager->GetFont(m_iFont) : QFont();
    const DWORD color = IsEnabled() ? GetTextColor() : GetDisabledTextColor();
    QList<TTextLayoutUI> layouts;
    for (int i = 0; i < GetCount(); ++i) {
        const QString text = GetItemAt(i)->GetText();
        if (!text.isEmpty()) layouts.append({text, font, room, m_uTextStyle, color});
    }
    // The combo's own text is offered only when there are no elements at all.
    if (GetCount() == 0 && !GetText().isEmpty())
        layouts.append({GetText(), font, room, m_uTextStyle, color});
    return layouts;
}

void CComboUI::PaintText(QPainter& p) {
    const TInsets pad = GetTextPadding();
    const QRect rc = m_rcItem.adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
    const DWORD color = IsEnabled() ? GetTextColor() : GetDisabledTextColor();
    CRenderEngine::DrawText(p, m_pManager, rc, GetText(), color, m_iFont, m_uTextStyle);
    // The chevron tells it opens; it points up while open.
    const int s = Scale(5);
    const QPointF c(m_rcItem.right() - Scale(16), m_rcItem.center().y() + 0.5);
    // With s at 5, the ends sit 2.5 above the centre and the tip 2.5 below, making a downward V;
    // dir -1 mirrors it.
    const qreal dir = m_pWindow ? -1 : 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(UIUtils::ToQColor(color), qMax(1.5, Scale(2) * 0.9), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(c.x() - s, c.y() - dir * s / 2.0);
    path.lineTo(c.x(), c.y() + dir * s / 2.0);
    path.lineTo(c.x() + s, c.y() - dir * s / 2.0);
    p.drawPath(path);
    p.restore();
}

void CComboUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    // List-info attributes get the first chance, under the name as given, and any that it accepts
    // end here.
    if (m_listInfo.SetAttribute(name, value)) return;
    if (n == "dropboxsize")
        m_szDropBox = UIUtils::ParseSize(value);
    else if (n == "dropboxbkcolor")
        m_dwDropBkColor = UIUtils::ParseColor(value);
    else if (n == "dropboxbordercolor")
        m_dwDropBorderColor = UIUtils::ParseColor(value);
    else if (n == "normalimage")
        m_sNormalImage = value;
    else if (n == "hotimage")
        m_sHotImage = value;
    else if (n == "pushedimage")
        m_sPushedImage = value;
    else if (n == "disabledimage")
        m_sDisabledImage = value;
    else if (n == "hotbkcolor")
        m_dwHotBkColor = UIUtils::ParseColor(value);
    else if (n == "dropbox") {
        // Old skins style the drop-down's layout here; its look is fixed by the colours above.
    } else if (n == "selectedid" || n == "cursel") {
        // The value is only recorded here; AddAt applies it when the element at this index is
        // added.
        m_pendingSel = UIUtils::ParseInt(value, -1);
    } else
        CContainerUI::SetAttribute(name, value);
}
