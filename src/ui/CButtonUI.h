/*
 * Declares a label subclass that adds separate images and background, text and border colours for
 * each pointer state. Each setter stores its value and then calls Invalidate, so the change
 * appears at the next paint. Painting goes through the overridden PaintBkColor, PaintStatusImage,
 * PaintBorder and CurrentTextColor, which choose among these fields by the control's state.
 * DoEvent and Activate turn pointer input into the click.
 */
#pragma once
// A button: images and colours for normal, hot, pushed, focused and disabled; "click" when
// released over itself.
#include "ui/CLabelUI.h"

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;
    void PaintStatusImage(QPainter& p) override;
    void PaintBorder(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

    QString GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const QString& s) {
        m_sNormalImage = s;
        Invalidate();
    }
    QString GetHotImage() const { return m_sHotImage; }
    void SetHotImage(const QString& s) {
        m_sHotImage = s;
        Invalidate();
    }
    QString GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(const QString& s) {
        m_sPushedImage = s;
        Invalidate();
    }
    void SetFocusedImage(const QString& s) {
        m_sFocusedImage = s;
        Invalidate();
    }
    void SetDisabledImage(const QString& s) {
        m_sDisabledImage = s;
        Invalidate();
    }
    void SetHotBkColor(DWORD c) {
        m_dwHotBkColor = c;
        Invalidate();
    }
    DWORD GetHotBkColor() const { return m_dwHotBkColor; }
    void SetPushedBkColor(DWORD c) {
        m_dwPushedBkColor = c;
        Invalidate();
    }
    DWORD GetPushedBkColor() const { return m_dwPushedBkColor; }
    void SetHotTextColor(DWORD c) {
        m_dwHotTextColor = c;
        Invalidate();
    }
    void SetPushedTextColor(DWORD c) {
        m_dwPushedTextColor = c;
        Invalidate();
    }

protected:
    DWORD CurrentTextColor() const override;
    // The focused and disabled images can be set here but not read back. The two fore images, the
    // disabled background colour, the focused text colour and the hot border colour have no
    // accessor in this header.
    QString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sFocusedImage, m_sDisabledImage;
    QString m_sHotForeImage, m_sPushedForeImage;
    DWORD m_dwHotBkColor = 0, m_dwPushedBkColor = 0, m_dwDisabledBkColor = 0;
    DWORD m_dwHotTextColor = 0, m_dwPushedTextColor = 0, m_dwFocusedTextColor = 0;
    DWORD m_dwHotBorderColor = 0;
};
