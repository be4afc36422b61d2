#pragma once
// A one-line text field: a real QLineEdit (cursor, selection, clipboard, input methods) inside
// a skinned frame. Typing sends "textchanged"; Enter sends "return"; focus sends "setfocus" and
// "killfocus" with the edit as sender.
#include "ui/CLabelUI.h"

class QLineEdit;

class CEditUI : public CLabelUI {
public:
    CEditUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    QString GetText() const override;
    void SetText(const QString& text) override;
    // Replaces the text as typing would: "textchanged" follows.
    void SetTextByUser(const QString& text);
    void SetMaxChar(int max);
    int GetMaxChar() const;
    void SetReadOnly(bool on);
    bool IsReadOnly() const;
    void SetNumberOnly(bool on);
    bool IsNumberOnly() const { return m_bNumberOnly; }
    void SetPasswordMode(bool on);
    // Shown while the field is empty; a language id when the edit has "resourcetext".
    void SetPromptText(const QString& text);
    QString GetPromptText() const;
    void SetPromptTextColor(DWORD color);
    void SetSel(int start, int end);
    void SetEnabled(bool enable = true) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(QPainter& p) override;
    void PaintText(QPainter&) override {}
    void OnDPIChanged() override;
    QList<TTextLayoutUI> GetTextLayouts() const override;
    QLineEdit* GetLineEdit() const { return m_pEdit; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void UpdateEditStyle();
    QLineEdit* m_pEdit;
    bool m_bNumberOnly = false;
    QString m_sNormalImage, m_sHotImage, m_sFocusedImage, m_sDisabledImage;
    DWORD m_dwFocusedBkColor = 0;
    QString m_sPromptText;
    // A hint, so dimmer than typed text, yet readable on the dark fields (5.4:1 on #1A1E26).
    DWORD m_dwPromptTextColor = 0xFF8A93A3;
};
