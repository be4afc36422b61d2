#pragma once
// A pie or bar chart. The program never hands it data, so it draws as a plain control; the
// skin's settings are kept.
#include "ui/CControlUI.h"

class CChartViewUI : public CControlUI {
public:
    enum class View { Pie, Histogram };
    // Reports the base class's name, as the skins' code never looks for it by class.
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("ChartView")) return this;
        return CControlUI::GetInterface(name);
    }
    View GetView() const { return m_view; }
    void SetAttribute(const QString& name, const QString& value) override;

private:
    View m_view = View::Pie;
    QString m_sShadowImage, m_sPillarImage;
    int m_nShadowImageHeight = 0;
    int m_nPillarImageWidth = 0;
    bool m_bShowText = true;
    bool m_bShowHtml = false;
};
