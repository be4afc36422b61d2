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
    void SetAttribute(const QString& name, const QString& value) override;

private:
    QString m_sLightImage, m_sKeySetImage, m_sKeyUnsetImage;
    TDrawInfo m_lightInfo;  // m_sLightImage parsed: where the light lands
    DWORD m_dwLightColor = 255;
    int m_nLightLevel = 200;
    bool m_bLightOn = false;
    int m_nKeySetHidden = 1;
    int m_nKeyUnsetHidden = 1;
    int m_nSelectMark = 0;
};
