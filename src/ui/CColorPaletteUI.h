#pragma once
// A colour chooser: a saturation/brightness field for the current hue above a hue bar.
// Releasing the pointer after choosing sends "colorchanged" (wParam = 0xAARRGGBB).
#include "ui/CControlUI.h"

class CColorPaletteUI : public CControlUI {
public:
    CColorPaletteUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    DWORD GetSelectColor() const;
    void SetSelectColor(DWORD color);
    // Chooses a colour as the user would: "colorchanged" follows.
    void SetSelectColorByUser(DWORD color);
    int GetPalletHeight() const;
    int GetBarHeight() const;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    QRect FieldRect() const;
    QRect BarRect() const;
    // How far the hue marker reaches from the bar's centre line, its ring included.
    int HueMarkerReach() const;
    // Space kept free around the field and the bar, so no marker is cut at the control's edge.
    int Margin() const;
    int MarkerPen() const { return qMax(2, Scale(2)); }
    int FieldHeightWanted() const;
    void PickAt(const QPoint& pt);
    int m_nPalletHeight = 0;  // 0 = what the bar leaves
    int m_nBarHeight = 14;
    int m_hue = 200, m_sat = 255, m_val = 255;  // 0-359, 0-255, 0-255
    enum class Drag { None, Field, Bar } m_drag = Drag::None;
};
