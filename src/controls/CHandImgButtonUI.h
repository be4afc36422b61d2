#pragma once
// A button with a hand-drawn image over it; reports the pointer entering and leaving.
#include "ui/CButtonUI.h"

class CHandImgButtonUI : public CButtonUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    QString GetHandImage() const { return m_sHandImage; }
    void SetHandImage(const QString& image);
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

private:
    QString m_sHandImage;
    // The delete mark these describe is off in every instance: stored, never drawn or hit.
    QString m_sDeleteNormalImage, m_sDeleteHotImage;
};

// Shared by the hand-image buttons: pointer enter and leave with "msenter"/"msleave".
bool HandleHoverNotify(CControlUI* self, TEventUI& event);
