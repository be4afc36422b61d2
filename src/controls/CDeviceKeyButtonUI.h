#pragma once
// A key or LED of a device page: a button that can show the LED's light over itself and marks
// for reassigned keys, and that a rubber-band selection can mark.
#include "ui/CButtonUI.h"
#include "ui/TDrawInfo.h"

class CDeviceKeyButtonUI : public CButtonUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;

    // The LED's colour (0xRRGGBB as the preview builds it), level 0-255, and whether it shows.
    void SetLight(DWORD color, int level, bool on);
    DWORD GetLightColor() const { return m_dwLightColor; }
    int GetLightLevel() const { return m_nLightLevel; }
    bool IsLightOn() const { return m_bLightOn; }
    // 0 shows the reassigned-key mark.
    void SetKeySetHidden(int hidden);
    int GetKeySetHidden() const { return m_nKeySetHidden; }
    void SetKeyUnsetHidden(int hidden);
    void SetSelectMark(int mark) {
        if (mark != m_nSelectMark) m_nSelectMark = mark;
    }
    int GetSelectMark() const { return m_nSelectMark; }

    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(QPainter& p) override;
    void PaintText(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

    // Paints the part `area` of the key into a painter of a child widget at `offset` (the
    // light strip paints itself through it).
    void PaintPart(QPainter& p, const QPoint& offset, const QRect& area);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The smallest size a legend is shrunk to, in unscaled pixels.
    static constexpr int kLeastLegendPixels = 7;
    // The light strip child: placed over the light image's destination while the key's
    // background under it is opaque, removed otherwise.
    void PlaceLightStrip();
    bool BackgroundOpaqueUnder(const QRect& area);

    QWidget* m_pLightStrip = nullptr;
    QString m_sLightImage, m_sKeySetImage, m_sKeyUnsetImage;
    TDrawInfo m_lightInfo;  // m_sLightImage parsed: where the light lands
    DWORD m_dwLightColor = 255;
    int m_nLightLevel = 200;
    bool m_bLightOn = false;
    int m_nKeySetHidden = 1;
    int m_nKeyUnsetHidden = 1;
    int m_nSelectMark = 0;
};
