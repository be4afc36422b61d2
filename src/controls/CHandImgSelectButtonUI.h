#pragma once
// A window onto an image larger than the control: dragging moves the visible part, never past
// the image's edges.
#include "ui/CButtonUI.h"

class CHandImgSelectButtonUI : public CButtonUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetHandImage(const QString& image);
    QString GetHandImage() const { return m_sHandImage; }
    // The shown part of the image (image units) and the image string drawn.
    QRect GetSourceRect() const { return m_rcSource; }
    QString GetDrawString() const { return m_sDrawString; }
    QSize GetImageSize() const { return m_szImage; }
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

private:
    void UpdateDrawString();
    QString m_sHandImage;
    QString m_sImageFile;
    QSize m_szImage;
    QString m_sDrawString;
    QRect m_rcSource;  // l,t,r,b kept as QRect(QPoint(l,t), QPoint(r-1,b-1))
    QPoint m_ptLast;
    bool m_bPressing = false;
    bool m_bDragging = false;
};
