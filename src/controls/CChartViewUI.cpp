/*
 * Stores the chart's skin attributes; names match in any case, and names it does not know go to
 * CControlUI.
 */
#include "controls/CChartViewUI.h"

#include "ui/UIUtils.h"

void CChartViewUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    // Only the value "histpgram", in any case, selects the bar view; any other value selects the
    // pie.
    if (n == "view")
        m_view = value.toLower() == "histpgram" ? View::Histogram : View::Pie;
    else if (n == "shadowimage")
        m_sShadowImage = value;
    else if (n == "shadowimageheight")
        m_nShadowImageHeight = UIUtils::ParseInt(value, 0);
    else if (n == "pillarimage")
        m_sPillarImage = value;
    else if (n == "pillarimagewidth")
        m_nPillarImageWidth = UIUtils::ParseInt(value, 0);
    else if (n == "showtext")
        m_bShowText = UIUtils::ParseBool(value);
    else if (n == "showhtml")
        m_bShowHtml = UIUtils::ParseBool(value);
    else
        CControlUI::SetAttribute(name, value);
}
