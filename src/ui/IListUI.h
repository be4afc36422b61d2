#pragma once
// What lists, combos and their elements share: the owner's item settings, the owner and item
// interfaces, and the behaviour both element kinds have.
#include <QPainter>

#include "ui/CControlUI.h"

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
void DoEvent(CControlUI* self, IListItemUI* item, TEventUI& event);
void PaintBk(QPainter& p, CControlUI* self, IListItemUI* item, UINT state);
DWORD TextColor(CControlUI* self, IListItemUI* item, UINT state);
}  // namespace ListItem
