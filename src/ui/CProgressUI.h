#pragma once
// A bar filled to value within [min, max]: "foreimage" (cut to the filled part, or stretched
// with "isstretchfore") or, without an image, a rounded fill in "forecolor".
#include "ui/CLabelUI.h"

class CProgressUI : public CLabelUI {
public:
    CProgressUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool on) {
        m_bHorizontal = on;
        Invalidate();
    }
    int GetMinValue() const { return m_nMin; }
    void SetMinValue(int v);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int v);
    int GetValue() const { return m_nValue; }
    virtual void SetValue(int v);
    void PaintBkColor(QPainter& p) override;
    void PaintForeColor(QPainter& p) override;
    void PaintForeImage(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    // The part of the control the value covers.
    QRect FilledRect(const QRect& track) const;
    virtual QRect TrackRect() const { return m_rcItem; }
    bool m_bHorizontal = true;
    // The fill grows from the right (horizontal) or the top (vertical): a value that counts
    // what is used up, drawn over a track that shows what is left.
    bool m_bFromEnd = false;
    bool m_bStretchForeImage = true;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
};
