#pragma once
// The slim vertical scroll bar of a scrolling container: a rounded thumb on a faint track.
#include "ui/CControlUI.h"

class CContainerUI;

class CScrollBarUI : public CControlUI {
public:
    explicit CScrollBarUI(CContainerUI* owner);
    QString GetClass() const override;
    bool IsCaptionPassive() const override { return false; }
    // Width the bar takes, unscaled.
    static constexpr int kWidth = 8;
    void SetThumbColor(DWORD normal, DWORD hot);
    void DoEvent(TEventUI& event) override;
    void DoPaint(QPainter& p, const QRect& rcPaint) override;
    QRect ThumbRect() const;  // window coordinates

private:
    CContainerUI* m_pOwner;
    DWORD m_dwThumb = 0x66FFFFFF;
    DWORD m_dwThumbHot = 0xAAFFFFFF;
    int m_dragOffset = -1;
};
