#pragma once
// The base of every control: a QWidget that paints itself from skin attributes and turns Qt's
// input into the library's events. Sizes given by a skin are in 96-dpi units; the paint manager's
// scale turns them into pixels, so the same skin serves 96 and 144 dpi.
//
// Coordinates: GetPos() and TEventUI::ptMouse are in the coordinates of the control's window,
// and the painter handed to DoPaint is translated the same way, so a control draws at GetPos().
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/TDrawInfo.h"
#include "ui/UIDefs.h"

class CPaintManagerUI;

// A text as a control lays it out: what a check that every text fits where it is drawn needs.
struct TTextLayoutUI {
    QString text;
    QFont font;
    QRect rect;  // the room it is drawn in, in the control's own coordinates
    UINT style = 0;  // DT_* flags
    DWORD color = 0;  // as it is drawn now (state and selection included)
};

class CControlUI : public QWidget {
    friend class CContainerUI;

public:
    CControlUI();
    ~CControlUI() override;

    // The class name skins and code compare ("Button", "SelectPanel", ...).
    virtual QString GetClass() const;
    // Non-null when the control is (or derives from) the named class.
    virtual void* GetInterface(const QString& name);
    // Controls that take clicks themselves say false, so a press on them never drags the window.
    virtual bool IsCaptionPassive() const { return true; }

    // Identity.
    QString GetName() const { return m_sName; }
    void SetName(const QString& name);
    // The shown text: with the resource-text flag set, the text is a language id.
    virtual QString GetText() const;
    virtual void SetText(const QString& text);
    QString GetRawText() const { return m_sText; }
    bool IsResourceText() const { return m_bResourceText; }
    void SetResourceText(bool on);
    QString GetToolTip() const;
    void SetToolTip(const QString& text);
    QString GetUserData() const { return m_sUserData; }
    void SetUserData(const QString& text) { m_sUserData = text; }
    std::uintptr_t GetTag() const { return m_tag; }
    void SetTag(std::uintptr_t tag) { m_tag = tag; }
    QString GetVirtualWnd() const;
    void SetVirtualWnd(const QString& name) { m_sVirtualWnd = name; }

    // State.
    virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
    bool IsOwnVisible() const { return m_bVisible; }
    virtual void SetVisible(bool visible = true);
    virtual void SetInternVisible(bool visible = true);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enable = true);
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    virtual void SetMouseEnabled(bool enable = true);
    bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    virtual void SetKeyboardEnabled(bool enable = true);
    bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();
    bool IsContextMenuUsed() const { return m_bMenuUsed; }
    void SetContextMenuUsed(bool used) { m_bMenuUsed = used; }

    // Position and size (pixels unless said otherwise).
    QRect GetPos() const;
    virtual void SetPos(const QRect& rcInWindow);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool on);
    // Float position, unscaled, relative to the parent.
    QRect GetFloatPos() const { return m_rcFloat; }
    void SetFloatPos(const QRect& rc);
    TInsets GetPadding() const;  // scaled
    void SetPadding(const TInsets& padding);
    int GetFixedWidth() const;   // scaled; 0 = shared
    void SetFixedWidth(int cx);  // unscaled
    int GetFixedHeight() const;
    void SetFixedHeight(int cy);
    int GetMinWidth() const;
    void SetMinWidth(int cx);
    int GetMaxWidth() const;
    void SetMaxWidth(int cx);
    int GetMinHeight() const;
    void SetMinHeight(int cy);
    int GetMaxHeight() const;
    void SetMaxHeight(int cy);
    // Size wanted inside `available`; 0 in a dimension means "share what is left".
    virtual QSize EstimateSize(const QSize& available);

    // Appearance.
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD color);
    DWORD GetBkColor2() const { return m_dwBackColor2; }
    void SetBkColor2(DWORD color);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD color);
    void SetFocusBorderColor(DWORD color);
    int GetBorderSize() const;  // scaled
    void SetBorderSize(int size);
    QSize GetBorderRound() const;  // scaled
    void SetBorderRound(const QSize& round);
    QString GetBkImage() const { return m_sBkImage; }
    void SetBkImage(const QString& image);
    QString GetForeImage() const { return m_sForeImage; }
    void SetForeImage(const QString& image);
    DWORD GetForeColor() const { return m_dwForeColor; }
    void SetForeColor(DWORD color);
    int GetFont() const { return m_iFont; }
    void SetFont(int index);
    DWORD GetTextColor() const;  // falls back to the window's default
    void SetTextColor(DWORD color);
    DWORD GetDisabledTextColor() const;
    void SetDisabledTextColor(DWORD color);
    UINT GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(UINT style);
    TInsets GetTextPadding() const;  // scaled
    void SetTextPadding(const TInsets& padding);
    void SetColorHSL(bool on) { m_bColorHSL = on; }
    DWORD GetAdjustColor(DWORD color) const;

    // Tree.
    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
    // Depth-first visit of this control and its descendants; stop by returning true.
    virtual CControlUI* FindControl(const std::function<bool(CControlUI*)>& match);

    // Events and updates.
    void Event(TEventUI& event);
    virtual void DoEvent(TEventUI& event);
    // A click as the user makes it: sends what a real click sends. False when disabled/hidden.
    virtual bool Activate();
    void Invalidate();
    // Lays out again: this control (containers) or its parent.
    virtual void NeedUpdate();
    void NeedParentUpdate();
    void Init();
    virtual void DoInit() {}
    // Re-reads scaled values after a DPI change.
    virtual void OnDPIChanged();

    // Painting. rcPaint is the area being painted, in window coordinates.
    virtual void DoPaint(QPainter& p, const QRect& rcPaint);
    virtual void PaintBkColor(QPainter& p);
    virtual void PaintBkImage(QPainter& p);
    virtual void PaintStatusImage(QPainter& p);
    virtual void PaintForeColor(QPainter& p);
    virtual void PaintForeImage(QPainter& p);
    virtual void PaintText(QPainter& p);
    virtual void PaintBorder(QPainter& p);
    // The texts the control draws, or may draw (a combo shows whichever item is chosen).
    virtual QList<TTextLayoutUI> GetTextLayouts() const { return {}; }
    // Draws an image string over the control; `modify` adds keys (e.g. "dest='..'").
    bool DrawImage(QPainter& p, const QString& image, const QString& modify = QString());

    virtual void SetAttribute(const QString& name, const QString& value);
    void ApplyAttributeList(const QString& list);

    // State bits (hot, pushed, captured, ...) shared by the interactive controls.
    UINT GetButtonState() const { return m_uButtonState; }
    // The pointer is over the control (hot) or not; repaints when that changes.
    void SetHot(bool hot);
    // A press that became something else (a drag over the control's container): no longer
    // pushed or holding the pointer, so its release is no click.
    void CancelPress();

protected:
    // Whether `rc` lies clear of the border and the rounded corners.
    bool IsInsideOutline(const QRect& rc) const;
    // The corner rounding a fill of the current paint needs: none inside the outline.
    QSize OutlineRound() const;

    // Qt side.
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;

    TEventUI MakeEvent(int type, const QPointF& localPos, Qt::KeyboardModifiers mods) const;
    void DispatchFocus(bool in, Qt::FocusReason reason);
    int Scale(int v) const;
    TInsets Scale(const TInsets& v) const;
    void UpdateFocusPolicy();
    void ApplyVisibility();

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    QString m_sName;
    QString m_sText;
    QString m_sToolTip;
    QString m_sUserData;
    QString m_sVirtualWnd;
    std::uintptr_t m_tag = 0;
    bool m_bResourceText = false;
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFocused = false;
    bool m_bFocusReported = false;
    bool m_bFloat = false;
    bool m_bMenuUsed = false;
    bool m_bInited = false;
    bool m_bColorHSL = false;
    bool m_bGradientHorizontal = false;
    QRect m_rcFloat;
    TInsets m_rcPadding;
    QSize m_cxyFixed{0, 0};
    QSize m_cxyMin{0, 0};
    QSize m_cxyMax{9999, 9999};
    DWORD m_dwBackColor = 0;
    DWORD m_dwBackColor2 = 0;
    DWORD m_dwBorderColor = 0;
    DWORD m_dwFocusBorderColor = 0;
    DWORD m_dwForeColor = 0;
    int m_nBorderSize = 0;
    QSize m_cxyBorderRound{0, 0};
    QString m_sBkImage;
    QString m_sForeImage;
    int m_iFont = -1;
    DWORD m_dwTextColor = 0;
    DWORD m_dwDisabledTextColor = 0;
    UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
    TInsets m_rcTextPadding;
    UINT m_uButtonState = 0;
    QRect m_rcItem;                 // GetPos() at the last paint or event
    QRect m_rcPaint;                // area of the current paint
    bool m_bInteriorPaint = false;  // the current paint stays clear of border and corners
};
