#pragma once
// Progress as a ring: the background colour as a full disc, the foreground colour as a pie
// from the bottom clockwise for the value's share, and a white disc 10 px inside that leaves a
// ring.
#include "ui/CProgressUI.h"

class CCircleProgressUI : public CProgressUI {
public:
    QString GetClass() const override { return QStringLiteral("CircleProgress"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("CircleProgress")) return this;
        return CProgressUI::GetInterface(name);
    }
    // The sweep in whole degrees for the current value.
    int SweepDegrees() const;
    void PaintBkColor(QPainter& p) override;
    void PaintForeColor(QPainter& p) override;
    void PaintForeImage(QPainter&) override {}
    // "innercolor" replaces the white of the inner disc (skins on dark backgrounds).
    void SetAttribute(const QString& name, const QString& value) override;

private:
    DWORD m_dwInnerColor = 0xFFFFFFFF;
};
