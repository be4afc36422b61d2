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
    if (m_bAutoCalcWidth) NeedParentUpdate();
}

void CLabelUI::SetAutoCalcWidth(bool on) {
    m_bAutoCalcWidth = on;
    NeedParentUpdate();
}

QSize CLabelUI::EstimateSize(const QSize& available) {
    QSize sz = CControlUI::EstimateSize(available);
    if (m_bAutoCalcWidth) {
        const TInsets pad = GetTextPadding();
        sz.setWidth(CRenderEngine::MeasureText(m_pManager, GetText(), m_iFont).width() + pad.left +
                    pad.right + 1);
    }
    return sz;
}

DWORD CLabelUI::CurrentTextColor() const {
    return IsEnabled() ? GetTextColor() : GetDisabledTextColor();
}

QRect CLabelUI::TextRect() const {
    const TInsets pad = GetTextPadding();
    return m_rcItem.adjusted(pad.left, pad.top, -pad.right, -pad.bottom);
}

bool CLabelUI::TextLineMisses(const QRect& rc, const QString& text) const {
    // Only single lines are judged; wrapped text may take any height.
    if (m_rcPaint.isNull() || m_rcPaint.intersected(rc) == rc) return false;
    if ((m_uTextStyle & DT_WORDBREAK) || text.contains('\n')) return false;
    const int h =
        m_pManager ? m_pManager->GetFontLineHeight(m_iFont) : QFontMetrics(QFont()).height();
    int top = rc.top();
    if (m_uTextStyle & DT_VCENTER)
        top = rc.top() + (rc.height() - h) / 2;
    else if (m_uTextStyle & DT_BOTTOM)
        top = rc.bottom() + 1 - h;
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
    if (name.compare("autocalcwidth", Qt::CaseInsensitive) == 0) {
        SetAutoCalcWidth(UIUtils::ParseBool(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

CTextUI::CTextUI() {
    m_uTextStyle = DT_WORDBREAK;
}
QString CTextUI::GetClass() const {
    return QStringLiteral("Text");
}
