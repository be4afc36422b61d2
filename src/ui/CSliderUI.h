#pragma once
// A progress bar the user drags. Dragging sends "movevaluechanged" when "sendmove" is set;
// the release (or a wheel step, or a key) sends "valuechanged".
#include "ui/CProgressUI.h"

class CSliderUI : public CProgressUI {
public:
    CSliderUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    int GetChangeStep() const { return m_nStep; }
    void SetChangeStep(int step) { m_nStep = qMax(1, step); }
    bool IsSendMove() const { return m_bSendMove; }
    void SetCanSendMove(bool on) { m_bSendMove = on; }
    QRect GetThumbRect() const;  // window coordinates
    // Moves to a value as a finished drag would: "valuechanged" when it changed.
    void SetValueByUser(int value);
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;
    void PaintStatusImage(QPainter&) override {}
    // The thumb goes over the filled part, so it is drawn with the fore layer.
    void PaintForeImage(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    QRect TrackRect() const override;
    int ValueAt(const QPoint& pt) const;
    QSize ThumbSize() const;
    QSize m_szThumb{16, 16};
    int m_nStep = 1;
    bool m_bSendMove = false;
    int m_nLastSent = 0;
    QString m_sThumbImage, m_sThumbHotImage, m_sThumbPushedImage;
};
