#pragma once
// Text on a background. "autocalcwidth" sizes the label to its text.
#include "ui/CControlUI.h"

class CLabelUI : public CControlUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    QSize EstimateSize(const QSize& available) override;
    void PaintText(QPainter& p) override;
    QList<TTextLayoutUI> GetTextLayouts() const override;
    void SetAttribute(const QString& name, const QString& value) override;
    void SetText(const QString& text) override;
    bool IsAutoCalcWidth() const { return m_bAutoCalcWidth; }
    void SetAutoCalcWidth(bool on);
    // Labels of one width group are as wide as the widest text among them.
    QString GetWidthGroup() const { return m_sWidthGroup; }
    void SetWidthGroup(const QString& group);
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    // The width the text needs with its padding (and whatever the control draws beside it).
    virtual int TextWidth() const;

protected:
    // The colour text is drawn in for the current state.
    virtual DWORD CurrentTextColor() const;
    QRect TextRect() const { return TextRectIn(m_rcItem); }
    // The text's room inside a control placed at `item`: the item less the text padding.
    QRect TextRectIn(const QRect& item) const;
    QFont TextFont() const;
    // True when the current paint cannot touch the single line of `text` drawn in `rc`.
    bool TextLineMisses(const QRect& rc, const QString& text) const;
    bool m_bAutoCalcWidth = false;
    QString m_sWidthGroup;
};

// A label whose text wraps; the classic "Text" control.
class CTextUI : public CLabelUI {
public:
    CTextUI();
    QString GetClass() const override;
};
