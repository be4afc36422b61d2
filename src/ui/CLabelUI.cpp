/*
 * Label control that draws its text inside the text padding and can size itself to that text. It
 * can do this alone (autocalcwidth) or as the widest member of a named width group kept by the
 * paint manager. Group membership follows the manager: the label leaves the old manager's group
 * when it moves or renames its group, and joins the new one. Text changes ask parents to lay out
 * again, so the width estimates are recomputed. Painting skips the text when the area being
 * repainted cannot reach its single line. CTextUI is the same label with word wrapping.
 */
#include "ui/CLabelUI.h"

#include <QFontMetrics>

#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

QString CLabelUI::GetClass() const {
    return QStringLiteral("Label");
}

void* CLabelUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Label")) return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetText(const QString& text) {
    CControlUI::SetText(text);
    // An autosized label's width follows its text, so the parent must lay out again.
    if (m_bAutoCalcWidth) NeedParentUpdate();
    // The group's width may have changed with this text.
    if (m_pManager && !m_sWidthGroup.isEmpty())
        for (CControlUI* c : m_pManager->GetWidthGroup(m_sWidthGroup)) c->NeedParentUpdate();
}

void CLabelUI::SetAutoCalcWidth(bool on) {
    m_bAutoCalcWidth = on;
    NeedParentUpdate();
}

void CLabelUI::SetWidthGroup(const QString& group) {
    if (group == m_sWidthGroup) return;
    // The label leaves its old group before joining the new one, so the manager never lists it
    // under both names.
    if (m_pManager && !m_sWidthGroup.isEmpty()) m_pManager->RemoveWidthGroup(m_sWidthGroup, this);
    m_sWidthGroup = group;
    if (m_pManager && !m_sWidthGroup.isEmpty()) m_pManager->AddWidthGroup(m_sWidthGroup, this);
    NeedParentUpdate();
}

void CLabelUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // The label is dropped only when it moves to a different manager. It is registered again below
    // once the base class has attached it.
    if (m_pManager && m_pManager != manager && !m_sWidthGroup.isEmpty())
        m_pManager->RemoveWidthGroup(m_sWidthGroup, this);
    CControlUI::SetManager(manager, parent, init);
    if (manager && !m_sWidthGroup.isEmpty()) manager->AddWidthGroup(m_sWidthGroup, this);
}

int CLabelUI::TextWidth() const {
    const TInsets pad = GetTextPadding();
    // One pixel more: the advance is rounded down and the last glyph's edge is antialiased.
    return CRenderEngine::MeasureText(m_pManager, GetText(), m_iFont).width() + pad.left +
           pad.right + 1;
}

QSize CLabelUI::EstimateSize(const QSize& available) {
    QSize sz = CControlUI::EstimateSize(available);
    // A width group takes precedence over autocalcwidth. A group member is never narrower than the
    // base estimate, whereas autocalcwidth replaces that estimate outright.
    if (!m_sWidthGroup.isEmpty() && m_pManager) {
        int widest = TextWidth();
        for (CControlUI* c : m_pManager->GetWidthGroup(m_sWidthGroup))
            if (auto* label = dynamic_cast<CLabelUI*>(c)) widest = qMax(widest, label->TextWidth());
        sz.setWidth(qMax(sz.width(), widest));
    } else if (m_bAutoCalcWidth) {
        sz.setWidth(TextWidth());
    }
    return sz;
}

DWORD CLabelUI::CurrentTextColor() const {
    return IsEnabled() ? GetTextColor() : GetDisabledTextColor();
}

QRect CLabelUI::TextRectIn(const QRect& item) const {
    const TInsets pad = GetTextPadding();
    return item.adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
}

QFont CLabelUI::TextFont() const {
    return m_pManager ? m_pManager->GetFont(m_iFont) : QFont();
}

QList<TTextLayoutUI> CLabelUI::GetTextLayouts() const {
    const QString text = GetText();
    if (text.isEmpty()) return {};
    return {TTextLayoutUI{text, TextFont(), TextRectIn(rect()), m_uTextStyle, CurrentTextColor()}};
}

bool CLabelUI::TextLineMisses(const QRect& rc, const QString& text) const {
    // Only single lines are judged; wrapped text may take any height.
    if (m_rcPaint.isNull() || m_rcPaint.intersected(rc) == rc) return false;
    // Wrapped or multi-line text is always drawn, because its height is not worked out here.
    if ((m_uTextStyle & DT_WORDBREAK) || text.contains('\n')) return false;
    const int h =
        m_pManager ? m_pManager->GetFontLineHeight(m_iFont) : QFontMetrics(QFont()).height();
    int top = rc.top();
    // The line's top is placed as the text style places it. For example, with rc.top 10, rc height
    // 30 and line height 16, a centred line starts at 10 + 7 = 17.
    if (m_uTextStyle & DT_VCENTER)
        top = rc.top() + (rc.height() - h) / 2;
    else if (m_uTextStyle & DT_BOTTOM)
        top = rc.bottom() + 1 - h;
    // One spare pixel above and below covers the antialiased edges of the glyphs.
    return !QRect(rc.left(), top - 1, rc.width(), h + 2).intersects(m_rcPaint);
}

void CLabelUI::PaintText(QPainter& p) {
    const QRect rc = TextRect();
    const QString text = GetText();
    // A repaint beside the line of text (an LED strip under a key's name) leaves it alone.
    if (TextLineMisses(rc, text)) return;
    CRenderEngine::DrawText(p, m_pManager, rc, text, CurrentTextColor(), m_iFont, m_uTextStyle);
}

void CLabelUI::SetAttribute(const QString& name, const QString& value) {
    // Attribute names match regardless of case. Anything this class does not recognise goes to the
    // base control.
    if (name.compare("autocalcwidth", Qt::CaseInsensitive) == 0) {
        SetAutoCalcWidth(UIUtils::ParseBool(value));
    } else if (name.compare("widthgroup", Qt::CaseInsensitive) == 0) {
        SetWidthGroup(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

CTextUI::CTextUI() {
    // Word wrap is the only style a Text control starts with.
    m_uTextStyle = DT_WORDBREAK;
}
QString CTextUI::GetClass() const {
    return QStringLiteral("Text");
}
