#pragma once
// A combo box: its children are list elements (text and user data) shown in a real drop-down
// popup. Choosing one sends "itemselect" (wParam new index, lParam old).
#include <QPointer>

#include "ui/CListUI.h"

class CComboWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    CComboUI();
    ~CComboUI() override;
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    QString GetText() const override;
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    // Adds a plain text item; returns it.
    CListLabelElementUI* AddItem(const QString& text, const QString& userData = QString());

    TListInfoUI* GetListInfo() override { return &m_listInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override {
        return SelectItem(index, takeFocus);
    }
    bool UnSelectItem(int index) override;
    void OnItemClicked(int index) override;
    CControlUI* GetOwnerControl() override { return this; }

    // Opens the drop-down ("dropdown" is sent first). False when disabled.
    bool Activate() override;
    bool IsDropDownOpen() const { return !m_pWindow.isNull(); }
    void CloseDropDown();
    QSize GetDropBoxSize() const;  // scaled; 0 height = fit the items
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;
    void PaintStatusImage(QPainter& p) override;
    void PaintText(QPainter& p) override;
    // Every item: any of them may be the one shown.
    QList<TTextLayoutUI> GetTextLayouts() const override;
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    int LayoutChildren(const QRect& client) override;
    friend class CComboWnd;
    TListInfoUI m_listInfo;
    int m_iCurSel = -1;
    int m_pendingSel = -1;  // "selectedid" read before the items were added
    QSize m_szDropBox{0, 240};
    DWORD m_dwDropBkColor = 0xFF1C2027;
    DWORD m_dwDropBorderColor = 0xFF2E343D;
    QString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sDisabledImage;
    DWORD m_dwHotBkColor = 0;
    QPointer<CComboWnd> m_pWindow;
};
