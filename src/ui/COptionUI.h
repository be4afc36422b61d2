#pragma once
// A button that stays selected. Options with the same "group" select one another out; without
// a group a click toggles. "indicator" draws a vector mark when the skin gives no images:
// "check" (box), "radio" (dot) or "switch" (toggle), left of the text.
#include "ui/CButtonUI.h"

class COptionUI : public CButtonUI {
public:
    ~COptionUI() override;
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool Activate() override;
    bool IsSelected() const { return m_bSelected; }
    DWORD GetSelectedBkColor() const { return m_dwSelectedBkColor; }
    void SetSelectedBkColor(DWORD colour) {
        m_dwSelectedBkColor = colour;
        Invalidate();
    }
    // Sends "selectchanged" when `triggerEvent` (as a click does).
    virtual void Selected(bool selected, bool triggerEvent = true);
    QString GetGroup() const { return m_sGroupName; }
    void SetGroup(const QString& group);
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void PaintBkColor(QPainter& p) override;
    void PaintStatusImage(QPainter& p) override;
    void PaintText(QPainter& p) override;
    QList<TTextLayoutUI> GetTextLayouts() const override;
    // The indicator and its gap count too.
    int TextWidth() const override;
    void SetAttribute(const QString& name, const QString& value) override;

    enum class Indicator { None, Check, Radio, Switch };

protected:
    DWORD CurrentTextColor() const override;
    int IndicatorWidth() const;
    // The space the indicator and its gap take left of the text; 0 without an indicator.
    int IndicatorSpace() const;
    void PaintIndicator(QPainter& p, const QRect& box);
    bool m_bSelected = false;
    QString m_sGroupName;
    QString m_sSelectedImage, m_sSelectedHotImage, m_sSelectedPushedImage, m_sSelectedForeImage;
    DWORD m_dwSelectedBkColor = 0, m_dwSelectedTextColor = 0;
    Indicator m_indicator = Indicator::None;
};

class CCheckBoxUI : public COptionUI {
public:
    CCheckBoxUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool GetCheck() const { return IsSelected(); }
    void SetCheck(bool check, bool triggerEvent = true) { Selected(check, triggerEvent); }
};
