#include "ui/CLabelUI.h"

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

void CLabelUI::PaintText(QPainter& p) {
    CRenderEngine::DrawText(p, m_pManager, TextRect(), GetText(), CurrentTextColor(), m_iFont,
                            m_uTextStyle);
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
