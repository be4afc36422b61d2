#pragma once
// Text on a background. "autocalcwidth" sizes the label to its text.
#include "ui/CControlUI.h"

class CLabelUI : public CControlUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    QSize EstimateSize(const QSize& available) override;
    void PaintText(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void SetText(const QString& text) override;
    bool IsAutoCalcWidth() const { return m_bAutoCalcWidth; }
    void SetAutoCalcWidth(bool on);

protected:
    // The colour text is drawn in for the current state.
    virtual DWORD CurrentTextColor() const;
    QRect TextRect() const;
    // True when the current paint cannot touch the single line of `text` drawn in `rc`.
    bool TextLineMisses(const QRect& rc, const QString& text) const;
    bool m_bAutoCalcWidth = false;
};

// A label whose text wraps; the classic "Text" control.
class CTextUI : public CLabelUI {
public:
    CTextUI();
    QString GetClass() const override;
};
