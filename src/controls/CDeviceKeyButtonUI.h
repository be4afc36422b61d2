#pragma once
// A key or LED of a device page: a button that can show the LED's light over itself and marks
// for reassigned keys, and that a rubber-band selection can mark.
#include <QPointer>

#include "ui/CButtonUI.h"
#include "ui/TDrawInfo.h"

class CLightStripLayer;

class CDeviceKeyButtonUI : public CButtonUI {
public:
    ~CDeviceKeyButtonUI() override;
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
    // The key's new assignment has not reached the device yet ("unsavedimage").
    void SetUnsaved(bool unsaved);
    bool IsUnsaved() const { return m_bUnsaved; }
    // A key marked by a rubber band (or a click on the lighting tab) wears an accent ring.
    void SetSelectMark(int mark);
    int GetSelectMark() const { return m_nSelectMark; }

    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(QPainter& p) override;
    void PaintText(QPainter& p) override;
    void PaintBorder(QPainter& p) override;
    QList<TTextLayoutUI> GetTextLayouts() const override;
    void SetAttribute(const QString& name, const QString& value) override;

    // Paints the part `area` (in the painter's coordinates) of the key into a painter whose
    // origin lies at `offset` in the key (the light strip layer paints strips through it).
    void PaintPart(QPainter& p, const QPoint& offset, const QRect& area);

protected:
    bool event(QEvent* e) override;

private:
    // The narrowest a legend is set, in per cent of its font's width.
    static constexpr int kLeastLegendStretch = 70;
    // The key's font, set narrower when `text` is wider than `room` pixels.
    QFont LegendFont(const QString& text, int room) const;
    // The light strip on the container's strip layer: placed over the light image's
    // destination while the key shows and its background under it is opaque, removed
    // otherwise (the key then repaints the light's area itself).
    void PlaceLightStrip();
    void LeaveStripLayer();
    bool BackgroundOpaqueUnder(const QRect& area);

    QPointer<CLightStripLayer> m_pStripLayer;
    QString m_sLightImage, m_sKeySetImage, m_sKeyUnsetImage, m_sUnsavedImage;
    bool m_bUnsaved = false;
    TDrawInfo m_lightInfo;  // m_sLightImage parsed: where the light lands
    DWORD m_dwLightColor = 255;
    int m_nLightLevel = 200;
    bool m_bLightOn = false;
    int m_nKeySetHidden = 1;
    int m_nKeyUnsetHidden = 1;
    int m_nSelectMark = 0;
};
