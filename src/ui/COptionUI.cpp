/*
 * Implements selectable buttons and check boxes on top of CButtonUI. Selection sets
 * UISTATE_SELECTED in the button state. An option with a group registers in the paint manager's
 * option group, so selecting one member deselects the others. Painting swaps in the selected
 * colours and images, or draws a vector indicator left of the text. The group name may be set
 * before a manager exists: SetManager joins the group once one arrives, SetGroup moves between
 * groups, and the destructor leaves the group.
 */
#include "ui/COptionUI.h"

#include <QPainterPath>

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

// The manager's group lists hold raw pointers, so leaving here keeps a later group walk in
// Selected from reaching a destroyed option.
COptionUI::~COptionUI() {
    if (m_pManager && !m_sGroupName.isEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

QString COptionUI::GetClass() const {
    return QStringLiteral("Option");
}

void* COptionUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Option")) return this;
    return CButtonUI::GetInterface(name);
}

// A "group" attribute parsed before the control had a manager only stored the name; this is where
// such an option joins its group.
void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    CButtonUI::SetManager(manager, parent, init);
    if (manager && !m_sGroupName.isEmpty()) manager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(const QString& group) {
    if (group == m_sGroupName) return;
    if (m_pManager && !m_sGroupName.isEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = group;
    if (m_pManager && !m_sGroupName.isEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
    Selected(m_bSelected, false);
}

bool COptionUI::Activate() {
    // Selection only changes when the base activation succeeds. In a group, clicking the selected
    // member leaves it selected; it is deselected only when another member is chosen.
    if (!CButtonUI::Activate()) return false;
    if (!m_sGroupName.isEmpty())
        Selected(true);
    else
        Selected(!m_bSelected);
    return true;
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
    // The early return also ends the group walk: members that are already unselected return at
    // once. Example: for group A,B with A selected, selecting B makes A.Selected(false) clear A
    // silently, and then B alone sends selectchanged.
    if (m_bSelected == selected) return;
    m_bSelected = selected;
    if (selected)
        m_uButtonState |= UISTATE_SELECTED;
    else
        m_uButtonState &= ~UISTATE_SELECTED;
    if (m_pManager) {
        if (!m_sGroupName.isEmpty()) {
            // Only the newly selected member of a group reports the change.
            if (m_bSelected) {
                // GetOptionGroup returns the list by value, so the walk is over a copy even if
                // members change the group meanwhile.
                for (CControlUI* c : m_pManager->GetOptionGroup(m_sGroupName)) {
                    auto* other = dynamic_cast<COptionUI*>(c);
                    if (other && other != this) other->Selected(false, triggerEvent);
                }
                if (triggerEvent) m_pManager->SendNotify(this, UINOTIFY_SELECTCHANGED);
            }
        } else if (triggerEvent) {
            m_pManager->SendNotify(this, UINOTIFY_SELECTCHANGED);
        }
    }
    Invalidate();
}

DWORD COptionUI::CurrentTextColor() const {
    // A selected text colour of 0 counts as unset; disabled options also fall back to the button's
    // colour.
    if (m_bSelected && IsEnabled() && m_dwSelectedTextColor) return m_dwSelectedTextColor;
    return CButtonUI::CurrentTextColor();
}

void COptionUI::PaintBkColor(QPainter& p) {
    // A zero selected background colour means none, leaving the button's normal background.
    if (m_bSelected && m_dwSelectedBkColor) {
        const QSize r = OutlineRound();
        CRenderEngine::DrawRoundColor(p, m_rcItem, r.width(), r.height(),
                                      GetAdjustColor(m_dwSelectedBkColor));
        return;
    }
    CButtonUI::PaintBkColor(p);
}

void COptionUI::PaintStatusImage(QPainter& p) {
    // Priority when selected: pushed image, then hot image, then the plain selected image if the
    // first did not draw. The fore image goes only on top of a selected image that drew; otherwise
    // the ordinary button images are used.
    if (m_bSelected) {
        bool drawn = false;
        if ((m_uButtonState & UISTATE_PUSHED) && !m_sSelectedPushedImage.isEmpty())
            drawn = DrawImage(p, m_sSelectedPushedImage);
        else if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.isEmpty())
            drawn = DrawImage(p, m_sSelectedHotImage);
        if (!drawn && !m_sSelectedImage.isEmpty()) drawn = DrawImage(p, m_sSelectedImage);
        if (drawn) {
            if (!m_sSelectedForeImage.isEmpty()) DrawImage(p, m_sSelectedForeImage);
            return;
        }
    }
    CButtonUI::PaintStatusImage(p);
}

int COptionUI::IndicatorWidth() const {
    // Widths are in unscaled units passed through Scale; a switch is twice as wide as a check box
    // or radio.
    switch (m_indicator) {
        case Indicator::Check:
        case Indicator::Radio:
            return Scale(18);
        case Indicator::Switch:
            return Scale(36);
        default:
            return 0;
    }
}

int COptionUI::IndicatorSpace() const {
    // Example: a check box reserves Scale(18) + Scale(10) pixels before its text.
    return m_indicator == Indicator::None ? 0 : IndicatorWidth() + Scale(10);
}

int COptionUI::TextWidth() const {
    // Width measurements include the indicator column, so the text is not squeezed by it.
    return CButtonUI::TextWidth() + IndicatorSpace();
}

QList<TTextLayoutUI> COptionUI::GetTextLayouts() const {
    QList<TTextLayoutUI> layouts = CButtonUI::GetTextLayouts();
    // Layouts are moved right past the indicator and forced left-aligned, the same way PaintText
    // places the text.
    if (m_indicator == Indicator::None) return layouts;
    for (TTextLayoutUI& l : layouts) {
        l.rect.setLeft(l.rect.left() + IndicatorSpace());
        l.style &= ~(DT_CENTER | DT_RIGHT);
    }
    return layouts;
}

void COptionUI::PaintIndicator(QPainter& p, const QRect& box) {
    // Without a manager a fixed accent is used. "On" turns grey when disabled, and "off" brightens
    // while hot.
    const DWORD accent = m_pManager ? m_pManager->GetDefaultSelectedBkColor() : 0xFF0099FF;
    const QColor on = UIUtils::ToQColor(IsEnabled() ? accent : 0xFF3A3F47);
    const QColor off = UIUtils::ToQColor((m_uButtonState & UISTATE_HOT) ? 0xFF8A93A0 : 0xFF5B6370);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is 1.5 scaled units, never thinner than one pixel.
    const qreal w = qMax(1.0, Scale(15) / 10.0);
    if (m_indicator == Indicator::Check) {
        // Insetting by half the stroke keeps the stroked outline inside the box.
        const QRectF r = QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        if (m_bSelected) {
            p.setPen(Qt::NoPen);
            p.setBrush(on);
            p.drawRoundedRect(r, Scale(4), Scale(4));
            QPainterPath tick;
            // The tick's three points are fractions of the box, so the mark scales with the
            // indicator size.
            tick.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
            tick.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.70);
            tick.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.32);
            p.setPen(QPen(Qt::white, w * 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(off, w));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, Scale(4), Scale(4));
        }
    } else if (m_indicator == Indicator::Radio) {
        const QRectF r = QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        p.setPen(QPen(m_bSelected ? on : off, w));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
        if (m_bSelected) {
            p.setPen(Qt::NoPen);
            p.setBrush(on);
            // Inset by a quarter on each side, the dot is half the ring's width.
            p.drawEllipse(r.adjusted(r.width() * 0.25, r.height() * 0.25, -r.width() * 0.25,
                                     -r.height() * 0.25));
        }
    } else if (m_indicator == Indicator::Switch) {
        const QRectF r(box);
        p.setPen(Qt::NoPen);
        p.setBrush(m_bSelected ? on : UIUtils::ToQColor(0xFF2A2F37));
        // A corner radius of half the height gives rounded ends.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        // The knob's diameter is the height minus 4 scaled units, with a 2-unit margin. Example: a
        // 36×20 box at scale 1 gives d = 16, with x at left + 2 when off and right − 18 when on.
        const qreal d = r.height() - Scale(4);
        const qreal x = m_bSelected ? r.right() - Scale(2) - d : r.left() + Scale(2);
        p.setBrush(IsEnabled() ? QColor(Qt::white) : UIUtils::ToQColor(0xFF6B7280));
        p.drawEllipse(QRectF(x, r.top() + Scale(2), d, d));
    }
    p.restore();
}

void COptionUI::PaintText(QPainter& p) {
    if (m_indicator == Indicator::None) return CButtonUI::PaintText(p);
    const QRect text = TextRect();
    const int iw = IndicatorWidth();
    // The switch track is 20 scaled units tall; check and radio boxes are square.
    const int ih = m_indicator == Indicator::Switch ? Scale(20) : iw;
    // The box is centred vertically in the text rectangle.
    const QRect box(text.left(), text.top() + (text.height() - ih) / 2, iw, ih);
    PaintIndicator(p, box);
    QRect rest = text.adjusted(IndicatorSpace(), 0, 0, 0);
    // Centre or right alignment is dropped because the text starts right after the indicator.
    UINT style = (m_uTextStyle & ~(DT_CENTER | DT_RIGHT));
    CRenderEngine::DrawText(p, m_pManager, rest, GetText(), CurrentTextColor(), m_iFont, style);
}

void COptionUI::SetAttribute(const QString& name, const QString& value) {
    // Attribute names are case-insensitive. "selected" from a skin sends no notification, and an
    // unknown indicator value means none.
    const QString n = name.toLower();
    if (n == "group")
        SetGroup(value);
    else if (n == "selected")
        Selected(UIUtils::ParseBool(value), false);
    else if (n == "selectedimage")
        m_sSelectedImage = value;
    else if (n == "selectedhotimage")
        m_sSelectedHotImage = value;
    else if (n == "selectedpushedimage")
        m_sSelectedPushedImage = value;
    else if (n == "selectedforeimage" || n == "foreselectedimage")
        m_sSelectedForeImage = value;
    else if (n == "selectedbkcolor")
        m_dwSelectedBkColor = UIUtils::ParseColor(value);
    else if (n == "selectedtextcolor")
        m_dwSelectedTextColor = UIUtils::ParseColor(value);
    else if (n == "indicator") {
        const QString v = value.toLower();
        m_indicator = v == "check"    ? Indicator::Check
                      : v == "radio"  ? Indicator::Radio
                      : v == "switch" ? Indicator::Switch
                                      : Indicator::None;
        Invalidate();
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

CCheckBoxUI::CCheckBoxUI() {
    // A check box is an option with a check indicator and single-line, vertically centred,
    // left-aligned text.
    m_indicator = Indicator::Check;
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
}
QString CCheckBoxUI::GetClass() const {
    return QStringLiteral("CheckBox");
}
void* CCheckBoxUI::GetInterface(const QString& name) {
    if (name == QLatin1String("CheckBox")) return this;
    return COptionUI::GetInterface(name);
}
