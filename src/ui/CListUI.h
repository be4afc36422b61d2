#pragma once
// Lists: a scrolling column of selectable elements. The same elements fill a combo's drop-down.
// Elements select on button down ("itemselect" from the owner, wParam new index, lParam old),
// report "itemclick" on button up and "itemactivate" on double click or Enter.
#include "ui/CContainerUI.h"
#include "ui/CLabelUI.h"

// How the owner wants its elements drawn.
struct TListInfoUI {
    int nFont = -1;
    UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
    TInsets rcTextPadding{12, 0, 12, 0};
    DWORD dwTextColor = 0;
    DWORD dwBkColor = 0;
    QString sBkImage;
    DWORD dwSelectedTextColor = 0xFFFFFFFF;
    DWORD dwSelectedBkColor = 0xFF0099FF;
    QString sSelectedImage;
    DWORD dwHotTextColor = 0;
    DWORD dwHotBkColor = 0x1AFFFFFF;
    QString sHotImage;
    DWORD dwDisabledTextColor = 0;
    DWORD dwDisabledBkColor = 0;
    DWORD dwLineColor = 0;
    int nItemHeight = 32;
    int nItemRound = 8;
    bool bMultiSelect = false;
    // Reads an "item..." attribute; false when the name is not one.
    bool SetAttribute(const QString& name, const QString& value);
};

class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    virtual TListInfoUI* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) = 0;
    virtual bool SelectMultiItem(int index, bool takeFocus = false) = 0;
    virtual bool UnSelectItem(int index) = 0;
    virtual void OnItemClicked(int) {}
    virtual CControlUI* GetOwnerControl() = 0;
};

// What list and combo need of an element.
class IListItemUI {
public:
    virtual ~IListItemUI() = default;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual IListOwnerUI* GetOwner() = 0;
    virtual void SetOwner(IListOwnerUI* owner) = 0;
    virtual bool IsSelected() const = 0;
    virtual bool Select(bool select = true, bool triggerEvent = true) = 0;
};

// Shared behaviour of both element kinds.
namespace ListItem {
void DoEvent(CControlUI* self, IListItemUI* item, TEventUI& event, UINT& state);
void PaintBk(QPainter& p, CControlUI* self, IListItemUI* item, UINT state);
DWORD TextColor(CControlUI* self, IListItemUI* item, UINT state);
}  // namespace ListItem

class CListLabelElementUI : public CLabelUI, public IListItemUI {
public:
    CListLabelElementUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int index) override { m_iIndex = index; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    void SetOwner(IListOwnerUI* owner) override { m_pOwner = owner; }
    bool IsSelected() const override { return m_bSelected; }
    bool Select(bool select = true, bool triggerEvent = true) override;
    bool Activate() override;
    QSize EstimateSize(const QSize& available) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;
    void PaintText(QPainter& p) override;

protected:
    int m_iIndex = -1;
    IListOwnerUI* m_pOwner = nullptr;
    bool m_bSelected = false;
};

class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
public:
    CListContainerElementUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int index) override { m_iIndex = index; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    void SetOwner(IListOwnerUI* owner) override { m_pOwner = owner; }
    bool IsSelected() const override { return m_bSelected; }
    bool Select(bool select = true, bool triggerEvent = true) override;
    bool Activate() override;
    QSize EstimateSize(const QSize& available) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;

protected:
    int m_iIndex = -1;
    IListOwnerUI* m_pOwner = nullptr;
    bool m_bSelected = false;
};

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    CListUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsCaptionPassive() const override { return false; }
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    TListInfoUI* GetListInfo() override { return &m_listInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override;
    bool UnSelectItem(int index) override;
    CControlUI* GetOwnerControl() override { return this; }
    QList<int> GetSelectedItems() const;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;

protected:
    void Reindex();
    TListInfoUI m_listInfo;
    int m_iCurSel = -1;
};
